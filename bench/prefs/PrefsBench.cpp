// One save of 200 stored preferences against the bare atomic write (temp file, fsync, rename) of
// the same bytes: the difference is what building the file costs on top of the physical write.
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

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

}  // namespace
