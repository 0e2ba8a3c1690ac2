#pragma once

#include <vector>

namespace RecycleScrollView {

// The size with padding of every item along the list's axis: measured sizes where an item was
// shown, the default size elsewhere. The content length of a list with a scroll bar is their sum.
class ItemSizeKeeper {
 public:
  explicit ItemSizeKeeper(float defaultSize) : defaultSize_(defaultSize) {}

  // Keeps the measured sizes of the indices that stay; new indices read the default.
  void SetCount(int count);
  int GetCount() const { return static_cast<int>(sizes_.size()); }
  void SetSize(int index, float size);
  float GetSize(int index) const;
  float GetTotal() const { return total_; }
  // The distance from the content's leading edge to the leading edge of the item.
  float GetPosition(int index) const;
  // The item whose span holds the distance from the leading edge (the first or last outside).
  int GetIndexAt(float position) const;

 private:
  float defaultSize_;
  std::vector<float> sizes_;
  float total_ = 0;
};

}  // namespace RecycleScrollView
