// The sprite manager's animation-step rebuild over 200 chat texts of three picture tags each (the
// scene search, every text's picture quads again from its last vertices, one mesh for all),
// against one rebuild of the same 200 strings as plain toolkit texts (their layout cached, so the
// mesh copy and the frame's layout pass) in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/text/Text.h"
#include "ui/text/InlieSpriteText.h"
#include "ui/text/SpriteGraphic.h"
#include "ui/text/SpriteMeshManager.h"
#include "ui/UIComponentTypes.h"

namespace {

// Both benchmarks pass this count to SetItemsProcessed, so an item is one text in either of them
// and their rates compare directly.
constexpr int kTexts = 200;

// The tag names smile and run are the common prefixes of the numbered entries in Atlas (two for
// smile, three for run), while idle matches its single entry exactly. The plain texts get the same
// string, tags included.
std::string ChatLine(int i) {
  return "player " + std::to_string(i) + " <quad name=smile size=24 width=1 /> wins <quad name=run size=24 width=1 />" +
         " again <quad name=idle size=24 width=1 />";
}

// Entries lie side by side in one row, 32 wide, with the id giving the place: idle has id 5, so
// its rectangle starts at x = 160 and ends at 192, inside the 256-wide texture.
std::shared_ptr<club::SpriteAsset> Atlas() {
  auto atlas = std::make_shared<club::SpriteAsset>();
  atlas->texSource = std::make_shared<engine::Texture2D>(256, 256);
  int id = 0;
  for (const char* name : {"smile_0", "smile_1", "run_0", "run_1", "run_2", "idle"}) {
    atlas->listSpriteInfor.push_back({id, name, {}, {32.0f * static_cast<float>(id), 0, 32, 32}, nullptr});
    ++id;
  }
  return atlas;
}

// T is the only difference between the two sets of texts: size, font size and strings are the
// same, so a change made here reaches both sides of the comparison.
template <class T>
std::vector<T*> MakeTexts(engine::GameObject* parent) {
  std::vector<T*> texts;
  for (int i = 0; i < kTexts; ++i) {
    engine::GameObject* object = engine::GameObject::Create("Line", parent);
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 40});
    auto* text = object->AddComponent<T>();
    text->SetFontSize(18);
    text->SetText(ChatLine(i));
    texts.push_back(text);
  }
  return texts;
}

void BM_SpriteManagerRebuild(benchmark::State& state) {
  club::RegisterUIComponentTypes();
  engine::Player player;
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
  engine::GameObject* sprites = engine::GameObject::Create("Sprites", canvas->GetGameObject());
  sprites->AddComponent<engine::RectTransform>();
  sprites->AddComponent<club::SpriteGraphic>()->m_spriteAsset = Atlas();
  auto* manager = sprites->AddComponent<club::SpriteMeshManager>();
  MakeTexts<club::InlieSpriteText>(canvas->GetGameObject());
  // One frame runs before the timed loop, so the work of the first frame is not counted.
  player.Tick();
  for (auto _ : state) {
    // Called directly rather than through a frame, so only the manager's own work is timed.
    manager->Rebuild();
    benchmark::DoNotOptimize(manager->GetMesh().vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_SpriteManagerRebuild)->Unit(benchmark::kMicrosecond);

void BM_PlainTextRebuild(benchmark::State& state) {
  engine::Player player;
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
  std::vector<engine::UI::Text*> texts = MakeTexts<engine::UI::Text>(canvas->GetGameObject());
  player.Tick();
  for (auto _ : state) {
    // Every text is marked before the single forced update, so one iteration covers all 200 texts
    // in one canvas pass.
    for (engine::UI::Text* text : texts) text->SetVerticesDirty();
    engine::UI::Canvas::ForceUpdateCanvases();
    benchmark::DoNotOptimize(texts.back()->GetMesh().vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_PlainTextRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
