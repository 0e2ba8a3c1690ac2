#include "update/ChunkedHttpDownloader.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "core/log/LogHelper.h"
#include "platform/engine/web/BlockingHttp.h"
#include "update/HttpFileDownloader.h"

namespace club {
namespace {

std::optional<std::uint64_t> ContentLength(const engine::HttpHeaders& headers) {
  const auto it = headers.find("Content-Length");
  std::uint64_t length = 0;
  if (it == headers.end() ||
      std::from_chars(it->second.data(), it->second.data() + it->second.size(), length).ec != std::errc())
    return std::nullopt;
  return length;
}

}  // namespace

bool ChunkedHttpDownloader::HttpDownloadFile(const std::string& url, const std::filesystem::path& localPath,
                                             std::uint64_t expectedSize, bool& retry, bool pacing,
                                             bool resume, std::stop_token stop) {
  retry = true;
  downloaded_.store(0);
  std::error_code error;
  // What a resume starts from; without resume (or without a file) the probe's own body is the data.
  std::uintmax_t local = resume ? std::filesystem::file_size(localPath, error) : 0;
  if (error) local = 0;

  int chunks = 0;
  std::uint64_t lastTick = tick_.load();
  const auto onChunk = [&](std::uint64_t onDisk) {
    downloaded_.store(onDisk, std::memory_order_release);
    if (pacing && ++chunks >= ChunksPerTick) {
      while (tick_.load() == lastTick && !stop.stop_requested())
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
      lastTick = tick_.load();
      chunks = 0;
    }
    return !stop.stop_requested();
  };

  long status = 0;
  std::optional<std::uint64_t> length;
  std::ofstream out;
  bool streaming = false;
  bool writeFailed = false;
  std::uint64_t written = 0;
  engine::BlockingHttpRequest probe;
  probe.url = url;
  probe.timeoutMs = 0;  // the body may take long; the two time-outs below bound the waits
  probe.connectTimeoutMs = timeoutMs_;
  probe.stallTimeoutMs = timeoutMs_;
  probe.stop = stop;
  probe.onHeaders = [&](long answered, const engine::HttpHeaders& headers) {
    status = answered;
    length = ContentLength(headers);
    streaming = status == 200 && length && *length == expectedSize && local < 1;
    if (!streaming) return;
    if (localPath.has_parent_path()) std::filesystem::create_directories(localPath.parent_path(), error);
    out.open(localPath, std::ios::binary | std::ios::trunc);
    writeFailed = !out;
  };
  probe.onBody = [&](std::span<const std::uint8_t> chunk) {
    // Only the body of a fresh fetch is wanted; a resume asks for its range separately.
    if (!streaming || writeFailed || chunk.size() > *length - written) return false;
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    if (!out) {
      writeFailed = true;
      return false;
    }
    written += chunk.size();
    return onChunk(written);
  };
  const engine::BlockingHttpResult answer = engine::BlockingHttp::Perform(probe);
  if (status == 0) {
    // No response at all (nobody there, nobody answering in time, or a server that closes the
    // connection without an answer): asking again does not help.
    if (answer.failure == engine::HttpFailure::ConnectFailure ||
        answer.failure == engine::HttpFailure::NameResolutionFailure ||
        answer.failure == engine::HttpFailure::Timeout ||
        answer.failure == engine::HttpFailure::ReceiveFailure)
      retry = false;
    return false;
  }
  // A file that is missing or unchanged, a refused login and a server error do not get better by
  // asking again.
  if (status == 304 || status == 401 || status == 404 || status == 500) {
    retry = false;
    return false;
  }
  if (status != 200 || !length || *length != expectedSize) return false;
  const std::uint64_t total = *length;

  if (streaming) {
    out.close();
    downloaded_.store(0);
    if (writeFailed || out.fail()) {
      LogHelper::Warning("HttpDownloadFile error---write " + localPath.string());
      return false;
    }
    return answer.Answered() && written == total;
  }
  if (local == total) {
    retry = false;
    return true;
  }
  if (local > total) {
    // Not this file: it starts again from nothing on the next attempt.
    LogHelper::Warning("HttpDownloadFile error---local file longer than the remote one, starting it again: " +
                       localPath.string());
    std::filesystem::remove(localPath, error);
    return false;
  }
  bool ok = false;
  try {
    ok = HttpFileDownloader::FetchResumable(url, localPath, total, stop, onChunk);
  } catch (const std::exception& failure) {
    LogHelper::Warning(std::string("HttpDownloadFile error---") + failure.what());
    ok = false;
  }
  downloaded_.store(0);
  return ok;
}

}  // namespace club
