#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace club {

// One spare list per item type, so that hot paths can reuse an allocation. Main thread only.
template <class T>
class ListCache {
 public:
  // The spare list as it was put back (callers clear it first), or a new empty list.
  static std::vector<T> Get() {
    std::optional<std::vector<T>>& slot = Slot();
    if (!slot) return {};
    std::vector<T> list = std::move(*slot);
    slot.reset();
    return list;
  }
  // Keeps the list when the slot is empty; otherwise drops it.
  static void Put(std::vector<T> list) {
    std::optional<std::vector<T>>& slot = Slot();
    if (!slot) slot = std::move(list);
  }

 private:
  static std::optional<std::vector<T>>& Slot() {
    static std::optional<std::vector<T>> slot;
    return slot;
  }
};

}  // namespace club
