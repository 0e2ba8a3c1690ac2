#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

// Helpers the recycling lists share: item names, object texts for their error lines, and the
// conversion of scroll arithmetic to indices.
namespace club::warp_list {

// The name an item object takes for an index: "0" in front below 10 ("03", "12"; a recycled
// item, index -1, becomes "0-1").
std::string PaddedIndexName(int index);

// The text form of an object in an error line: "name (Type)", empty for none.
std::string ObjectText(const engine::Object* object);

// A whole number as an index, held inside the int range (NaN gives 0), so that an extreme scroll
// position never overflows the conversion.
inline int ClampToIndex(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(whole);
}
inline int FloorToIndex(double value) {
  return ClampToIndex(std::floor(value));
}
inline int CeilToIndex(double value) {
  return ClampToIndex(std::ceil(value));
}

// The base of the item components: the data index (-1 while recycled) and the owning list,
// dropped when the item is destroyed. A copied item belongs to no list until one takes it.
template <class Owner>
class WarpListItem : public engine::MonoBehaviour {
 public:
  void SetOwner(Owner* owner) { owner_ = owner; }
  int GetIndex() const noexcept { return index_; }

 protected:
  WarpListItem() = default;
  WarpListItem(const WarpListItem& other) : engine::MonoBehaviour(other) {}
  void OnDestroy() override { owner_ = nullptr; }

  int index_ = -1;
  engine::Ref<Owner> owner_;
};

// The live items of a collection of references, in its order.
template <class Items>
auto LiveItems(const Items& items) {
  std::vector<decltype(items.begin()->Get())> live;
  for (const auto& item : items)
    if (item) live.push_back(item.Get());
  return live;
}

// The first live item of a queue, taken out of it; null when there is none.
template <class T>
T* TakeFront(std::deque<engine::Ref<T>>& queue) {
  while (!queue.empty()) {
    T* item = queue.front().Get();
    queue.pop_front();
    if (item != nullptr) return item;
  }
  return nullptr;
}

}  // namespace club::warp_list
