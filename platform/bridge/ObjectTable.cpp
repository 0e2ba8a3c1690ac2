#include "platform/bridge/ObjectTable.h"

#include <utility>

namespace bridge {

int ObjectTable::Add(ObjectSlot slot) {
  slot.live = true;
  int index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
    slots_[static_cast<std::size_t>(index)] = std::move(slot);
  } else {
    index = static_cast<int>(slots_.size());
    slots_.push_back(std::move(slot));
  }
  byKey_[slots_[static_cast<std::size_t>(index)].key] = index;
  return index;
}

void ObjectTable::Free(int index) {
  ObjectSlot* slot = Get(index);
  if (slot == nullptr) return;
  auto it = byKey_.find(slot->key);
  // A newer proxy of the same object may own the key by now (the old one was being collected).
  if (it != byKey_.end() && it->second == index) byKey_.erase(it);
  // The host object may die here; its destructor must find the table consistent.
  std::shared_ptr<void> dying = std::move(slot->keep);
  *slot = ObjectSlot{};
  free_.push_back(index);
  dying.reset();
}

void ObjectTable::Clear() {
  std::vector<ObjectSlot> slots = std::move(slots_);
  slots_ = std::vector<ObjectSlot>(1);
  free_.clear();
  byKey_.clear();
  slots.clear();
}

}  // namespace bridge
