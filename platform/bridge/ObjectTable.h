#pragma once

#include <cstddef>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {
class Object;
}

namespace bridge {

struct ClassInfo;

// One host object seen from Lua. The proxy holds a strong reference (`keep`) so that a script may
// still read a plain field of a destroyed component; `keep` is empty for objects held without
// ownership (those that outlive the state by design).
struct ObjectSlot {
  std::shared_ptr<void> keep;
  void* ptr = nullptr;  // a pointer to cls->cppType
  const void* key = nullptr;
  engine::Object* engineObject = nullptr;
  ClassInfo* cls = nullptr;
  bool live = false;
  // The host type the object was pushed as, and the pointer of that type: an object of a type
  // without a table (pushed with a registered base or as System.Object) converts back to it.
  const std::type_info* hostType = nullptr;
  void* hostPtr = nullptr;
  // The userdata block of the slot's proxy (Lua never moves it; the slot is freed by its __gc).
  const void* proxy = nullptr;
};

// The host side of the object table: one slot per host object that has a proxy, found by the
// object's identity (its most-derived address). The Lua side (slot index -> proxy, weak) lives in
// the state's registry.
class ObjectTable {
 public:
  // The slot index of the object, or 0 when it has none.
  int Find(const void* key) const noexcept {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? 0 : it->second;
  }
  // Adds a slot (indices start at 1) and makes it the object's slot.
  int Add(ObjectSlot slot);
  // The live slot at index, or null.
  ObjectSlot* Get(int index) noexcept {
    if (index <= 0 || static_cast<std::size_t>(index) >= slots_.size()) return nullptr;
    ObjectSlot& slot = slots_[static_cast<std::size_t>(index)];
    return slot.live ? &slot : nullptr;
  }
  // Frees the slot of a collected proxy; the object is then no longer held by the scripts.
  void Free(int index);
  std::size_t GetLiveCount() const noexcept { return byKey_.size(); }
  void Clear();

 private:
  std::vector<ObjectSlot> slots_ = std::vector<ObjectSlot>(1);
  std::vector<int> free_;
  std::unordered_map<const void*, int> byKey_;
};

}  // namespace bridge
