#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace club {

// Exact-match lookup over a sheet's keys as they lie in the file. Keys in ascending (ordinal) order
// are searched in place; otherwise a stably sorted permutation is kept, so every key is still found
// and equal keys come out in file order.
template <class Key>
class SheetKeyIndex {
 public:
  void Build(const std::vector<Key>& keys) {
    order_.clear();
    if (std::is_sorted(keys.begin(), keys.end())) return;
    order_.resize(keys.size());
    std::iota(order_.begin(), order_.end(), std::uint32_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  }

  bool InFileOrder() const { return order_.empty(); }

  // Calls `found(index)` for every entry equal to `key`, in file order; tells whether there was one.
  template <class Probe, class Found>
  bool ForEachMatch(const std::vector<Key>& keys, const Probe& key, Found&& found) const {
    std::size_t low = 0;
    std::size_t high = keys.size();
    // First entry not less than the key.
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (At(keys, middle) < key) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    bool any = false;
    for (std::size_t i = low; i < keys.size() && At(keys, i) == key; ++i) {
      found(Index(i));
      any = true;
    }
    return any;
  }

 private:
  std::size_t Index(std::size_t sortedPosition) const {
    return order_.empty() ? sortedPosition : order_[sortedPosition];
  }
  const Key& At(const std::vector<Key>& keys, std::size_t sortedPosition) const {
    return keys[Index(sortedPosition)];
  }

  std::vector<std::uint32_t> order_;
};

}  // namespace club
