#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/math/Rect.h"

namespace club {

// One cell of a render-texture atlas: where it is, which icon it holds and how many take it.
// Records come from a small process-wide store of spares. Main thread only.
class AtlasSlot {
 public:
  // The store takes a record back while it holds this many or fewer (so it keeps one more).
  static constexpr std::size_t SpareLimit = 20;

  // A record with the next id (from a process-wide counter starting at 1), not drawn, count -1.
  static std::unique_ptr<AtlasSlot> Create(std::string name, std::int32_t x, std::int32_t y, engine::Rect uvRect);
  // Gives a record back to the spare store, which drops it when it is full.
  static void Recycle(std::unique_ptr<AtlasSlot> slot);
  static std::size_t SpareCount();

  // -1 (new) becomes 1, n becomes n + 1; a dead slot (0) is not taken: false.
  bool AddRef();
  // True when the count was not positive, else counts down and is true when it reached 0.
  bool Release();

  bool drawn = false;
  std::string name;
  std::int32_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  engine::Rect uvRect;
  std::int32_t refCount = -1;
};

}  // namespace club
