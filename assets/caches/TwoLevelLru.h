#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/caches/LruList.h"

namespace club {

// Recency with a probation stage: while the protected list has room every key goes straight in;
// once it is full a key must be touched `threshold` times on probation before it enters (and
// pushes out the protected list's least recent key). Only protected keys count as contained.
// Main thread only.
class TwoLevelLru {
 public:
  // Probation capacity 3n (at most the int range), promotion at 2 hits.
  explicit TwoLevelLru(std::int32_t capacity) : TwoLevelLru(capacity, ProbationFor(capacity), 2) {}
  TwoLevelLru(std::int32_t protectedCapacity, std::int32_t probationCapacity, std::int32_t threshold);

  void Touch(const std::string& key);
  // In the protected list.
  bool Contains(const std::string& key) const { return protected_.Contains(key); }
  // The protected keys, most recent first.
  std::vector<std::string> Keys() const { return protected_.Keys(); }
  bool OnProbation(const std::string& key) const { return probationIndex_.contains(key); }
  std::int32_t ProbationCount() const { return probationCount_; }
  void Clear();

 private:
  static std::int32_t ProbationFor(std::int32_t capacity);

  struct Entry {
    std::string key;
    std::int32_t hits = 0;
  };

  LruList protected_;
  std::int32_t probationCapacity_;
  std::int32_t threshold_;
  std::int32_t probationCount_ = 0;
  std::list<Entry> probation_;
  std::list<Entry> spare_;
  std::unordered_map<std::string, std::list<Entry>::iterator> probationIndex_;
};

}  // namespace club
