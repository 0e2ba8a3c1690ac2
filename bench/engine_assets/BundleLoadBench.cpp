// Loading a bundle of 200 templates and 200 textures, against reading the same bytes with read():
// the container alone (table of contents, seeks, checksums) and the whole load with decoding.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/Stream.h"

namespace {
namespace fs = std::filesystem;
using namespace engine;

// The bench's folder, removed at exit.
struct BenchFolder {
  // The process id keeps two runs at the same time in separate folders, so neither removes the
  // other's bundle.
  fs::path path = fs::temp_directory_path() / ("bundle-bench-" + std::to_string(::getpid()));
  // Runs during static destruction at normal exit. The error_code overload reports filesystem
  // errors through ec rather than throwing, since an exception leaving a destructor would
  // terminate the process.
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Builds the bundle file on the first call and returns the same path afterwards. The benchmarks
// call it before their loops, so the generation stays out of the measured time.
const fs::path& BundlePath() {
  // Declared before the path because the lambda below reads bench.path. Statics are destroyed in
  // reverse order, so the folder is removed last.
  static BenchFolder bench;
  static const fs::path path = [] {
    const fs::path folder = bench.path;
    fs::create_directories(folder);
    BundleWriter writer("bench.bundle");
    for (int i = 0; i < 200; ++i) {
      std::vector<Color32> pixels(64 * 64);
      for (std::size_t p = 0; p < pixels.size(); ++p) {
        // Varies the pixels within a texture and between textures; the casts keep the low 8 bits.
        // For p = 100 and i = 3, red is 703 mod 256 = 191, green is 100 >> 4 = 6 and blue is 3.
        pixels[p] = {static_cast<std::uint8_t>(p * 7 + i), static_cast<std::uint8_t>(p >> 4),
                     static_cast<std::uint8_t>(i), 255};
      }
      BundleEntryInfo texture;
      texture.path = "Assets/Bench/tex" + std::to_string(i) + ".png";
      texture.name = "tex" + std::to_string(i);
      texture.kind = AssetKind::Texture2D;
      writer.Add(texture, PngCodec::Encode(64, 64, pixels, true));
      nlohmann::json children = nlohmann::json::array();
      // Eight children stacked downwards in steps of 40, their own height: c = 0 sits at y = 0 and
      // c = 7 at y = -280.
      for (int c = 0; c < 8; ++c) {
        children.push_back(
            {{"name", "Item" + std::to_string(c)},
             {"components",
              {{{"type", "engine.RectTransform"},
                {"fields", {{"sizeDelta", {100, 40}}, {"anchoredPosition", {0, -40 * c}}}}}}}});
      }
      const std::string prefab =
          nlohmann::json{{"root", {{"name", "p_bench" + std::to_string(i)}, {"children", children}}}}.dump();
      BundleEntryInfo entry;
      entry.path = "Assets/Bench/p_bench" + std::to_string(i) + ".prefab";
      entry.name = "p_bench" + std::to_string(i);
      entry.kind = AssetKind::Template;
      writer.Add(entry, std::vector<std::uint8_t>(prefab.begin(), prefab.end()));
    }
    const auto bytes = writer.Finish();
    const fs::path file = folder / "bench.bundle";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any benchmark opens the file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }();
  return path;
}

void BM_ReadWholeFile(benchmark::State& state) {
  const auto size = fs::file_size(BundlePath());
  std::vector<char> buffer(size);
  for (auto _ : state) {
    const int fd = ::open(BundlePath().c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    // read() may return fewer bytes than asked for, so the loop continues at the offset reached;
    // end of file or an error ends it.
    while (done < size) {
      const ssize_t got = ::read(fd, buffer.data() + done, size - done);
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadWholeFile);

// Only the header and the table of contents.
void BM_ContainerReadToc(benchmark::State& state) {
  for (auto _ : state) {
    // Opened anew in each iteration, so the cost of opening the file is part of the result.
    FileStream stream(BundlePath());
    benchmark::DoNotOptimize(BundleFormat::ReadToc(stream, nullptr));
  }
}
BENCHMARK(BM_ContainerReadToc);

// The container: table of contents and every entry's bytes with their checksums, no decoding.
void BM_ContainerReadAllEntries(benchmark::State& state) {
  const auto size = fs::file_size(BundlePath());
  for (auto _ : state) {
    FileStream stream(BundlePath());
    auto toc = BundleFormat::ReadToc(stream, nullptr);
    for (const auto& entry : toc->entries)
      benchmark::DoNotOptimize(BundleFormat::ReadEntry(stream, *toc, entry, nullptr));
  }
  // Counts the whole file size, as the plain read does, so the two byte rates compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ContainerReadAllEntries);

// The whole load: open, decode every PNG and build every template tree, unload.
void BM_LoadAllAssets(benchmark::State& state) {
  const auto size = fs::file_size(BundlePath());
  for (auto _ : state) {
    AssetBundle* bundle = AssetBundle::LoadFromFile(BundlePath());
    benchmark::DoNotOptimize(bundle->LoadAllAssets());
    // Unloading inside the loop is timed too, and lets the next iteration load the bundle again.
    bundle->Unload(true);
  }
  // Placed after the loop, so this cleanup is not measured.
  AssetStore::Instance().DestroyAll();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LoadAllAssets)->Unit(benchmark::kMillisecond);

}  // namespace
