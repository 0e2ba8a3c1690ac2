/*
 * Pairs a linked list in order of use with an index of list iterators, so a touch needs no search
 * through the list.
 */
#include "assets/caches/LruList.h"

namespace club {

void LruList::Touch(const std::string& key) {
  const auto found = index_.find(key);
  if (found != index_.end()) {
    keys_.splice(keys_.begin(), keys_, found->second);
    return;
  }
  // With capacity 0 the list stays empty, and the eviction below would read the back of an empty
  // list.
  if (capacity_ == 0) return;
  if (count_ < capacity_) {
    ++count_;
  } else {
    // The least recent node leaves and waits for reuse.
    index_.erase(keys_.back());
    spare_.splice(spare_.begin(), keys_, std::prev(keys_.end()));
  }
  if (spare_.empty()) {
    keys_.push_front(key);
  } else {
    keys_.splice(keys_.begin(), spare_, spare_.begin());
    keys_.front() = key;
  }
  index_.emplace(key, keys_.begin());
}

void LruList::Clear() {
  spare_.splice(spare_.end(), keys_);
  index_.clear();
  count_ = 0;
}

}  // namespace club
