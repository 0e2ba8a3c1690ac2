/*
 * Keeps one size per item and a running total, so the total is read without a sum while positions
 * are added up from the start on request.
 */
#include "platform/listview/ItemSizeKeeper.h"

namespace RecycleScrollView {

void ItemSizeKeeper::SetCount(int count) {
  if (count < 0) count = 0;
  sizes_.resize(static_cast<std::size_t>(count), defaultSize_);
  total_ = 0;
  for (float size : sizes_) total_ += size;
}

void ItemSizeKeeper::SetSize(int index, float size) {
  if (index < 0 || index >= GetCount()) return;
  float& slot = sizes_[static_cast<std::size_t>(index)];
  total_ += size - slot;
  slot = size;
}

float ItemSizeKeeper::GetSize(int index) const {
  if (index < 0 || index >= GetCount()) return defaultSize_;
  return sizes_[static_cast<std::size_t>(index)];
}

float ItemSizeKeeper::GetPosition(int index) const {
  float position = 0;
  for (int i = 0; i < index && i < GetCount(); ++i) position += sizes_[static_cast<std::size_t>(i)];
  return position;
}

int ItemSizeKeeper::GetIndexAt(float position) const {
  if (sizes_.empty()) return 0;
  float end = 0;
  // With sizes 20, 30 and 20, position 20 gives index 1, as a span excludes its end; 70 or more
  // gives 2.
  for (int i = 0; i < GetCount(); ++i) {
    end += sizes_[static_cast<std::size_t>(i)];
    if (position < end) return i;
  }
  return GetCount() - 1;
}

}  // namespace RecycleScrollView
