// 1,000 loader requests over 200 paths through the loader manager, which finds the path's loader
// by walking its finished, running and waiting lists, against looking the same paths up in an
// unordered_map in the same run. The loaders are made once (their files are missing, so they sit
// finished); the timed loop only requests them again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/loaders/LoaderManager.h"
#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "startup/AppFacade.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"

namespace {

constexpr int kPaths = 200;
constexpr int kRequests = 1000;

std::vector<std::string> Paths() {
  std::vector<std::string> paths;
  for (int i = 0; i < kPaths; ++i) paths.push_back("item/bone/part_" + std::to_string(i) + "_bone.bundle");
  return paths;
}

void Prepare() {
  engine::Console::SetEcho(false);
  engine::LaunchSettings::SetDataDir(std::filesystem::temp_directory_path() / "club_bench_loaders_missing");
  club::ResourcesSetting::ResetForTests();
  club::ResourcesSetting::SetPlatform(engine::RuntimePlatform::Android);
  club::AppFacade::ResetForTests();
  club::LoaderManager::ResetForTests();
}

void LoaderManagerRequests(benchmark::State& state) {
  Prepare();
  engine::Player player;
  club::LoaderManager* manager = club::LoaderManager::Instance();
  const std::vector<std::string> paths = Paths();
  for (const std::string& path : paths)
    manager->Load(path, {}, false, club::AssetType_Player, club::Type_Default, false);
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      benchmark::DoNotOptimize(
          manager->Load(paths[i % kPaths], {}, false, club::AssetType_Player, club::Type_Default, false));
    }
  }
  state.counters["loaders"] =
      static_cast<double>(manager->Finished().size() + manager->Running().size() + manager->Waiting().size());
  club::AppFacade::Instance().ShutdownAll();
  player.Tick(1);
  club::AppFacade::ResetForTests();
}
BENCHMARK(LoaderManagerRequests)->Unit(benchmark::kMicrosecond);

// The baseline: the same requests as lookups in a map of the same loaders by path.
void PathMapLookups(benchmark::State& state) {
  const std::vector<std::string> paths = Paths();
  std::unordered_map<std::string, int> index;
  for (int i = 0; i < kPaths; ++i) index.emplace(paths[static_cast<std::size_t>(i)], i);
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) benchmark::DoNotOptimize(index.find(paths[i % kPaths]));
  }
}
BENCHMARK(PathMapLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
