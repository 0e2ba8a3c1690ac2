#pragma once

#include <functional>
#include <string_view>

namespace club {

// Where an exception that ends a worker thread's body goes: the handlers installed here (the log
// manager's capture) take it, and the thread's own log line is only the fallback when none is
// installed. Callable from any thread; a handler runs on the thread that failed.
class UnhandledExceptionHook {
 public:
  using Handler = std::function<void(std::string_view message, std::string_view trace)>;

  static int Add(Handler handler);
  // Once it returns, the handler runs no more (calls in flight on other threads are waited for).
  static void Remove(int id);
  // Hands the failure to every handler; false when there is none.
  static bool Raise(std::string_view message, std::string_view trace);
};

}  // namespace club
