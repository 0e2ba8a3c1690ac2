#include "update/ChunkedHttpDownloader.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/LogHelper.h"
#include "platform/engine/web/BlockingHttp.h"
#include "update/HttpFileDownloader.h"

namespace club {

bool ChunkedHttpDownloader::HttpDownloadFile(const std::string& url, const std::filesystem::path& localPath,
                                             std::uint64_t expectedSize, bool& retry, bool pacing,
                                             bool resume, std::stop_token stop) {
  retry = true;
  downloaded_.store(0);
  engine::BlockingHttpRequest probe;
  probe.url = url;
  probe.method = "HEAD";
  probe.timeoutMs = TimeoutMs;
  probe.stop = stop;
  const engine::BlockingHttpResult answer = engine::BlockingHttp::Perform(probe);
  if (!answer.Answered()) {
    if (answer.failure == engine::HttpFailure::ConnectFailure ||
        answer.failure == engine::HttpFailure::NameResolutionFailure)
      retry = false;  // nobody there
    return false;
  }
  // A file that is missing or unchanged, a refused login and a server error do not get better by
  // asking again.
  if (answer.status == 304 || answer.status == 401 || answer.status == 404 || answer.status == 500) {
    retry = false;
    return false;
  }
  if (answer.status != 200) return false;
  const auto it = answer.headers.find("Content-Length");
  std::uint64_t total = 0;
  if (it == answer.headers.end() ||
      std::from_chars(it->second.data(), it->second.data() + it->second.size(), total).ec != std::errc() ||
      total == 0)
    return false;
  if (expectedSize != 0 && total != expectedSize) return false;

  std::error_code error;
  if (!resume) std::filesystem::remove(localPath, error);
  const std::uintmax_t local = std::filesystem::file_size(localPath, error);
  if (!error && local == total) {
    retry = false;
    return true;
  }

  int chunks = 0;
  std::uint64_t lastTick = tick_.load();
  bool ok = false;
  try {
    ok = HttpFileDownloader::FetchResumable(url, localPath, total, stop, [&](std::uint64_t onDisk) {
      downloaded_.store(onDisk, std::memory_order_release);
      if (pacing && ++chunks >= ChunksPerTick) {
        while (tick_.load() == lastTick && !stop.stop_requested())
          std::this_thread::sleep_for(std::chrono::milliseconds(3));
        lastTick = tick_.load();
        chunks = 0;
      }
      return !stop.stop_requested();
    });
  } catch (const std::exception& failure) {
    LogHelper::Warning(std::string("HttpDownloadFile error---") + failure.what());
    ok = false;
  }
  downloaded_.store(0);
  return ok;
}

}  // namespace club
