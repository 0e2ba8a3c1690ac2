// Extraction of a 50 MiB, 1,000-file content package by the plug-in against the 7z tool extracting
// the same archive in the same run: single-threaded ("7zz x -mmt1", the goal is at most 1.2 times its
// time) and with its default threads. Each iteration runs all three, in turn, from a flushed disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/archive/SevenZipReader.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
// 52,428,800 bytes. Divided among 1,000 files, integer division gives 52,428 bytes each and leaves
// out the last 800.
constexpr std::size_t kTotalBytes = std::size_t{50} << 20;

// Runs 7zz, found through PATH, and waits for it; true only if it started and exited with code 0.
// Its standard output is discarded while its error output stays visible. An empty workFolder keeps
// the current directory.
bool Run7z(std::vector<std::string> arguments, const fs::path& workFolder = {}) {
  arguments.insert(arguments.begin(), "7zz");
  std::vector<char*> argv;
  // The pointers refer into the strings of arguments, so the vector must not change from here
  // until the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!workFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "7zz", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  // waitpid returns -1 when a signal interrupts it, so the wait is repeated.
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Three files in four are text-like (scripts, tables, manifests), one is noise (already packed
// textures and bundles).
std::string FileContent(std::mt19937& random, std::size_t size, bool noise,
                        const std::vector<std::string>& words) {
  std::string bytes;
  bytes.reserve(size + 16);
  while (bytes.size() < size) {
    if (noise) {
      bytes.push_back(static_cast<char>(random() & 0xff));
    } else {
      bytes += words[random() % words.size()];
      bytes.push_back(random() % 12 == 0 ? '\n' : ' ');
    }
  }
  // Words have 2 to 9 letters plus a separator, so text can overshoot by up to 9 bytes. The 16
  // spare bytes reserved above absorb that without a reallocation.
  bytes.resize(size);
  return bytes;
}

// Builds the archive in a temporary folder of its own and removes the folder on destruction, also
// when the build failed. The benchmarks must check ready before using archive.
struct Package {
  fs::path folder;
  fs::path archive;
  bool ready = false;

  Package() {
    std::string pattern = (fs::temp_directory_path() / "archive-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the folder name is valid only afterwards. On
    // failure folder stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    archive = folder / "package.7z";
    // A fixed seed gives the same words and file contents in every run, which keeps results
    // comparable.
    std::mt19937 random(20240601);
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i) {
      std::string word;
      for (unsigned length = 2 + random() % 8; length > 0; --length) {
        word.push_back(static_cast<char>('a' + random() % 26));
      }
      words.push_back(word);
    }
    const fs::path source = folder / "source";
    for (int i = 0; i < kFiles; ++i) {
      const fs::path path = source / ("group" + std::to_string(i % 25)) / ("file" + std::to_string(i) + ".dat");
      fs::create_directories(path.parent_path());
      // Files 0, 4, 8 and so on are noise, 250 in all. Since 4 and 25 share no factor, each of the
      // 25 groups gets 40 files, 10 of them noise.
      std::ofstream(path, std::ios::binary) << FileContent(random, kTotalBytes / kFiles, i % 4 == 0, words);
    }
    std::fprintf(stderr, "making the package with 7zz a ...\n");
    // Packing "." from inside the source folder stores relative paths without the temporary
    // folder's name. The archive lies outside that folder, so it cannot pack itself.
    ready = Run7z({"a", "-bd", archive.string(), "."}, source);
    fs::remove_all(source);
  }
  ~Package() {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};

Package& SharedPackage() {
  // Built on first use, shared by both benchmarks and removed at program exit.
  static Package package;
  return package;
}

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

void BM_ExtractAgainst7z(benchmark::State& state) {
  Package& package = SharedPackage();
  if (!package.ready) {
    state.SkipWithError("cannot make the package with 7zz");
    return;
  }
  const fs::path out = package.folder / "out";
  archives::SevenZipReader reader;
  std::atomic<int> counter{0};
  double plugin = 0;
  double toolSingle = 0;
  double toolThreads = 0;
  using Clock = std::chrono::steady_clock;
  // Every run starts with no output folder and nothing waiting to be written back.
  auto prepare = [&] {
    fs::remove_all(out);
    ::sync();
  };
  for (auto _ : state) {
    prepare();
    auto start = Clock::now();
    const int result = reader.ExtractAll(package.archive, out, counter);
    const double ours = Seconds(Clock::now() - start);
    // The counter is not cleared between iterations, so this check needs ExtractAll to start
    // counting from zero.
    if (result != archives::ExtractSucceeded || counter.load() != kFiles) {
      state.SkipWithError(("extraction failed: " + reader.LastError()).c_str());
      return;
    }
    plugin += ours;
    // Only the plug-in's time is reported as the iteration time; the two tool runs appear just in
    // the counters.
    state.SetIterationTime(ours);

    prepare();
    start = Clock::now();
    // The tool's time includes starting the process and waiting for its exit. The -o switch takes
    // its folder without a space.
    if (!Run7z({"x", "-bd", "-y", "-mmt1", package.archive.string(), "-o" + out.string()})) {
      state.SkipWithError("7zz x -mmt1 failed");
      return;
    }
    toolSingle += Seconds(Clock::now() - start);

    prepare();
    start = Clock::now();
    if (!Run7z({"x", "-bd", "-y", package.archive.string(), "-o" + out.string()})) {
      state.SkipWithError("7zz x failed");
      return;
    }
    toolThreads += Seconds(Clock::now() - start);
  }
  fs::remove_all(out);
  const double runs = static_cast<double>(state.iterations());
  state.counters["plugin_ms"] = plugin / runs * 1e3;
  state.counters["7zz_mmt1_ms"] = toolSingle / runs * 1e3;
  state.counters["7zz_mt_ms"] = toolThreads / runs * 1e3;
  // Ratio of summed times, so long runs weigh more: 5.5 s against 5 s gives 1.1, within the goal.
  state.counters["vs_7zz_mmt1"] = plugin / toolSingle;  // goal: at most 1.2
  state.counters["vs_7zz_mt"] = plugin / toolThreads;
  state.counters["archive_MB"] = static_cast<double>(fs::file_size(package.archive)) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(kTotalBytes) * state.iterations());
}
// Manual time is needed because the loop body also holds the clean-up and the tool runs. Five
// iterations mean fifteen extractions.
BENCHMARK(BM_ExtractAgainst7z)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The first install lists the package, sometimes many times over, before extracting it.
void BM_ListPackage(benchmark::State& state) {
  Package& package = SharedPackage();
  if (!package.ready) {
    state.SkipWithError("cannot make the package with 7zz");
    return;
  }
  archives::SevenZipReader reader;
  std::vector<archives::ArchiveEntry> entries;
  for (auto _ : state) {
    if (!reader.List(package.archive, entries)) {
      state.SkipWithError(reader.LastError().c_str());
      return;
    }
    // Keeps the compiler from dropping a listing whose result is otherwise unused.
    benchmark::DoNotOptimize(entries.data());
  }
  state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_ListPackage)->Unit(benchmark::kMillisecond);

}  // namespace
