// One save of 200 stored preferences against the bare atomic write (temp file, fsync, rename) of
// the same bytes: the difference is what building the file costs on top of the physical write.
// Also 100 and 10,000 keys written once each into an empty store, the time per key over the
// 100-key run's as `vs_100_keys` (near 1 while a write's cost does not grow with the keys).
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/Baseline.h"

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/PlayerPrefs.h"

namespace {

struct Folder {
  Folder() {
    char pattern[] = "/tmp/club-prefs-bench-XXXXXX";
    path = ::mkdtemp(pattern);
    engine::LaunchSettings::SetDataDir(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

void Fill200() {
  for (int i = 0; i < 200; ++i) {
    const std::string key = "QV.Setting" + std::to_string(i);
    switch (i % 3) {
      case 0:
        engine::PlayerPrefs::SetString(key, "value of setting " + std::to_string(i) + " with some text");
        break;
      case 1:
        engine::PlayerPrefs::SetInt(key, i * 7919);
        break;
      default:
        engine::PlayerPrefs::SetFloat(key, static_cast<float>(i) / 7.0f);
        break;
    }
  }
}

void BM_PrefsSave200Keys(benchmark::State& state) {
  Folder folder;
  Fill200();
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::Save());
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(engine::PlayerPrefs::GetFilePath()));
  engine::PlayerPrefs::Unload();
}
BENCHMARK(BM_PrefsSave200Keys)->Unit(benchmark::kMicrosecond);

void BM_AtomicWriteSameBytes(benchmark::State& state) {
  Folder folder;
  Fill200();
  engine::PlayerPrefs::Save();
  std::ifstream in(engine::PlayerPrefs::GetFilePath());
  std::stringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  engine::PlayerPrefs::Unload();
  const auto target = folder.path / "baseline.json";
  for (auto _ : state) engine::AtomicFileWriter::Write(target, bytes);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_AtomicWriteSameBytes)->Unit(benchmark::kMicrosecond);

void BM_PrefsWriteKeysOnce(benchmark::State& state) {
  Folder folder;
  const auto count = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("QV.Setting" + std::to_string(i));
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::PlayerPrefs::DeleteAll();
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) engine::PlayerPrefs::SetInt(keys[static_cast<std::size_t>(i)], i);
    state.PauseTiming();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  club::bench::ReportPerItemRatio(state, "write keys", seconds / static_cast<double>(state.iterations()), count, 100,
                                  "vs_100_keys");
  engine::PlayerPrefs::Unload();
}
BENCHMARK(BM_PrefsWriteKeysOnce)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
