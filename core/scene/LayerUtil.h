#pragma once

#include <cstdint>

#include "platform/engine/Transform.h"

namespace club {

// The project's layers by name, looked up once and remembered; a name the project does not define
// reads -1 and is looked up again on the next call. Main thread only.
class LayerUtil {
 public:
  static std::int32_t UserLayer();
  static std::int32_t PlayerLayer();
  static std::int32_t NpcLayer();
  static std::int32_t ObjectLayer();
  static std::int32_t PointToObjectLayer();
  static std::int32_t TerrainLayer();

  // The layer of the transform's object, and with `recursive` of every object below it, active or
  // not. Nothing for a missing transform.
  static void SetLayer(engine::Transform* transform, std::int32_t layer, bool recursive);

  // The cache back to "not looked up" (tests rename layers).
  static void ResetForTests();
};

}  // namespace club
