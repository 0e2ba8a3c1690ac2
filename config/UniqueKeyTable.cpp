#include "config/UniqueKeyTable.h"

#include <algorithm>

namespace club {

bool UniqueKeyTable::Insert(std::uint32_t key, std::int32_t offset) {
  for (std::size_t i = SlotOf(key);; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    if (slot.key == key) return false;
    if (slot.key == emptyKey_) {
      slot = {key, offset};
      return true;
    }
  }
}

void UniqueKeyTable::Build(std::span<const std::uint32_t> keys, std::span<const std::int32_t> offsets) {
  slots_.assign(1, Slot{0, 0});
  mask_ = 0;
  emptyKey_ = 0;
  repeated_ = false;
  if (keys.empty()) return;
  // Of the values 0..n one at least is no key: the first such marks free slots.
  std::vector<bool> taken(keys.size() + 1);
  for (const std::uint32_t key : keys) {
    if (key < taken.size()) taken[key] = true;
  }
  emptyKey_ = static_cast<std::uint32_t>(std::find(taken.begin(), taken.end(), false) - taken.begin());

  // At most two thirds full, so that a probe rarely leaves its first cache line.
  std::size_t capacity = 8;
  unsigned bits = 3;
  while (capacity < keys.size() + keys.size() / 2) {
    capacity *= 2;
    ++bits;
  }
  mask_ = capacity - 1;
  shift_ = 64 - bits;
  slots_.assign(capacity, Slot{emptyKey_, 0});
  std::vector<std::uint32_t> repeatedKeys;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!Insert(keys[i], offsets[i])) repeatedKeys.push_back(keys[i]);
  }
  if (repeatedKeys.empty()) return;

  // Rare: build again without the keys that repeat.
  repeated_ = true;
  std::sort(repeatedKeys.begin(), repeatedKeys.end());
  slots_.assign(capacity, Slot{emptyKey_, 0});
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!std::binary_search(repeatedKeys.begin(), repeatedKeys.end(), keys[i])) Insert(keys[i], offsets[i]);
  }
}

}  // namespace club
