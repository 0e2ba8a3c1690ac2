/*
 * Marks the host's scene object persistent before adding the component, and returns a pointer the
 * scene graph owns.
 */
#include "core/app/CoroutineHost.h"

#include "platform/engine/GameObject.h"

namespace club {

CoroutineHost* CoroutineHost::Create(const std::string& name) {
  engine::GameObject* object = engine::GameObject::Create(name);
  engine::DontDestroyOnLoad(object);
  return object->AddComponent<CoroutineHost>();
}

}  // namespace club
