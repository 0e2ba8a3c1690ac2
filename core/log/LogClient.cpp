/*
 * Uploads log records to a server from background threads and keeps the unsent ones in a cache
 * file between runs. Log puts a record on a bounded queue; workers take records from the front,
 * post them, and put failed ones back at the end. A cache thread first loads the old file, then
 * rewrites it at intervals from the queue. A behaviour on a game object copies the network state
 * into a flag that the workers read. Queue, flags and settings live in a State shared by the
 * client and its threads, so a thread that outlasts the client still has valid data.
 */
#include "core/log/LogClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/log/LogHelper.h"
#include "core/log/LogUploadRecord.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/web/BlockingHttp.h"

namespace club {

namespace {

// Lines about the client itself go to the file log alone: through `Log` they would come back here
// as records.
void FileLog(std::int32_t level, const std::string& text) {
  if (const auto shared = LogManager::LiveShared()) shared->WriteLine(level, text);
}

bool Reachable() {
  return engine::Application::GetInternetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace

// ---- the behaviour ----

void LogClientBehaviour::SetTarget(std::shared_ptr<std::atomic<bool>> reachable) {
  reachable_ = std::move(reachable);
  // Copied at once, so the workers need not wait for the first Update.
  Copy();
}

void LogClientBehaviour::Update() {
  Copy();
}

void LogClientBehaviour::Copy() {
  if (reachable_) reachable_->store(Reachable());
}

// ---- the shared part ----

struct LogClient::State {
  // The settings and the path are set in the constructor, before a thread exists, and only read
  // afterwards, so they need no lock.
  Settings settings;
  std::filesystem::path cachePath;
  std::atomic<bool> running{false};
  std::atomic<std::size_t> sent{0};
  std::shared_ptr<std::atomic<bool>> reachable = std::make_shared<std::atomic<bool>>(false);

  // Guards the queue, the url and the identity strings. WriteCache takes it while holding
  // cacheMutex; taking the two in the opposite order elsewhere could deadlock.
  mutable std::mutex mutex;
  // The _any variant is the one whose waits accept a stop token.
  std::condition_variable_any wake;
  std::deque<std::string> queue;
  std::string url;
  std::string appId;
  std::string deviceName;
  std::string deviceId;

  // Serialises the cache file's writers; set once Stop has written the last copy.
  std::mutex cacheMutex;
  bool cacheClosed = false;

  // Waits the time unless a stop is requested meanwhile.
  void Sleep(const std::stop_token& stop, int milliseconds) {
    std::unique_lock lock(mutex);
    // The predicate stays false, so a spurious wake-up does not end the wait early. The mutex is
    // released while waiting.
    wake.wait_for(lock, stop, std::chrono::milliseconds(milliseconds), [] { return false; });
  }

  // Takes the record out under the lock, so two workers cannot post the same queue entry.
  std::optional<std::string> PopFront() {
    const std::lock_guard lock(mutex);
    if (queue.empty()) return std::nullopt;
    std::string record = std::move(queue.front());
    queue.pop_front();
    return record;
  }

  void PushBack(std::string record) {
    const std::lock_guard lock(mutex);
    queue.push_back(std::move(record));
  }

  // Empty when the server took the record; otherwise why not.
  std::optional<std::string> Post(const std::string& record, const std::stop_token& stop) const;
  void LoadCache();
  void WriteCache(bool last);
};

std::optional<std::string> LogClient::State::Post(const std::string& record,
                                                  const std::stop_token& stop) const {
  engine::BlockingHttpRequest request;
  {
    // Held only for the copy: Log and the other workers must not wait for a whole request.
    const std::lock_guard lock(mutex);
    request.url = url;
  }
  request.method = "POST";
  request.hasBody = true;
  const std::string body = LogUploadRecord::FormBody(record);
  request.body.assign(body.begin(), body.end());
  request.contentType = LogUploadRecord::ContentType;
  request.timeoutMs = settings.timeoutMs;
  request.stop = stop;

  // The reply goes into a buffer that grows by 1024 bytes up to its limit, never further.
  std::string reply;
  std::size_t bufferLength = 1024;
  std::optional<std::string> overflow;
  request.onBody = [&](std::span<const std::uint8_t> chunk) {
    // Checked before the chunk is appended, so the reply never outgrows the bound. With 1500 bytes
    // received the length goes from 1024 to 2048, if the limit allows it.
    const std::size_t received = reply.size() + chunk.size();
    while (received > bufferLength && bufferLength < ReplyBufferLimit) bufferLength += 1024;
    if (received > bufferLength) {
      overflow = fmt::format("read data more than buffer size:{},{}", received, bufferLength);
      return false;
    }
    reply.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return true;
  };

  const engine::BlockingHttpResult result = engine::BlockingHttp::Perform(request);
  // Tested before the result, so the size message is the one reported, whatever the request makes
  // of the refused chunk.
  if (overflow) return overflow;
  if (!result.Answered()) {
    return std::string(engine::HttpFailureName(result.failure)) + " " + result.errorText;
  }
  if (result.status != 200) return "status " + std::to_string(result.status);
  // Parses without exceptions: malformed text gives a discarded value, which the object test then
  // refuses.
  const nlohmann::json answer = nlohmann::json::parse(reply, nullptr, false);
  if (!answer.is_object()) return "the reply is no JSON object";
  const auto code = answer.find("code");
  // The type is tested before get, which would throw on a value that is no number. {"code":200} is
  // accepted, {"code":"200"} is not.
  if (code == answer.end() || !code->is_number_integer() || code->get<std::int64_t>() != 200) {
    return "the reply's code is not 200";
  }
  return std::nullopt;
}

// Collects the lines without the queue's lock, so logging goes on during the read, and then
// appends them behind whatever was logged meanwhile. A missing file leaves the queue as it is.
void LogClient::State::LoadCache() {
  if (!engine::RegularFile::Check(cachePath)) return;
  std::ifstream in(cachePath, std::ios::binary);
  if (!in) return;
  const auto limit = static_cast<std::size_t>(settings.cacheLineLimit);
  std::vector<std::string> lines;
  std::size_t tooLong = 0;
  std::size_t broken = 0;
  std::string line;
  bool overlong = false;
  // Closes the current line: it is counted as too long, kept if it is valid JSON, or counted as
  // broken. Blank lines are passed over without being counted.
  const auto finish = [&] {
    if (overlong) {
      ++tooLong;
    } else {
      const auto begin = line.find_first_not_of(" \t\r\n");
      if (begin != std::string::npos) {
        const auto end = line.find_last_not_of(" \t\r\n");
        std::string trimmed = line.substr(begin, end - begin + 1);
        if (nlohmann::json::accept(trimmed)) {
          lines.push_back(std::move(trimmed));
        } else {
          ++broken;
        }
      }
    }
    line.clear();
    overlong = false;
  };
  // Read piece by piece: a line longer than the bound is skipped, never held whole.
  for (std::istreambuf_iterator<char> it(in), end; it != end && lines.size() < limit; ++it) {
    if (*it == '\n') {
      finish();
    } else if (!overlong) {
      // A line of exactly CacheLineMaxBytes is still kept; one byte more discards it, and the rest
      // is ignored up to the next newline.
      if (line.size() >= CacheLineMaxBytes) {
        overlong = true;
        line.clear();
      } else {
        line += *it;
      }
    }
  }
  // The last line may lack a newline. After a file that ends in one, the empty rest adds nothing.
  if (lines.size() < limit) finish();
  if (tooLong > 0 || broken > 0) {
    FileLog(LogManager::PLOG_LEVEL_WARNING,
            fmt::format("LogClient cache {}: skipped {} over-long and {} broken lines", cachePath.string(),
                        tooLong, broken));
  }
  const std::lock_guard lock(mutex);
  for (auto& record : lines) queue.push_back(std::move(record));
}

// Copies the text under the queue's lock and writes the file after releasing it, so a slow disk
// does not hold up Log.
void LogClient::State::WriteCache(bool last) {
  const std::lock_guard cacheLock(cacheMutex);
  if (cacheClosed) return;
  // Set while cacheMutex is held: a cache thread that outlasted its stop finds the flag and cannot
  // replace the final copy.
  if (last) cacheClosed = true;
  std::string text;
  {
    const std::lock_guard lock(mutex);
    // Also keeps the reverse walk inside the queue. With five records and a limit of 3, the fifth,
    // fourth and third are written.
    const auto count = std::min(queue.size(), static_cast<std::size_t>(settings.cacheLineLimit));
    // The newest first.
    for (auto it = queue.rbegin(); it != queue.rbegin() + static_cast<std::ptrdiff_t>(count); ++it) {
      text.append(*it).append("\n");
    }
  }
  try {
    if (text.empty()) {
      // With nothing left to send the old file must go, or the next start would load and post its
      // records again.
      std::error_code ignored;
      std::filesystem::remove(cachePath, ignored);
    } else {
      engine::AtomicFileWriter::Write(cachePath, text);
    }
  } catch (const std::exception& error) {
    FileLog(LogManager::PLOG_LEVEL_EXCEPTION,
            std::string("LogClient cannot write its cache: ") + error.what());
  }
}

// ---- the client ----

LogClient::Settings LogClient::Clamp(int workers, int timeoutMs, int intervalMs, int flushIntervalMs,
                                     int cacheLineLimit, int queueLimit) {
  // The values follow the order of the Settings fields. Workers of 0 become 1 and a timeout of
  // 20000 becomes 8000; a cacheLineLimit of 0 stays and turns the cache off.
  return {std::clamp(workers, 1, 4),
          std::clamp(timeoutMs, 1000, 8000),
          std::clamp(intervalMs, 10, 1000),
          std::clamp(flushIntervalMs, 1000, 60000),
          std::clamp(cacheLineLimit, 0, 10000),
          std::clamp(queueLimit, 0, 10000)};
}

std::filesystem::path LogClient::CachePath() {
  return engine::Application::GetPersistentDataPath() / "logclient" / "cache.log";
}

LogClient::LogClient(int workers, int timeoutMs, int intervalMs, int flushIntervalMs, int cacheLineLimit,
                     int queueLimit)
    : settings_(Clamp(workers, timeoutMs, intervalMs, flushIntervalMs, cacheLineLimit, queueLimit)),
      state_(std::make_shared<State>()) {
  state_->settings = settings_;
  state_->cachePath = CachePath();
  std::error_code error;
  std::filesystem::create_directories(state_->cachePath.parent_path(), error);
  // A missing folder is only logged: uploading works without the cache.
  if (error) {
    FileLog(LogManager::PLOG_LEVEL_EXCEPTION,
            "LogClient cannot create " + state_->cachePath.parent_path().string() + ": " + error.message());
  }
  engine::GameObject* object = engine::GameObject::Create("LogClient");
  // The object must survive scene changes, or the reachability flag would keep its last value.
  engine::DontDestroyOnLoad(object);
  LogClientBehaviour* behaviour = object->AddComponent<LogClientBehaviour>();
  behaviour->SetTarget(state_->reachable);
  behaviour_ = behaviour;
}

// Ends only the threads. Writing the final cache and destroying the game object is the work of
// Stop, which has to be called before for these.
LogClient::~LogClient() {
  state_->running.store(false);
  StopThreads();
}

void LogClient::Init(const std::string& serverUrl, const std::string& appId,
                     const NoBackupCallback& noBackup) {
  if (serverUrl.empty()) FileLog(LogManager::PLOG_LEVEL_EXCEPTION, "serverUrl must be valid");
  if (appId.empty()) FileLog(LogManager::PLOG_LEVEL_EXCEPTION, "appid must be valid");
  serverUrl_ = LogUploadRecord::TrimUrl(serverUrl);
  {
    const std::lock_guard lock(state_->mutex);
    state_->url = serverUrl_;
    state_->appId = appId;
  }
  LogUploadRecord::MarkNoBackup(state_->cachePath.parent_path(), noBackup);
  // Without a server or an id there is nothing to post to: the client stays stopped.
  if (serverUrl_.empty() || appId.empty() || !threads_.empty()) return;

  // Set before the threads start, since their loops end as soon as they read false.
  state_->running.store(true);
  for (int i = 0; i < settings_.workers; ++i) {
    threads_.emplace_back("LogClient worker",
                          [state = state_](std::stop_token stop) { WorkerBody(state, std::move(stop)); });
  }
  if (settings_.cacheLineLimit > 0) {
    threads_.emplace_back("LogClient cache",
                          [state = state_](std::stop_token stop) { CacheBody(state, std::move(stop)); });
  }
}

void LogClient::SetDeviceInfo(std::string deviceName, std::string deviceUniqueId) {
  const std::lock_guard lock(state_->mutex);
  state_->deviceName = std::move(deviceName);
  state_->deviceId = std::move(deviceUniqueId);
}

void LogClient::Log(const std::string& type, const std::vector<std::pair<std::string, std::string>>& pairs) {
  if (type.empty() || pairs.empty() || !state_->running.load()) return;
  std::string appId, deviceName, deviceId;
  {
    // The identity is copied so that the record can be built without the lock.
    const std::lock_guard lock(state_->mutex);
    appId = state_->appId;
    deviceName = state_->deviceName;
    deviceId = state_->deviceId;
  }
  std::string record = LogUploadRecord::Make(appId, deviceName, deviceId, type, pairs);
  const std::lock_guard lock(state_->mutex);
  // A full queue gives up its oldest records: with a limit of 3 and three queued, one is dropped
  // and three remain. A limit of 0 still leaves the new record, as the trimming comes before the
  // push.
  const auto limit = static_cast<std::size_t>(settings_.queueLimit);
  while (!state_->queue.empty() && state_->queue.size() >= limit) state_->queue.pop_front();
  state_->queue.push_back(std::move(record));
}

// The threads end before the cache is written, so that a worker whose post failed can first put
// its record back. A second call finds running already false and skips the write.
void LogClient::Stop() {
  const bool wasRunning = state_->running.exchange(false);
  StopThreads();
  if (wasRunning && settings_.cacheLineLimit > 0) state_->WriteCache(true);
  if (LogClientBehaviour* behaviour = behaviour_.Get()) engine::Destroy(behaviour->GetGameObject());
  behaviour_.Reset();
}

void LogClient::StopThreads() {
  // All threads are told to stop before the first wait, so they wind down side by side.
  for (WorkerThread& thread : threads_) thread.RequestStop();
  // One deadline for all: with a timeout of 3000 ms, if the first thread takes 2000, the second
  // has 1000 left. Once it has passed, the wait is 0, never negative.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.timeoutMs);
  for (WorkerThread& thread : threads_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    thread.WaitFinished(std::max(left, std::chrono::milliseconds(0)));
  }
  // Finished threads are joined here; one still inside a request goes to the reaper.
  for (WorkerThread& thread : threads_) thread.Release();
  threads_.clear();
}

bool LogClient::IsRunning() const {
  return state_->running.load();
}

std::size_t LogClient::GetSentCount() const {
  return state_->sent.load();
}

std::vector<std::string> LogClient::QueuedRecords() const {
  const std::lock_guard lock(state_->mutex);
  return {state_->queue.begin(), state_->queue.end()};
}

engine::GameObject* LogClient::GetGameObject() const {
  // The behaviour is null after Stop, so callers must expect a null object.
  LogClientBehaviour* behaviour = behaviour_.Get();
  return behaviour != nullptr ? behaviour->GetGameObject() : nullptr;
}

void LogClient::WorkerBody(std::shared_ptr<State> state, std::stop_token stop) {
  try {
    std::string lastFailure;
    while (state->running.load() && !stop.stop_requested()) {
      std::optional<std::string> record;
      // While the network is away the records stay queued, and none is spent on a post that would
      // fail.
      if (state->reachable->load()) record = state->PopFront();
      if (!record) {
        state->Sleep(stop, state->settings.intervalMs);
        continue;
      }
      const std::optional<std::string> failure = state->Post(*record, stop);
      if (!failure) {
        state->sent.fetch_add(1);
        lastFailure.clear();
        state->Sleep(stop, state->settings.intervalMs);
        continue;
      }
      // Goes to the end, so one record that the server keeps refusing does not block the others.
      state->PushBack(std::move(*record));
      // A server that stays down fails the same way every time: one line per change.
      if (*failure != lastFailure && !stop.stop_requested()) {
        FileLog(LogManager::PLOG_LEVEL_WARNING, "LogClient post failed: " + *failure);
      }
      lastFailure = *failure;
      // Waits the timeout, at least 1000 ms, where a success waits only the interval of at most
      // 1000 ms: a failing server is asked less often.
      state->Sleep(stop, state->settings.timeoutMs);
    }
  } catch (const std::exception& error) {
    FileLog(LogManager::PLOG_LEVEL_EXCEPTION, std::string("LogClient worker ended: ") + error.what());
  } catch (...) {
    FileLog(LogManager::PLOG_LEVEL_EXCEPTION, "LogClient worker ended by an unknown failure");
  }
}

void LogClient::CacheBody(std::shared_ptr<State> state, std::stop_token stop) {
  try {
    // Must come before the first write, which replaces the file and would lose the records of the
    // last run.
    state->LoadCache();
    while (state->running.load() && !stop.stop_requested()) {
      state->Sleep(stop, state->settings.flushIntervalMs);
      // Checked again after the sleep, which a stop cuts short: the last write belongs to Stop.
      if (!state->running.load() || stop.stop_requested()) break;
      state->WriteCache(false);
    }
  } catch (const std::exception& error) {
    FileLog(LogManager::PLOG_LEVEL_EXCEPTION, std::string("LogClient cache thread ended: ") + error.what());
  } catch (...) {
    FileLog(LogManager::PLOG_LEVEL_EXCEPTION, "LogClient cache thread ended by an unknown failure");
  }
}

}  // namespace club
