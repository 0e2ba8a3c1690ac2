// The package road's byte work: a 50 MB package fetched from nginx on loopback, its size and CRC-32
// checked and unpacked (HttpFileDownloader, PackageFiles, ArchiveExtraction), against "curl -o"
// followed by "7zz x -mmt1" of the same package in the same run (goal: at most 1.3 times).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "update/ArchiveExtraction.h"
#include "update/HttpFileDownloader.h"
#include "update/PackageFiles.h"

// POSIX leaves the declaration of this variable to the program; Spawn passes it on so that
// children inherit the environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;
// Divided by 200 files this is 293,601 bytes each; the division drops the remaining 56 bytes.
constexpr std::size_t kTotalBytes = std::size_t{56} << 20;  // about 50 MB once packed

// Starts a program found through PATH, with its standard output discarded and its error output
// kept. The arguments are taken by value because argv points into their buffers, which must live
// until the spawn call returns. Returns -1 on failure; otherwise the caller has to wait for the
// child.
pid_t Spawn(std::vector<std::string> arguments, const fs::path& workFolder = {}) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The folder changes in the child only, so the benchmark's own working folder stays as it is.
  // Packing relies on this, as it names its input just ".".
  if (!workFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  pid_t pid = -1;
  // The call returns an error number instead of setting errno, and pid is unspecified after a
  // failure, hence the reset to -1.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// True only if the program started, ended by itself and returned 0; death by a signal counts as
// failure.
bool Run(std::vector<std::string> arguments, const fs::path& workFolder = {}) {
  const pid_t pid = Spawn(std::move(arguments), workFolder);
  if (pid < 0) return false;
  int status = 0;
  // A wait interrupted by a signal returns -1 and is repeated.
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which makes the kernel pick a free one at bind;
  // getsockname then reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The package (seven files in eight noise, like packed bundles) and nginx serving it.
struct Setup {
  // Stays empty until the temporary folder exists, which tells the destructor whether there is
  // anything to delete.
  fs::path folder;
  fs::path archive;
  std::string url;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  pid_t nginx = -1;
  bool ready = false;

  // Each early return leaves ready false, which the benchmark reports as an error. The order
  // matters: the size and checksum need the finished archive, and nginx needs its configuration
  // and folders before it starts.
  Setup() {
    std::string pattern = (fs::temp_directory_path() / "package-road-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    const fs::path www = folder / "www";
    archive = www / "androidBundle.7z";
    // The fixed seed gives the same noise in every run, which keeps package sizes comparable.
    std::mt19937 random(20260101);
    const fs::path source = folder / "source";
    for (int i = 0; i < kFiles; ++i) {
      const fs::path path =
          source / ("group" + std::to_string(i % 10)) / ("file" + std::to_string(i) + ".bundle");
      fs::create_directories(path.parent_path());
      std::string bytes(kTotalBytes / kFiles, '\0');
      // Files 0, 8, 16 and so on, 25 in all, get a repeating letter pattern that packs well: file
      // 8 begins with i, then p (8 + 7 = 15).
      for (std::size_t b = 0; b < bytes.size(); ++b)
        bytes[b] =
            i % 8 != 0 ? static_cast<char>(random() & 0xff) : static_cast<char>('a' + (b * 7 + i) % 26);
      std::ofstream(path, std::ios::binary) << bytes;
    }
    std::fprintf(stderr, "making the package with 7zz a ...\n");
    fs::create_directories(www);
    if (!Run({"7zz", "a", "-bd", "-mx=1", archive.string(), "."}, source)) return;
    fs::remove_all(source);
    size = fs::file_size(archive);
    crc = club::PackageFiles::FileCrc32(archive);
    const int port = FreePort();
    fs::create_directories(folder / "tmp");
    // With "daemon off" nginx stays the process that was spawned, so the stored pid is the one the
    // destructor must stop.
    std::ofstream(folder / "nginx.conf")
        << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << (folder / "nginx.pid").string()
        << ";\nerror_log " << (folder / "error.log").string() << ";\nevents { worker_connections 64; }\n"
        << "http {\n  access_log off;\n  client_body_temp_path " << (folder / "tmp").string()
        << ";\n  sendfile on;\n  server { listen 127.0.0.1:" << port << "; root " << www.string()
        << "; }\n}\n";
    nginx = Spawn({"nginx", "-p", folder.string(), "-c", (folder / "nginx.conf").string(), "-e",
                   (folder / "error.log").string()});
    url = "http://127.0.0.1:" + std::to_string(port) + "/androidBundle.7z";
    // Polls up to 500 times with 10 ms pauses, about 5 seconds plus the requests, until the served
    // length equals the archive's size.
    for (int i = 0; i < 500 && !ready; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ready = club::HttpFileDownloader::GetContentLength(url) == static_cast<std::int64_t>(size);
    }
  }
  ~Setup() {
    // The check also keeps -1 away from kill, where it would address every process the user may
    // signal.
    if (nginx > 0) {
      ::kill(nginx, SIGTERM);
      ::waitpid(nginx, nullptr, 0);
    }
    // With an error code remove_all reports failure instead of throwing, which inside a destructor
    // would end the program.
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

void BM_PackageRoadAgainstCurlAnd7z(benchmark::State& state) {
  // Built on first entry and kept until the program exits, so the package is made once.
  static Setup setup;
  if (!setup.ready) {
    state.SkipWithError("cannot make the package or start nginx");
    return;
  }
  const fs::path download = setup.folder / "temp" / "androidBundle_1.7z";
  const fs::path out = setup.folder / "out";
  using Clock = std::chrono::steady_clock;
  double ours = 0;
  double baseline = 0;
  // Gives both halves the same start: no package, no unpacked files, and earlier writes flushed so
  // that they are not charged to the next half. The temp folder itself stays, which curl needs
  // because "-o" does not create folders.
  auto prepare = [&] {
    fs::remove_all(out);
    fs::remove(download);
    ::sync();
  };
  for (auto _ : state) {
    prepare();
    auto start = Clock::now();
    club::HttpFileDownloader downloader;
    downloader.StartDownload(setup.url, download);
    while (!downloader.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // The check lies inside the timed span, as it is part of the road being measured.
    if (downloader.IsFailed() || !club::PackageFiles::CheckPackage(download, setup.size, setup.crc)) {
      state.SkipWithError("download or check failed");
      return;
    }
    club::ArchiveExtraction extraction;
    extraction.Start(download, out);
    while (!extraction.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!extraction.Succeeded()) {
      state.SkipWithError(("extraction failed: " + extraction.ErrorText()).c_str());
      return;
    }
    const double run = Seconds(Clock::now() - start);
    ours += run;
    // Only this half becomes the benchmark's time; the curl half shows up in the counters alone.
    state.SetIterationTime(run);

    prepare();
    start = Clock::now();
    // 7zz runs only after curl succeeded, and it takes its output folder glued to "-o" as one
    // argument.
    if (!Run({"curl", "-s", "-o", download.string(), setup.url}) ||
        !Run({"7zz", "x", "-bd", "-y", "-mmt1", download.string(), "-o" + out.string()})) {
      state.SkipWithError("curl or 7zz failed");
      return;
    }
    baseline += Seconds(Clock::now() - start);
  }
  prepare();
  const double runs = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / runs * 1e3;
  state.counters["curl_7zz_mmt1_ms"] = baseline / runs * 1e3;
  // A ratio of the summed times: 3.9 s against 3.0 s gives 1.3.
  state.counters["vs_baseline"] = ours / baseline;  // goal: at most 1.3
  state.counters["package_MB"] = static_cast<double>(setup.size) / 1e6;
}
// Manual time is required here, since the library's own clock would count both halves and the
// cleanup.
BENCHMARK(BM_PackageRoadAgainstCurlAnd7z)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
