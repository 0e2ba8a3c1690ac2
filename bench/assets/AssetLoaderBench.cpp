// 1,000 asynchronous asset loads from 50 bundles through the asset loader, against loading the same
// assets straight through the engine's bundle calls (asynchronous bundle and asset requests).
// Counters: frames to drain the loads and time per load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "assets/loaders/AssetLoader.h"
#include "assets/bundles/BundleFileStream.h"
#include "bench/assets/BenchBundles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/TextAsset.h"

namespace {

constexpr int kBundles = 50;
constexpr int kAssetsPerBundle = 20;

// Gives the path without extension, such as "Assets/Arts/b3/a7" for (3, 7). The files on disk and
// the direct engine calls add ".txt"; the asset loader is given the bare path.
std::string AssetPath(int bundle, int asset) {
  return "Assets/Arts/b" + std::to_string(bundle) + "/a" + std::to_string(asset);
}

// The bundles, keyed and with their enciphered map, built once per run.
const std::filesystem::path& Root() {
  // The static object builds the bundles at the first call and deletes them at exit, so both
  // benchmarks read the same files.
  static const club::bench::BenchBundles bundles("club_bench_assets_", [](const std::filesystem::path& src) {
    nlohmann::json description = {{"bundles", nlohmann::json::array()}};
    for (int b = 0; b < kBundles; ++b) {
      for (int a = 0; a < kAssetsPerBundle; ++a) {
        const auto file = src / (AssetPath(b, a) + ".txt");
        std::filesystem::create_directories(file.parent_path());
        // 2 KiB of a single letter, from 'a' for asset 0 to 't' for asset 19.
        std::ofstream(file) << std::string(2048, static_cast<char>('a' + a));
      }
      // The description names the folder rather than its files: b3.bundle is made from
      // Assets/Arts/b3.
      description["bundles"].push_back(
          {{"name", "b" + std::to_string(b) + ".bundle"}, {"assets", {"Assets/Arts/b" + std::to_string(b)}}});
    }
    return description;
  });
  return bundles.BundleDir();
}

// Called ahead of the timed loops, so that building the bundles on first use is not measured.
void Prepare() { club::bench::PrepareBundleRun(Root()); }

void AssetLoaderLoads(benchmark::State& state) {
  Prepare();
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new player and loader for every iteration, made with the clock stopped, so that each one
    // starts without loaded bundles.
    engine::Player player;
    club::AssetLoader* loader = club::bench::FreshLoaderOver(Root());
    int done = 0;
    state.ResumeTiming();
    for (int b = 0; b < kBundles; ++b) {
      for (int a = 0; a < kAssetsPerBundle; ++a) {
        loader->LoadAsync<engine::TextAsset>(AssetPath(b, a), nullptr,
                                             club::AssetLoadCallback([&done](club::AssetLoadRequest* r) {
                                               // Only loads that produced an asset are counted. A
                                               // failed one leaves done short of 1,000, FramesUntil
                                               // then runs to its frame limit and the check below
                                               // reports the error. done is captured by reference
                                               // and has to outlive the callbacks.
                                               done += r->Asset() != nullptr ? 1 : 0;
                                               r->Release();
                                             }),
                                             200);
      }
    }
    frames = club::bench::FramesUntil(player, [&done] { return done >= kBundles * kAssetsPerBundle; });
    state.PauseTiming();
    if (done != kBundles * kAssetsPerBundle) state.SkipWithError("not every load finished");
    // Without this the next iteration would find the bundles still loaded.
    engine::AssetBundle::UnloadAllAssetBundles(true);
    state.ResumeTiming();
  }
  // Each iteration overwrites frames, so the counter shows the last one.
  state.counters["frames"] = frames;
  // The two flags together turn the count into time per load: an iteration of 50 ms over 1,000
  // loads shows 50 µs.
  state.counters["per_load"] =
      benchmark::Counter(static_cast<double>(kBundles * kAssetsPerBundle),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Wall-clock time, so that waiting for work on other threads counts as well.
BENCHMARK(AssetLoaderLoads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same assets through the engine's own calls: an asynchronous bundle load per bundle from the
// keyed stream, then an asynchronous asset request per asset.
void EngineBundleCalls(benchmark::State& state) {
  Prepare();
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Player player;
    int done = 0;
    state.ResumeTiming();
    // Keeps the create requests alive until the loads have drained; the list is emptied before the
    // bundles are unloaded.
    std::vector<std::shared_ptr<engine::AssetBundleCreateRequest>> bundles;
    for (int b = 0; b < kBundles; ++b) {
      auto request = engine::AssetBundle::LoadFromStreamAsync(
          std::make_shared<club::BundleFileStream>(Root() / ("b" + std::to_string(b) + ".bundle")));
      // The same number the loader benchmark passes to LoadAsync, to keep the two comparable.
      request->SetPriority(200);
      // Asset requests can be issued only once their bundle exists, so they start from its
      // completion handler. b is captured by value because the loop has moved on by then.
      request->AddCompletedHandler([&done, b](engine::AsyncOperation& operation) {
        engine::AssetBundle* bundle =
            static_cast<engine::AssetBundleCreateRequest&>(operation).GetAssetBundle();
        // The 20 assets of a missing bundle are never counted, so done stops at 980 at best and
        // the run is reported as failed.
        if (bundle == nullptr) return;
        for (int a = 0; a < kAssetsPerBundle; ++a) {
          auto load = bundle->LoadAssetAsync(AssetPath(b, a) + ".txt");
          load->SetPriority(200);
          load->AddCompletedHandler([&done](engine::AsyncOperation& op) {
            done += static_cast<engine::AssetBundleRequest&>(op).GetAsset() != nullptr ? 1 : 0;
          });
        }
      });
      bundles.push_back(std::move(request));
    }
    frames = club::bench::FramesUntil(player, [&done] { return done >= kBundles * kAssetsPerBundle; });
    state.PauseTiming();
    // Reached with a short count only after FramesUntil gave up, so a partial run is flagged and
    // not mistaken for a fast one.
    if (done != kBundles * kAssetsPerBundle) state.SkipWithError("not every load finished");
    bundles.clear();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["per_load"] =
      benchmark::Counter(static_cast<double>(kBundles * kAssetsPerBundle),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(EngineBundleCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
