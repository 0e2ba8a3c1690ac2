#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/math/Random.h"

namespace club {

// Generic helpers on lists.
class ListUtil {
 public:
  // Raises the capacity to n when it is smaller; never lowers it (a negative n changes nothing).
  template <class T>
  static void EnsureCapacity(std::vector<T>& list, long long n) {
    if (n > 0 && list.capacity() < static_cast<std::size_t>(n)) list.reserve(static_cast<std::size_t>(n));
  }

  // For each position i, swaps the items at i and at a position drawn from the engine's generator.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      const int j = engine::Random::Range(0, count);
      std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
  }

  // Keeps the first occurrence of each distinct item, in the order of first occurrence.
  template <class T>
  static void RemoveDuplicates(std::vector<T>& list) {
    std::vector<T> distinct;
    distinct.reserve(list.size());
    if constexpr (IsHashable<T>::value) {
      std::unordered_set<T> seen;
      for (T& item : list) {
        if (seen.insert(item).second) distinct.push_back(std::move(item));
      }
    } else {
      for (T& item : list) {
        bool found = false;
        for (const T& kept : distinct) found = found || kept == item;
        if (!found) distinct.push_back(std::move(item));
      }
    }
    list.clear();
    for (T& item : distinct) list.push_back(std::move(item));
  }

 private:
  template <class T, class = void>
  struct IsHashable : std::false_type {};
  template <class T>
  struct IsHashable<T, std::void_t<decltype(std::hash<T>{}(std::declval<const T&>()))>> : std::true_type {};
};

}  // namespace club
