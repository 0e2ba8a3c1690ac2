/*
 * Performs requests on a set of worker threads that poll one queue. Send puts a task in Shared, a
 * worker takes it in WorkerLoop, DoRequest makes the blocking call, and the response goes back
 * through the task's channel. Workers hold Shared and the task's objects by shared_ptr and do not
 * touch the manager, so Close can return while a transfer still runs. The queue is guarded by
 * queueMutex; the pointer shared_ is not, so Open, Send and Close belong on one thread.
 */
#include "net/http/ThreadedHttpManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstring>
#include <exception>
#include <string_view>
#include <thread>

#include "platform/engine/Console.h"
#include "platform/engine/web/BlockingHttp.h"
#include "platform/engine/web/HttpSession.h"

namespace club {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Headers that may not be set by name; DoRequest skips them with a warning. Case is ignored, so
// "user-agent" is found as "User-Agent".
bool IsRestrictedHeader(std::string_view name) {
  // The 13 is the number of names: a larger one would leave empty entries, which match an empty
  // header name.
  static constexpr std::array<std::string_view, 13> kRestricted = {"Accept",
                                                                   "Connection",
                                                                   "Content-Length",
                                                                   "Content-Type",
                                                                   "Date",
                                                                   "Expect",
                                                                   "Host",
                                                                   "If-Modified-Since",
                                                                   "Range",
                                                                   "Referer",
                                                                   "Transfer-Encoding",
                                                                   "User-Agent",
                                                                   "Proxy-Connection"};
  return std::any_of(kRestricted.begin(), kRestricted.end(), [name](std::string_view r) {
    // The sizes are compared first because this form of std::equal reads as many characters from
    // name as r has.
    return r.size() == name.size() && std::equal(r.begin(), r.end(), name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  });
}

// The status names of the log line "http status code:".
std::string StatusName(long status) {
  // Serves the log alone, for statuses from 400 up; one that is not listed, such as 429, is
  // written as its number.
  switch (status) {
    case 400:
      return "BadRequest";
    case 401:
      return "Unauthorized";
    case 402:
      return "PaymentRequired";
    case 403:
      return "Forbidden";
    case 404:
      return "NotFound";
    case 405:
      return "MethodNotAllowed";
    case 406:
      return "NotAcceptable";
    case 407:
      return "ProxyAuthenticationRequired";
    case 408:
      return "RequestTimeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "LengthRequired";
    case 412:
      return "PreconditionFailed";
    case 413:
      return "RequestEntityTooLarge";
    case 414:
      return "RequestUriTooLong";
    case 415:
      return "UnsupportedMediaType";
    case 416:
      return "RequestedRangeNotSatisfiable";
    case 417:
      return "ExpectationFailed";
    case 426:
      return "UpgradeRequired";
    case 500:
      return "InternalServerError";
    case 501:
      return "NotImplemented";
    case 502:
      return "BadGateway";
    case 503:
      return "ServiceUnavailable";
    case 504:
      return "GatewayTimeout";
    case 505:
      return "HttpVersionNotSupported";
    default:
      return std::to_string(status);
  }
}

// The answer body in a buffer that starts at the read size and grows by it.
class GrowingBuffer {
 public:
  // The step must be above 0, or the loop in Append would make no progress.
  explicit GrowingBuffer(std::size_t step) : step_(step), buffer_(step) {}
  void Append(std::span<const std::uint8_t> chunk) {
    // With a step of 4, a chunk of 10 is copied as 4, 4 and 2, while the buffer grows to 8 and
    // then 12.
    while (!chunk.empty()) {
      const std::size_t n = std::min(chunk.size(), buffer_.size() - total_);
      std::memcpy(buffer_.data() + total_, chunk.data(), n);
      total_ += n;
      chunk = chunk.subspan(n);
      // Growing as soon as it is full keeps total_ below the size, so the next round has room for
      // at least one byte.
      if (total_ == buffer_.size()) buffer_.resize(total_ + step_);
    }
  }
  // Cuts the unused tail and moves the bytes out, so it is called once, after the last Append.
  std::vector<std::uint8_t> Take() {
    buffer_.resize(total_);
    buffer_.shrink_to_fit();
    return std::move(buffer_);
  }

 private:
  std::size_t step_;
  std::vector<std::uint8_t> buffer_;
  std::size_t total_ = 0;
};

}  // namespace

ThreadedHttpManager::ThreadedHttpManager() : ThreadedHttpManager(MinThreads, MinReadBufferSize) {}

ThreadedHttpManager::ThreadedHttpManager(std::int32_t threads, std::int32_t bufferSize)
    : threadCount_(std::clamp(threads, MinThreads, MaxThreads)),
      readBufferSize_(std::clamp(bufferSize, MinReadBufferSize, MaxReadBufferSize)),
      session_(std::make_shared<engine::HttpSession>()) {}

ThreadedHttpManager::~ThreadedHttpManager() {
  Close();
  channels_.DetachAll();
}

// Also false for a queue that Send made before Open.
bool ThreadedHttpManager::IsRunning() const {
  return shared_ && shared_->running.load();
}

// Counts waiting requests; one that a worker has taken is no longer included.
std::size_t ThreadedHttpManager::QueuedRequestCount() const {
  if (!shared_) return 0;
  const std::lock_guard lock(shared_->queueMutex);
  return shared_->queue.size();
}

void ThreadedHttpManager::Send(const std::shared_ptr<HttpChannel>& channel,
                               const std::shared_ptr<HttpRequest>& request) {
  if (!shared_) {
    // Not open: the request waits in a queue that the next Open hands to its workers.
    shared_ = std::make_shared<Shared>();
    shared_->readBufferSize = readBufferSize_;
    shared_->session = session_;
  }
  const std::lock_guard lock(shared_->queueMutex);
  shared_->queue.push_back(HttpTask{channel, request, nullptr});
}

void ThreadedHttpManager::Open() {
  if (!shared_) {
    shared_ = std::make_shared<Shared>();
    shared_->readBufferSize = readBufferSize_;
    shared_->session = session_;
  }
  // Set before the workers start, since WorkerLoop returns at once when it finds this false.
  shared_->running.store(true);
  for (std::int32_t i = 0; i < threadCount_; ++i) {
    // The lambda copies the shared_ptr and does not capture this, so a worker that outlives the
    // manager still has its queue, flag and session.
    workers_.emplace_back("http worker " + std::to_string(workers_.size()),
                          [shared = shared_](std::stop_token stop) { WorkerLoop(shared, stop); });
  }
  CreateDefaultChannel();
}

void ThreadedHttpManager::Close() {
  if (shared_) {
    shared_->running.store(false);
    // Declared outside the lock's block, so the dropped tasks are destroyed after the mutex is
    // free. They get no response.
    std::deque<HttpTask> dropped;
    {
      const std::lock_guard lock(shared_->queueMutex);
      dropped.swap(shared_->queue);
    }
  }
  channels_.ClearAll();
  // No waiting here: a worker still performing its request goes to the reaper, which joins it
  // once it has ended. The next opening gets a queue of its own.
  for (auto& worker : workers_) {
    // WorkerLoop looks at the stop token between requests; DoRequest does not get it, so a running
    // transfer is not cut short by it.
    worker.RequestStop();
    worker.Release();
  }
  workers_.clear();
  // Ends the manager's hold only; a busy worker keeps the old Shared alive through its own copy.
  shared_.reset();
}

void ThreadedHttpManager::CreateDefaultChannel() {
  SetDefaultChannel(std::make_shared<HttpChannel>());
}

// Each worker polls the queue, so Send needs no wake-up signal. Requests overlap between workers,
// so responses can arrive in another order than the requests were sent.
void ThreadedHttpManager::WorkerLoop(const std::shared_ptr<Shared>& shared, const std::stop_token& stop) {
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  while (shared->running.load() && !stop.stop_requested()) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    // Rounds start about 10 ms apart or more: after a request of 4 ms the worker sleeps 6, after
    // one of 25 ms the wait is -15 and it goes on at once.
    if (const auto wait = 10 - elapsed; wait >= 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    t0 = Clock::now();
    // Close may have come during the sleep, so the flags are read again before a task is taken.
    if (!shared->running.load() || stop.stop_requested()) break;
    HttpTask task;
    {
      const std::lock_guard lock(shared->queueMutex);
      // Leaving this block frees the mutex, so a worker neither sleeps nor performs a request
      // while holding it.
      if (shared->queue.empty()) continue;
      task = std::move(shared->queue.front());
      shared->queue.pop_front();
    }
    // Whatever happens with one request, the worker goes on with the next.
    try {
      // DoRequest handles the failures of the transfer itself; what the catch below sees comes
      // from BuildResponse or OnResponse.
      auto response = DoRequest(*shared, *task.channel, *task.request);
      task.channel->OnResponse(task.request, response);
    } catch (const std::exception& error) {
      engine::Console::LogError(std::string("http worker: ") + error.what());
    }
  }
}

// Sorts the outcome into a code: 200 gives ERR_NO with the body, 204 gives ERR_HTTP with the body,
// 404 gives ERR_HTTP without it, and a refused connection gives ERR_NETWORK with status 0 and no
// body.
std::shared_ptr<HttpResponse> ThreadedHttpManager::DoRequest(const Shared& shared, const HttpChannel& channel,
                                                             const HttpRequest& request) {
  HttpErrorCode code = HttpErrorCode::ERR_NO;
  std::int32_t status = 0;
  engine::HttpHeaders headers;
  std::optional<HttpResponse::Bytes> data;
  try {
    engine::BlockingHttpRequest call;
    call.url = request.GetUrl();
    call.method = Upper(request.Method());
    call.timeoutMs = request.Timeout();
    // A plain pointer is enough, as the worker's Shared owns the session for the whole call.
    call.session = shared.session.get();
    call.keepAlive = true;
    call.gzip = request.Gzip();
    for (const auto& [name, value] : request.Headers()) {
      if (IsRestrictedHeader(name)) {
        engine::Console::LogWarning("restricted header can not be set:" + name);
        continue;
      }
      call.headers.emplace_back(name, value);
    }
    // An empty body counts as none, and the content type is then left out too.
    if (auto body = request.GetBody(); body && !body->empty()) {
      call.hasBody = true;
      call.body = std::move(*body);
      call.contentType = request.ContentType();
    }
    // Held by shared_ptr because a std::function copies its captures along with itself; the
    // callback and Take must see the same buffer.
    auto buffer = std::make_shared<GrowingBuffer>(static_cast<std::size_t>(shared.readBufferSize));
    call.onBody = [buffer](std::span<const std::uint8_t> chunk) {
      buffer->Append(chunk);
      return true;
    };
    engine::BlockingHttpResult result = engine::BlockingHttp::Perform(call);
    headers = std::move(result.headers);
    if (result.Answered() && result.status >= 400) {
      // The client reports an error status as a protocol failure, without the body.
      engine::Console::LogError("Http Exception! status:ProtocolError,msg:" + result.statusLine);
      engine::Console::LogError("http status code:" + StatusName(result.status));
      code = HttpErrorCode::ERR_HTTP;
      status = static_cast<std::int32_t>(result.status);
    } else if (result.Answered()) {
      status = static_cast<std::int32_t>(result.status);
      code = status == 200 ? HttpErrorCode::ERR_NO : HttpErrorCode::ERR_HTTP;
      data = buffer->Take();
    } else if (result.failure == engine::HttpFailure::TooLarge) {
      // The answer was begun but not accepted, so this is not a network error; bytes already
      // collected are not delivered.
      engine::Console::LogError("http answer too large: " + result.errorText);
      code = HttpErrorCode::ERR_SYSTEM;
    } else {
      engine::Console::LogError(std::string("Http Exception! status:") +
                                engine::HttpFailureName(result.failure) + ",msg:" + result.errorText);
      code = HttpErrorCode::ERR_NETWORK;
    }
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("http request failed: ") + error.what());
    // Status and body may have been set before the exception; they are taken back so that the
    // response shows a plain failure.
    code = HttpErrorCode::ERR_SYSTEM;
    status = 0;
    data.reset();
  }
  // Runs on the worker, so several workers can be in BuildResponse of one channel at the same
  // time.
  return channel.BuildResponse(code, status, headers, std::move(data));
}

}  // namespace club
