#pragma once

#include <cstdint>

namespace engine {
class GameObject;
}

namespace club {

// Gives scripts the scene object of an entry that a panel's Lua behaviour registered: by panel
// id, optionally one or two child behaviours down, and the component index. No state.
class OrvaneUIGameObjectHandler {
 public:
  // Null when the behaviour is missing (no message) or has no entry at the index (a warning).
  static engine::GameObject* GetGameObject(std::int32_t panelId, std::int32_t index);
  static engine::GameObject* GetGameObject(std::int32_t panelId, std::int32_t childId, std::int32_t index);
  static engine::GameObject* GetGameObject(std::int32_t panelId, std::int32_t childId,
                                           std::int32_t grandChildId, std::int32_t index);
};

}  // namespace club
