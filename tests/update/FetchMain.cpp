// A process that fetches one file with HttpFileDownloader, for the kill -9 resume test: prints
// "start <bytes on disk>" once the transfer begins, then "done <failed>" at the end.
#include <chrono>
#include <cstdio>
#include <thread>

#include "update/HttpFileDownloader.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  club::HttpFileDownloader downloader;
  downloader.StartDownload(argv[1], argv[2]);
  bool reported = false;
  while (!downloader.IsDone()) {
    if (!reported && downloader.ResumedFrom() >= 0) {
      std::printf("start %lld\n", static_cast<long long>(downloader.ResumedFrom()));
      std::fflush(stdout);
      reported = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!reported) std::printf("start %lld\n", static_cast<long long>(downloader.ResumedFrom()));
  std::printf("done %d\n", downloader.IsFailed() ? 1 : 0);
  return downloader.IsFailed() ? 1 : 0;
}
