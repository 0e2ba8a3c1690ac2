// A panel opened through the panel manager (its template copied, the panel registered, its life
// cycle run; the template delivered at once, as a loaded bundle does) and destroyed again, with 10
// and with 1,000 widgets (a button and its label each), the time per widget over the 10-widget
// panel's as `vs_10_widgets` (near 1 while opening costs no more per widget on a bigger panel; the
// fixed cost of a panel makes it fall below 1). And 1,000 open/close cycles of one panel: the
// resident memory after them over that after the first ten (`grown_KiB`, near 0 while nothing is
// left behind by a cycle).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/Baseline.h"
#include "bench/support/ResidentMemory.h"
#include "core/events/ClientEventManager.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "panels/UIConfigManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/text/Text.h"
#include "script/LuaCallAdapter.h"

namespace {

using ClubFramework::PanelManager;

// The panel side's calls into Lua go nowhere: the benchmark measures the host's part.
class SilentAdapter : public club::LuaCallAdapter {
 public:
  void CallLuaFunc(const std::string&) override {}
  void CallLuaFunc(const std::string&, std::int32_t) override {}
  void CallLuaFunc(const std::string&, engine::GameObject*) override {}
  void CallLuaFunc(const std::string&, const std::string&) override {}
  void CallLuaFunc(const std::string&, engine::GameObject*, const std::string&) override {}
  void CallLuaFunc(const std::string&, std::int32_t, std::int32_t) override {}
  void CallLuaFunc(const std::string&, std::int32_t, std::int32_t, std::int32_t) override {}
  void CallLuaFunc(const std::string&, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
};

constexpr const char* kPanel = "p_benchPanel";

// A player, a root canvas, a UI configuration of one panel, its template with `widgets` widgets,
// and the panel manager loading from that template.
class PanelStage {
 public:
  explicit PanelStage(int widgets) {
    PanelManager::ResetForTests();
    PanelManager::ResetClassStateForTests();
    TessorEngine::ClientEvents::ClientEventManager::ResetForTests();
    ClubFramework::LuaBehaviour::OutLog = false;
    engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
    auto config = std::make_shared<ClubFramework::UIInfo>();
    config->canvas_count = 4;
    config->inspection_frequency = 10;
    config->panel_list = std::make_shared<ClubFramework::UIPanelInfoList>();
    config->func_list = std::make_shared<ClubFramework::UIFuncList>();
    auto info = std::make_shared<ClubFramework::UIPanelInfo>();
    info->name = kPanel;
    info->func_type = 1;
    info->canvas_type = 1;
    info->loadingPriority = 0;
    config->panel_list->panel_info.push_back(info);
    ClubFramework::UIConfigManager::GetInstance()->Init(config);
    template_ = Template(widgets);
    PanelManager::panelLoader = [this](const std::string& name, const PanelManager::PanelLoadCompletion& done,
                                       std::int32_t, bool) {
      engine::GameObject* copy = engine::Instantiate(template_.get());
      copy->SetName(name);
      done(name, copy);
    };
    PanelManager::callLuaFuncAdapter = &adapter_;
    manager_ = PanelManager::Instance();
    manager_->Initialize();
  }
  ~PanelStage() {
    PanelManager::ResetClassStateForTests();
    ClubFramework::UIConfigManager::GetInstance()->Init(nullptr);
  }
  PanelStage(const PanelStage&) = delete;
  PanelStage& operator=(const PanelStage&) = delete;

  // Opens the panel anew, then destroys it, and runs the frame that finishes the destruction.
  void OpenAndClose() {
    manager_->ShowPanel(kPanel, 1);
    benchmark::DoNotOptimize(PanelManager::GetLuaBehaviourByName(kPanel));
    manager_->DestroyPanelByName(kPanel);
    player_.Tick();
  }

 private:
  static std::shared_ptr<engine::GameObject> Template(int widgets) {
    std::shared_ptr<engine::GameObject> root = engine::GameObject::CreateTemplate(kPanel);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::UI::CanvasGroup>();
    for (int i = 0; i < widgets; ++i) {
      engine::GameObject* button = engine::GameObject::Create("btn" + std::to_string(i), root.get());
      button->AddComponent<engine::RectTransform>();
      button->AddComponent<engine::UI::Button>();
      engine::GameObject* label = engine::GameObject::Create("Text", button);
      label->AddComponent<engine::RectTransform>();
      label->AddComponent<engine::UI::Text>()->SetText("OK");
    }
    return root;
  }

  engine::Player player_;
  SilentAdapter adapter_;
  std::shared_ptr<engine::GameObject> template_;
  PanelManager* manager_ = nullptr;
};

void BM_OpenPanelOfWidgets(benchmark::State& state) {
  const auto widgets = static_cast<int>(state.range(0));
  PanelStage stage(widgets);
  const double seconds = club::bench::TimedLoop(state, [&] { stage.OpenAndClose(); });
  club::bench::ReportPerItemRatio(state, "widgets", seconds, widgets, 10, "vs_10_widgets");
}
BENCHMARK(BM_OpenPanelOfWidgets)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One iteration: 1,000 cycles of a 10-widget panel on a fresh stage.
void BM_PanelCyclesResidentGrowth(benchmark::State& state) {
  double grown = 0;
  for (auto _ : state) {
    PanelStage stage(10);
    grown = club::bench::ResidentGrowthKiB(10, 1000, [&] { stage.OpenAndClose(); });
  }
  state.counters["grown_KiB"] = grown;
}
BENCHMARK(BM_PanelCyclesResidentGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
