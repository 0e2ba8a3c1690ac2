// 100 panel templates (10 bundles) loaded by name through the UI resource facade and copied, against
// the engine's own calls for the same templates (asynchronous bundle and asset requests, then a
// copy of each). The facade serves one panel at a time with frame waits around the copy, so the
// frame count is part of the answer. Counters: frames and time per panel.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "assets/bundles/BundleFileStream.h"
#include "assets/loaders/ResourcesSetting.h"
#include "assets/loaders/UIResourceManager.h"
#include "bench/assets/BenchBundles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"

namespace {

// Both benchmarks request the same 100 panels, numbered 0 to 99. Panel n sits in bundle n / 10, so
// panel 37 is the eighth asset of bundle 3.
constexpr int kBundles = 10;
constexpr int kPanelsPerBundle = 10;
constexpr int kPanels = kBundles * kPanelsPerBundle;

std::string PanelName(int panel) { return "p_bench" + std::to_string(panel) + "Panel"; }

std::string BundleName(int bundle) { return "ui_panel/panels" + std::to_string(bundle) + ".bundle"; }

// Builds one panel as a root with eight items, each holding a bare Label: 1 + 8 + 8 = 17 objects,
// which sets how much every copy has to clone.
nlohmann::json PanelTemplate(const std::string& name) {
  nlohmann::json children = nlohmann::json::array();
  for (int c = 0; c < 8; ++c) {
    children.push_back({{"name", "Item" + std::to_string(c)},
                        {"components", {{{"type", "engine.RectTransform"}, {"fields", {{"sizeDelta", {100, 40}}}}}}},
                        {"children", {{{"name", "Label"}, {"components", nlohmann::json::array()}}}}});
  }
  return {{"kind", "template"},
          {"root",
           {{"name", name},
            {"components", {{{"type", "engine.RectTransform"}, {"fields", {{"sizeDelta", {800, 600}}}}}}},
            {"children", children}}}};
}

// The static local builds the bundles on the first call only, so both benchmarks read the same
// files and no later call pays for writing them.
const std::filesystem::path& Root() {
  static const club::bench::BenchBundles bundles("club_bench_panels_", [](const std::filesystem::path& src) {
    nlohmann::json description = {{"bundles", nlohmann::json::array()}};
    for (int b = 0; b < kBundles; ++b) {
      nlohmann::json assets = nlohmann::json::array();
      for (int p = 0; p < kPanelsPerBundle; ++p) {
        const std::string name = PanelName(b * kPanelsPerBundle + p);
        const std::string asset = club::ResourcesSetting::UIPanelFolder + "/" + name + ".prefab";
        const auto file = src / asset;
        // An ofstream does not create missing folders, so the parent has to exist before the
        // template is written.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the description that lists it is returned.
        std::ofstream(file) << PanelTemplate(name).dump();
        assets.push_back(asset);
      }
      description["bundles"].push_back({{"name", BundleName(b)}, {"assets", assets}});
    }
    return description;
  });
  return bundles.BundleDir();
}

void Prepare() {
  club::bench::PrepareBundleRun(Root());
  club::ResourcesSetting::AssetLoadMode = 1;
}

// The rate flags scale 100 panels by the iteration count and divide by the elapsed time; kInvert
// turns that into time per panel. An iteration of 50 ms shows as 0.5 ms.
void Counters(benchmark::State& state, double frames) {
  state.counters["frames"] = frames;
  state.counters["per_panel"] = benchmark::Counter(
      static_cast<double>(kPanels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FacadeLoadPanel(benchmark::State& state) {
  Prepare();
  double frames = 0;
  for (auto _ : state) {
    // Setup stays off the clock. Each iteration gets its own player, loader and facade, so nothing
    // loaded earlier shortens the next run.
    state.PauseTiming();
    engine::Player player;
    club::bench::FreshLoaderOver(Root());
    club::UIResourceManager::ResetForTests();
    club::UIResourceManager* facade = club::UIResourceManager::Instance();
    int done = 0;
    state.ResumeTiming();
    // All 100 requests are made before the frame loop below starts. A null panel is not counted,
    // so a failed load leaves done short of kPanels and is reported as an error.
    for (int p = 0; p < kPanels; ++p) {
      facade->LoadPanel(PanelName(p), club::PanelLoadCallback([&done](const std::string&, engine::GameObject* panel) {
                          done += panel != nullptr ? 1 : 0;
                        }),
                        900);
    }
    // Overwritten in each iteration, so the frames counter shows the last one.
    frames = club::bench::FramesUntil(player, [&done] { return done >= kPanels; });
    state.PauseTiming();
    if (done != kPanels) state.SkipWithError("not every panel arrived");
    // The facade is released before the bundles are unloaded, and all of it off the clock.
    club::UIResourceManager::ReleaseSingle();
    club::UIResourceManager::ResetForTests();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    state.ResumeTiming();
  }
  Counters(state, frames);
}
// Real time is used so that waiting for asynchronous work counts, not just the CPU time of this
// thread.
BENCHMARK(FacadeLoadPanel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same panels through chained completion handlers: a finished bundle starts its ten asset
// requests, and each finished asset is copied and counted.
void EngineBundleLoads(benchmark::State& state) {
  Prepare();
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Player player;
    int done = 0;
    state.ResumeTiming();
    // Holds the bundle requests until the timed part is over.
    std::vector<std::shared_ptr<engine::AssetBundleCreateRequest>> bundles;
    for (int b = 0; b < kBundles; ++b) {
      auto request = engine::AssetBundle::LoadFromStreamAsync(
          std::make_shared<club::BundleFileStream>(Root() / BundleName(b)));
      // The same priority as the facade's requests, so the two runs differ in their path and not
      // in urgency.
      request->SetPriority(900);
      // b is captured by value because the loop moves on before a later completion reads it; done
      // is shared by reference and outlives the frame loop.
      request->AddCompletedHandler([&done, b](engine::AsyncOperation& operation) {
        engine::AssetBundle* bundle = static_cast<engine::AssetBundleCreateRequest&>(operation).GetAssetBundle();
        // A bundle that fails drops its ten panels, so done can reach 90 at most and the check
        // after the loop reports it.
        if (bundle == nullptr) return;
        for (int p = 0; p < kPanelsPerBundle; ++p) {
          auto load = bundle->LoadAssetAsync(PanelName(b * kPanelsPerBundle + p));
          load->SetPriority(900);
          load->AddCompletedHandler([&done](engine::AsyncOperation& op) {
            auto* original = dynamic_cast<engine::GameObject*>(static_cast<engine::AssetBundleRequest&>(op).GetAsset());
            // Counted only once the copy exists, so the time covers instantiation as well as
            // loading.
            if (original != nullptr && engine::Instantiate(original) != nullptr) ++done;
          });
        }
      });
      bundles.push_back(std::move(request));
    }
    frames = club::bench::FramesUntil(player, [&done] { return done >= kPanels; });
    state.PauseTiming();
    if (done != kPanels) state.SkipWithError("not every panel arrived");
    bundles.clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    state.ResumeTiming();
  }
  Counters(state, frames);
}
BENCHMARK(EngineBundleLoads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
