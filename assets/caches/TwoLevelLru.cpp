#include "assets/caches/TwoLevelLru.h"

#include <algorithm>
#include <limits>

namespace club {

std::int32_t TwoLevelLru::ProbationFor(std::int32_t capacity) {
  // Counted in 64 bits: a capacity past a third of the int range must not wrap to a negative probation.
  const std::int64_t wanted = static_cast<std::int64_t>(capacity) * 3;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(wanted, 0, std::numeric_limits<std::int32_t>::max()));
}

TwoLevelLru::TwoLevelLru(std::int32_t protectedCapacity, std::int32_t probationCapacity,
                         std::int32_t threshold)
    : protected_(protectedCapacity),
      probationCapacity_(probationCapacity < 0 ? 0 : probationCapacity),
      threshold_(threshold) {}

void TwoLevelLru::Touch(const std::string& key) {
  if (protected_.HasRoom()) {
    protected_.Touch(key);
    return;
  }
  const auto found = probationIndex_.find(key);
  if (found == probationIndex_.end()) {
    if (probationCapacity_ == 0) return;
    if (probationCount_ < probationCapacity_) {
      ++probationCount_;
    } else {
      probationIndex_.erase(probation_.back().key);
      spare_.splice(spare_.begin(), probation_, std::prev(probation_.end()));
    }
    if (spare_.empty()) {
      probation_.push_front(Entry{key, 1});
    } else {
      probation_.splice(probation_.begin(), spare_, spare_.begin());
      probation_.front().key = key;
      probation_.front().hits = 1;
    }
    probationIndex_.emplace(key, probation_.begin());
    return;
  }
  Entry& entry = *found->second;
  ++entry.hits;
  if (entry.hits < threshold_) {
    probation_.splice(probation_.begin(), probation_, found->second);
  } else {
    // The probation entry stays; a later drop from probation does not touch the protected list.
    protected_.Touch(key);
  }
}

void TwoLevelLru::Clear() {
  protected_.Clear();
  spare_.splice(spare_.end(), probation_);
  probationIndex_.clear();
  probationCount_ = 0;
}

}  // namespace club
