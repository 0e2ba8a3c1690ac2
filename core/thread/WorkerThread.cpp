#include "core/thread/WorkerThread.h"

#include <exception>
#include <utility>

#include "core/log/LogHook.h"
#include "core/log/UnhandledExceptionHook.h"

namespace club {

namespace {

// An exception that ends the body is unhandled: the capture takes it when one is installed, the
// log hook otherwise.
void ReportUnhandled(const std::string& name, const std::string& message) {
  try {
    if (UnhandledExceptionHook::Raise(message, "thread " + name)) return;
  } catch (const std::exception&) {
    // The capture failed too: the thread's own line below still tells.
  }
  LogHook::Exception("thread " + name + " failed: " + message);
}

void RunBody(const std::string& name, const WorkerThread::Body& body, std::stop_token stop) {
  try {
    body(std::move(stop));
  } catch (const std::exception& error) {
    ReportUnhandled(name, error.what());
  } catch (...) {
    ReportUnhandled(name, "unknown exception");
  }
}

}  // namespace

WorkerThread::WorkerThread(std::string name, Body body) : finished_(std::make_shared<ThreadFinishedFlag>()) {
  // The thread holds its own reference to the flag: it may outlive this object (in the reaper).
  thread_ = std::jthread(
      [finished = finished_, name = std::move(name), body = std::move(body)](std::stop_token stop) mutable {
        RunBody(name, body, std::move(stop));
        // Whatever the body captured dies before the flag says so.
        body = nullptr;
        finished->Set();
      });
}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
  if (this != &other) {
    RequestStop();
    Release();
    finished_ = std::move(other.finished_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

WorkerThread::~WorkerThread() {
  RequestStop();
  Release();
}

void WorkerThread::RequestStop() {
  if (thread_.joinable()) {
    thread_.request_stop();
  }
}

bool WorkerThread::Finished() const {
  return !finished_ || finished_->IsSet();
}

bool WorkerThread::WaitFinished(std::chrono::milliseconds timeout) const {
  return !finished_ || finished_->WaitFor(timeout);
}

bool WorkerThread::Release() {
  if (!thread_.joinable()) {
    finished_.reset();
    return false;
  }
  bool joined = false;
  if (Finished()) {
    thread_.join();
    joined = true;
  } else {
    ThreadReaper::Instance().Adopt(std::move(thread_), finished_);
  }
  thread_ = std::jthread();
  finished_.reset();
  return joined;
}

}  // namespace club
