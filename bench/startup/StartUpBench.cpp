// Start-up CPU of club-client, from process start to the lobby on screen, over the sample content
// at 1x, 10x and 100x its size (lobby objects, asset bundles and table rows; made by
// make_startup_content.py with the content tools), against the devserver on loopback. The time
// of an iteration is the client's own CPU (user + system, from wait4), not the wall clock: the
// start-up's frame waits and the server's work do not count.
//
// Counters: per_unit_vs_1x is the CPU per unit of content over the 1x run's (1 at 1x; at most 1
// while the cost grows no faster than the content). added_per_unit is what each further sample's
// worth of content adds, as a share of the whole 1x start-up; it stays about the same from 10x to
// 100x while the growth is linear (at 10x it is a small difference of two runs: read it over
// several repetitions).
//
// Also the main road's peak resident memory: the client on the installed sample content, with the
// lobby, its table list and its news on screen for two seconds, against the same client for the
// same time on an empty data folder with no content to start (`vs_no_content`, and both peaks in
// MiB, from wait4).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/Baseline.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr std::int64_t kScales[] = {1, 10, 100};

// Runs argv to its end with stdout and stderr to `log`; its exit status and CPU seconds.
struct ChildRun {
  int status = -1;
  double cpuSeconds = 0.0;
  double peakResidentMiB = 0.0;
};

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

ChildRun RunChild(std::vector<std::string> args, const fs::path& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv = Argv(args);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  ChildRun run;
  rusage usage{};
  while (wait4(pid, &run.status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed for " + args[0]);
  }
  run.cpuSeconds = CpuSeconds(usage);
  run.peakResidentMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  return run;
}

void RunOrThrow(std::vector<std::string> args, const fs::path& log) {
  const ChildRun run = RunChild(std::move(args), log);
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
    throw std::runtime_error("a step failed (see " + log.string() + ")");
  }
}

// The devserver for one content size: it serves that content and ends when its stdin closes.
class Devserver {
 public:
  Devserver(const fs::path& work, const fs::path& content) {
    int toServer[2];
    int fromServer[2];
    if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toServer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromServer[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (work / "devserver.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {"/usr/bin/python3",
                                     CLUB_SOURCE_DIR "/tools/devserver/devserver.py",
                                     "--config",
                                     CLUB_SOURCE_DIR "/config/dev-settings.json",
                                     "--content-dir",
                                     (content / "server").string(),
                                     "--update-control",
                                     (content / "server" / "update_control.xml").string(),
                                     "--login-response",
                                     (work / "login_response.bin").string(),
                                     "--tls-dir",
                                     (work / "tls").string(),
                                     "--exit-on-stdin-eof",
                                     "--quiet"};
    std::vector<char*> argv = Argv(args);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toServer[0]);
    ::close(fromServer[1]);
    stdin_ = toServer[1];
    if (spawned != 0) {
      ::close(fromServer[0]);
      throw std::runtime_error("cannot start the devserver");
    }
    // The ports line, the first and only line on its stdout.
    std::string line;
    char c = 0;
    while (::read(fromServer[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fromServer[0]);
    if (line.empty()) throw std::runtime_error("the devserver did not start (see " + work.string() + ")");
    ports_ = nlohmann::json::parse(line);
  }

  ~Devserver() {
    ::close(stdin_);
    if (pid_ > 0) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }

  Devserver(const Devserver&) = delete;
  Devserver& operator=(const Devserver&) = delete;

  const nlohmann::json& Ports() const { return ports_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  nlohmann::json ports_;
};

// One content size, made once: its packed content, its devserver, the client's settings, and a
// data folder where the content is installed and a guest has signed in (so that later runs sign
// in by themselves, as a returning player's start-up does).
class Prepared {
 public:
  explicit Prepared(std::int64_t scale)
      : work_(fs::temp_directory_path() / ("club-startup-bench-" + std::to_string(::getpid())) /
              std::to_string(scale)) {
    fs::create_directories(work_);
    RunOrThrow({"/usr/bin/python3", CLUB_SOURCE_DIR "/bench/startup/make_startup_content.py", "--build",
                CLUB_BINARY_DIR, "--scale", std::to_string(scale), "--out", work_.string()},
               work_ / "make-content.log");
    server_ = std::make_unique<Devserver>(work_, work_ / "content");
    std::ifstream in(CLUB_SOURCE_DIR "/config/dev-settings.json");
    nlohmann::json settings = nlohmann::json::parse(in);
    settings["ServerAddrUrl"] =
        "https://127.0.0.1:" + std::to_string(server_->Ports()["https"].get<int>()) + "/api/v2/get-server-addr";
    settings["CaFile"] = server_->Ports()["ca"];
    settings["PackagedFilesDir"] = (work_ / "content" / "packaged").string();
    std::ofstream(work_ / "client-settings.json") << settings.dump(1);
    FreshDataFolder(InstalledDataFolder());
    CheckedClientRun(InstalledDataFolder(), true);
  }

  ~Prepared() {
    server_.reset();
    std::error_code ec;
    fs::remove_all(work_, ec);
    fs::remove(work_.parent_path(), ec);  // once the last size's folder is gone
  }

  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;

  fs::path InstalledDataFolder() const { return work_ / "installed"; }
  fs::path NewDataFolder() const { return work_ / "new"; }

  static void FreshDataFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }

  // One run to the lobby, staying there `linger` seconds; the client's CPU seconds and peak. A
  // guest signs in when `pressGuest`.
  ChildRun CheckedClientRun(const fs::path& dataFolder, bool pressGuest, int linger = 0) const {
    const fs::path report = work_ / "report.json";
    std::vector<std::string> args = {CLUB_CLIENT,  "--data-dir",   dataFolder.string(),
                                     "--config",   (work_ / "client-settings.json").string(),
                                     "--seconds",  "60",
                                     "--quit-after", "p_lobbyPanel:" + std::to_string(linger),
                                     "--report",   report.string()};
    if (pressGuest) args.insert(args.end(), {"--press", "p_loginPanel/btnGuest"});
    const fs::path log = work_ / "client.log";
    const ChildRun run = RunChild(std::move(args), log);
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      throw std::runtime_error("club-client failed (see " + log.string() + ")");
    }
    std::ifstream in(report);
    const nlohmann::json facts = nlohmann::json::parse(in);
    if (!facts["watched"]["p_lobbyPanel"].value("shown", false)) {
      throw std::runtime_error("the lobby never showed (see " + log.string() + ")");
    }
    return run;
  }

  // The same client for `seconds` on an empty data folder, with no content to start or update;
  // its peak resident memory in MiB.
  double NoContentPeakMiB(int seconds) const {
    const fs::path empty = work_ / "empty";
    FreshDataFolder(empty);
    const fs::path log = work_ / "client-no-content.log";
    const ChildRun run = RunChild({CLUB_CLIENT, "--data-dir", empty.string(), "--config",
                                   (work_ / "client-settings.json").string(), "--no-update", "--seconds",
                                   std::to_string(seconds)},
                                  log);
    if (!WIFEXITED(run.status)) throw std::runtime_error("club-client died (see " + log.string() + ")");
    return run.peakResidentMiB;
  }

 private:
  fs::path work_;
  std::unique_ptr<Devserver> server_;
};

Prepared& PreparedFor(std::int64_t scale) {
  static std::map<std::int64_t, std::unique_ptr<Prepared>> prepared;
  auto& slot = prepared[scale];
  if (!slot) slot = std::make_unique<Prepared>(scale);
  return *slot;
}

void ReportGrowth(benchmark::State& state, const std::string& name, double seconds, std::int64_t scale) {
  club::bench::ReportPerItemRatio(state, name + "/per_unit", seconds, scale, kScales[0], "per_unit_vs_1x");
  auto& baselines = club::bench::Baselines();
  if (scale == kScales[0]) {
    club::bench::RecordBaseline(name + "/1x", seconds);
    return;
  }
  const auto whole = baselines.find(name + "/1x");
  if (whole == baselines.end() || whole->second <= 0.0) return;
  const double added = (seconds - whole->second) / static_cast<double>(scale - kScales[0]) / whole->second;
  state.counters["added_per_unit"] = added;
}

// Runs the client to the lobby once an iteration, timed by its own CPU. A first start-up begins
// from an empty data folder each time and signs in a guest; a returning one starts on the
// installed content and signs in by itself.
void TimeStartUps(benchmark::State& state, const std::string& name, bool firstStart) {
  const std::int64_t scale = state.range(0);
  try {
    Prepared& content = PreparedFor(scale);
    const fs::path folder = firstStart ? content.NewDataFolder() : content.InstalledDataFolder();
    double total = 0.0;
    for (auto _ : state) {
      if (firstStart) Prepared::FreshDataFolder(folder);
      const double cpu = content.CheckedClientRun(folder, firstStart).cpuSeconds;
      state.SetIterationTime(cpu);
      total += cpu;
    }
    ReportGrowth(state, name, total / static_cast<double>(state.iterations()), scale);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

// A returning player's start-up: the content installed, the update check finds nothing new, the
// stored login signs in.
void BM_StartUpInstalled(benchmark::State& state) { TimeStartUps(state, "installed", false); }

// The first start-up: the packaged content installed into an empty data folder, then the guest
// button pressed on the login panel.
void BM_StartUpFirstInstall(benchmark::State& state) { TimeStartUps(state, "first_install", true); }

void Scales(benchmark::internal::Benchmark* bench) {
  for (const std::int64_t scale : kScales) bench->Arg(scale);
  bench->ArgName("scale")->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StartUpInstalled)->Apply(Scales);
BENCHMARK(BM_StartUpFirstInstall)->Apply(Scales);

// The main road's peak resident memory on the installed sample content against none. One
// iteration is one run of each.
void BM_PeakResidentOnContent(benchmark::State& state) {
  constexpr int kLinger = 2;
  try {
    Prepared& content = PreparedFor(kScales[0]);
    double peak = 0;
    double bare = 0;
    for (auto _ : state) {
      const ChildRun run = content.CheckedClientRun(content.InstalledDataFolder(), false, kLinger);
      peak = run.peakResidentMiB;
      // About as long as the content run: its start-up, then the lobby for kLinger seconds.
      bare = content.NoContentPeakMiB(kLinger + 1);
      state.SetIterationTime(run.cpuSeconds);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["no_content_MiB"] = bare;
    state.counters["vs_no_content"] = bare > 0 ? peak / bare : 0.0;
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}
BENCHMARK(BM_PeakResidentOnContent)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
