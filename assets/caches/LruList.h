#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace club {

// Keys from most to least recently touched, never more than the capacity; the least recent key
// drops out when a new one comes in. Dropped nodes are kept for the next new key, so a steady
// stream of touches allocates nothing. Main thread only.
class LruList {
 public:
  explicit LruList(std::int32_t capacity) : capacity_(capacity < 0 ? 0 : capacity) {}

  void Touch(const std::string& key);
  bool Contains(const std::string& key) const { return index_.contains(key); }
  // Most recent first.
  std::vector<std::string> Keys() const { return {keys_.begin(), keys_.end()}; }
  std::int32_t Capacity() const { return capacity_; }
  std::int32_t Count() const { return count_; }
  bool HasRoom() const { return count_ < capacity_; }
  void Clear();

 private:
  std::int32_t capacity_;
  std::int32_t count_ = 0;
  std::list<std::string> keys_;
  std::list<std::string> spare_;
  std::unordered_map<std::string, std::list<std::string>::iterator> index_;
};

}  // namespace club
