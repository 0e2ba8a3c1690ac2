/*
 * Enters the engine's built-in object and component classes into the shared type registry, each
 * with its direct base, so that GameObject's lookups by type name can resolve them.
 */
#include "platform/engine/EngineTypes.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes() {
  TypeRegistry& types = TypeRegistry::Instance();
  // Each class comes after its base: Transform is registered before RectTransform names it as a
  // base. Put a new class below its own base.
  types.Register<Object>("engine.Object");
  types.Register<GameObject, Object>("engine.GameObject");
  types.Register<Component, Object>("engine.Component");
  types.Register<Transform, Component>("engine.Transform");
  types.Register<RectTransform, Transform>("engine.RectTransform");
  types.Register<Behaviour, Component>("engine.Behaviour");
  types.Register<MonoBehaviour, Behaviour>("engine.MonoBehaviour");
  types.Register<BoxCollider, Component>("engine.BoxCollider");
}

}  // namespace engine
