#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine::UI {

// Objects in the order they registered, where registering again moves an object to the end. Each
// object's place is kept by its address, so registering and unregistering cost no walk over the
// list: a left place is emptied, and the list is closed up by Compact (once a frame, and whenever
// more than half of it is empty places). Compact closes up only from the first place emptied since
// the last one, and costs nothing when none was.
template <class T>
class RegistrationList {
 public:
  // The entries in order; empty ones (left, or destroyed) read as null.
  const std::vector<Ref<T>>& Entries() const noexcept { return entries_; }

  void Add(T* item) {
    Remove(item);
    places_[item] = entries_.size();
    entries_.emplace_back(item);
  }

  void Remove(const T* item) {
    const auto place = places_.find(item);
    if (place == places_.end()) return;
    // A destroyed object's address may since have been reused: only its own place is emptied.
    Ref<T>& entry = entries_[place->second];
    if (entry == nullptr || entry.Get() == item) {
      entry = Ref<T>();
      ++emptied_;
      firstEmptied_ = std::min(firstEmptied_, place->second);
    }
    places_.erase(place);
    if (emptied_ > 64 && emptied_ > entries_.size() / 2) Compact();
  }

  // Drops the empty entries and renumbers the places of those that move.
  void Compact() {
    if (emptied_ == 0) return;
    // Every emptied place lies from firstEmptied_ on; the places before it keep their numbers.
    // An entry read as null that no Remove emptied (an object destroyed while unregistered from
    // no list) still has its address in the places, now wrong: then they are all renumbered.
    std::size_t empty = 0;
    std::size_t kept = firstEmptied_;
    for (std::size_t i = firstEmptied_; i < entries_.size(); ++i) {
      T* item = entries_[i].Get();
      if (item == nullptr) {
        ++empty;
        continue;
      }
      if (kept != i) {
        entries_[kept] = std::move(entries_[i]);
        places_[item] = kept;
      }
      ++kept;
    }
    entries_.resize(kept);
    if (empty != emptied_) {
      places_.clear();
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (T* item = entries_[i].Get()) places_[item] = i;
      }
    }
    emptied_ = 0;
    firstEmptied_ = kNone;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<Ref<T>> entries_;
  std::unordered_map<const T*, std::size_t> places_;
  std::size_t emptied_ = 0;         // empty places made by Remove since the last Compact
  std::size_t firstEmptied_ = kNone;  // the first of them
};

}  // namespace engine::UI
