#include "platform/engine/MainThread.h"

#include <atomic>
#include <thread>

namespace engine {
namespace {

std::atomic<std::thread::id>& MainThreadId() {
  static std::atomic<std::thread::id> id{std::this_thread::get_id()};
  return id;
}

// Touch the id during static initialisation so that the loading thread is the default.
[[maybe_unused]] const bool kMainThreadSeen = (MainThreadId(), true);

}  // namespace

void SetMainThread() { MainThreadId().store(std::this_thread::get_id()); }

bool IsMainThread() { return MainThreadId().load() == std::this_thread::get_id(); }

}  // namespace engine
