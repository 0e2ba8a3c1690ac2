#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Transform;

// Where something that feeds the UI layout changed since the layout pass last ran: a rectangle,
// the children or activity of an object, its components or their layout settings. The layout pass
// redoes only the layout roots a mark touches (a mark inside a root's subtree, or above the root),
// and nothing at all in a frame without marks. Main thread only.
class LayoutMarks {
 public:
  // A change at `at` (null: nothing to mark). Repeated marks of one transform are kept once.
  static void Mark(const Transform* at);
  // A change whose place is not known: every root is redone.
  static void MarkAll();
  static bool Any() noexcept;
  // True when a mark lies in `root`'s subtree or on its way up (the root's own size may follow).
  static bool Touches(const Transform& root);
  // Called by the layout pass once it has run; marks made during the pass are its own output.
  static void Clear();

 private:
  struct Entry {
    const Transform* at;
    Ref<Transform> alive;
  };
  // Past this many distinct places the pass redoes every root rather than search them.
  static constexpr std::size_t kMaxMarks = 64;
  static std::vector<Entry>& Entries();
  static bool& All();
};

}  // namespace engine
