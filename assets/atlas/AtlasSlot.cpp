/*
 * Hands out cell records and takes them back through one process-wide stack of spares, which saves
 * allocations. A reused record gets a fresh id, so a request made for its former use can be told
 * apart.
 */
#include "assets/atlas/AtlasSlot.h"

#include <limits>
#include <utility>
#include <vector>

namespace club {

namespace {

std::vector<std::unique_ptr<AtlasSlot>>& Spares() {
  static std::vector<std::unique_ptr<AtlasSlot>> spares;
  return spares;
}

std::int32_t NextId() {
  static std::int32_t counter = 0;
  // Ids only need to differ from the ones still in use; starting over is far beyond any atlas.
  counter = counter == std::numeric_limits<std::int32_t>::max() ? 1 : counter + 1;
  return counter;
}

}  // namespace

std::unique_ptr<AtlasSlot> AtlasSlot::Create(std::string name, std::int32_t x, std::int32_t y, engine::Rect uvRect) {
  std::unique_ptr<AtlasSlot> slot;
  if (auto& spares = Spares(); !spares.empty()) {
    slot = std::move(spares.back());
    spares.pop_back();
  } else {
    slot = std::make_unique<AtlasSlot>();
  }
  // Each field is set again because a spare still carries the name, id and count of its last use.
  slot->drawn = false;
  slot->name = std::move(name);
  slot->id = NextId();
  slot->x = x;
  slot->y = y;
  slot->uvRect = uvRect;
  slot->refCount = -1;
  return slot;
}

void AtlasSlot::Recycle(std::unique_ptr<AtlasSlot> slot) {
  if (!slot) return;
  auto& spares = Spares();
  // A record that is not stored is destroyed when the parameter goes out of scope.
  if (spares.size() <= SpareLimit) spares.push_back(std::move(slot));
}

std::size_t AtlasSlot::SpareCount() {
  return Spares().size();
}

bool AtlasSlot::AddRef() {
  // A slot counted down to 0 stays dead until Create resets it.
  if (refCount == 0) return false;
  refCount = refCount < 0 ? 1 : refCount + 1;
  return true;
}

bool AtlasSlot::Release() {
  if (refCount <= 0) return true;
  --refCount;
  return refCount == 0;
}

}  // namespace club
