#pragma once

#include <algorithm>
#include <vector>

namespace club {

// The pointer test and the list merge that the object managers share.
class TouchUtil {
 public:
  // True while the primary mouse button is held, or while the first touch has begun, moves or rests.
  static bool IsPressing();

  // Appends b's items to a in order; with distinct an item that a already holds is skipped (so
  // duplicates within b are dropped too). Nothing when either list is missing.
  template <class T>
  static void AddRange(std::vector<T>* a, const std::vector<T>* b, bool distinct) {
    if (a == nullptr || b == nullptr) return;
    const std::vector<T> items = *b;  // a and b may be the same list
    for (const T& item : items) {
      if (distinct && std::find(a->begin(), a->end(), item) != a->end()) continue;
      a->push_back(item);
    }
  }
};

}  // namespace club
