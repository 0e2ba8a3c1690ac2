#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Guard.h"

namespace skeleton {

// Handlers of one event, removed by the id that Subscribe returned. A dispatch runs the handlers
// subscribed when it began, in subscription order; one removed during the dispatch no longer runs,
// one added during it waits for the next dispatch. A handler that throws is logged (engine guard)
// and the others still run.
template <class... Args>
class EventList {
 public:
  using Handler = std::function<void(Args...)>;

  int Subscribe(Handler handler) {
    if (!handler) return 0;
    const int id = ++lastId_;
    entries_.push_back({id, std::move(handler)});
    return id;
  }

  // False when no handler has that id (already removed, or never subscribed).
  bool Unsubscribe(int id) {
    for (Entry& entry : entries_) {
      if (entry.id == id && entry.handler) {
        entry.handler = nullptr;
        if (depth_ == 0) Purge();
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (Entry& entry : entries_) entry.handler = nullptr;
    if (depth_ == 0) entries_.clear();
  }

  std::size_t Count() const {
    std::size_t count = 0;
    for (const Entry& entry : entries_) count += entry.handler ? 1 : 0;
    return count;
  }

  void Invoke(Args... args) {
    const std::size_t count = entries_.size();
    ++depth_;
    struct Leave {
      EventList& list;
      ~Leave() {
        if (--list.depth_ == 0) list.Purge();
      }
    } leave{*this};
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      if (!entries_[i].handler) continue;
      Handler handler = entries_[i].handler;  // the handler may unsubscribe itself
      engine::Guarded(nullptr, [&] { handler(args...); });
    }
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };

  void Purge() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.handler; });
  }

  std::vector<Entry> entries_;
  int lastId_ = 0;
  int depth_ = 0;
};

}  // namespace skeleton
