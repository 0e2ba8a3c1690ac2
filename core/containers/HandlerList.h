#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace club {

// The handlers of one multicast event field (callbacks that compare by identity). Handlers are
// added at the end and removed by equality, the last equal one first, as a multicast delegate's
// removal does. A call walks the handlers as they were when it began: a handler added or removed
// during a call takes part from the next call on. An exception from a handler ends the call and
// travels to the caller (the engine's guard around the event). Main thread only.
template <class Handler>
class HandlerList {
 public:
  // An empty handler adds nothing.
  void Add(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
  }
  // Nothing when absent.
  void Remove(const Handler& handler) {
    auto found = std::find(handlers_.rbegin(), handlers_.rend(), handler);
    if (found != handlers_.rend()) handlers_.erase(std::next(found).base());
  }
  void Clear() { handlers_.clear(); }
  bool IsEmpty() const noexcept { return handlers_.empty(); }
  int Count() const noexcept { return static_cast<int>(handlers_.size()); }
  bool Contains(const Handler& handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
  }

  // The handlers in the order they were added.
  const std::vector<Handler>& Handlers() const noexcept { return handlers_; }

  template <class... Args>
  void Invoke(const Args&... args) const {
    if (handlers_.empty()) return;
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& handler : snapshot) handler(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace club
