#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace club {

// The record offset of every number key that occurs exactly once in its sheet, in an open-addressed
// table: a lookup costs one hash and usually one cache line, where a search of the sorted keys
// costs a miss per halving on a large sheet. Keys that repeat are left to the sorted search.
class UniqueKeyTable {
 public:
  void Build(std::span<const std::uint32_t> keys, std::span<const std::int32_t> offsets);

  // The offset of `key` when the sheet holds it exactly once.
  bool Find(std::uint32_t key, std::int32_t& offset) const {
    // The free-slot marker is no key of the sheet (and would match every free slot). A table of no
    // keys is one free slot.
    if (key == emptyKey_) return false;
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.key == key) [[likely]] {
        offset = slot.offset;
        return true;
      }
      if (slot.key == emptyKey_) return false;
    }
  }
  // Some key of the sheet occurs more than once (and is not in the table).
  bool HasRepeatedKeys() const { return repeated_; }

 private:
  struct Slot {
    std::uint32_t key;
    std::int32_t offset;
  };

  std::size_t SlotOf(std::uint32_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }
  // Places `key`; false when it is there already.
  bool Insert(std::uint32_t key, std::int32_t offset);

  std::vector<Slot> slots_ = {Slot{0, 0}};
  std::size_t mask_ = 0;
  unsigned shift_ = 63;
  // A value no key of the sheet has, marking free slots.
  std::uint32_t emptyKey_ = 0;
  bool repeated_ = false;
};

}  // namespace club
