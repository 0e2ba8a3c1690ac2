#pragma once

#include <memory>

#include "platform/bridge/Callback.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace club {

// Marks the scene object that stands for an entity's head: the entity id and its own transform.
class EntityHeadPosProvider : public engine::MonoBehaviour {
 public:
  struct GetEntityHeadPosHandler : bridge::Callback<engine::Transform*(int)> {
    using Callback::Callback;
  };
  // A slot for a head-position lookup; nothing fills or calls it.
  static inline GetEntityHeadPosHandler s_GetEntityHeadPosHandler;

  EntityHeadPosProvider() = default;
  EntityHeadPosProvider(const EntityHeadPosProvider& other)
      : engine::MonoBehaviour(other), m_EntityId(other.m_EntityId) {}

  int m_EntityId = -1;

  void SetEntityId(int id) { m_EntityId = id; }
  // The own transform, looked up on first use.
  engine::Transform* GetCachedTransform();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  engine::Ref<engine::Transform> cachedTransform_;
};

}  // namespace club
