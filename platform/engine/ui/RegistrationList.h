#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine::UI {

// Objects in the order they registered, where registering again moves an object to the end. Each
// object's place is kept by its address, so registering and unregistering cost no walk over the
// list: a left place is emptied, and the list is closed up by Compact (once a frame, and whenever
// more than half of it is empty places).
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
    }
    places_.erase(place);
    if (emptied_ > 64 && emptied_ > entries_.size() / 2) Compact();
  }

  // Drops the empty entries and renumbers the places.
  void Compact() {
    std::erase_if(entries_, [](const Ref<T>& entry) { return entry == nullptr; });
    places_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) places_[entries_[i].Get()] = i;
    emptied_ = 0;
  }

 private:
  std::vector<Ref<T>> entries_;
  std::unordered_map<const T*, std::size_t> places_;
  std::size_t emptied_ = 0;  // empty places made by Remove since the last Compact
};

}  // namespace engine::UI
