/*
 * Keeps one persistent component to host coroutines and makes a new one if it has been destroyed.
 */
#include "assets/pools/AsyncInstantiateWorker.h"

#include "platform/engine/GameObject.h"

namespace club {

AsyncInstantiateWorker* AsyncInstantiateWorker::Instance() {
  if (!instance_) {
    engine::GameObject* object = engine::GameObject::Create("__AsyncInstantiateWorker__");
    engine::DontDestroyOnLoad(object);
    instance_ = object->AddComponent<AsyncInstantiateWorker>();
  }
  return instance_.Get();
}

std::optional<engine::Task> AsyncInstantiateWorker::Run(engine::Task task) {
  // Tested before Instance, so a call during quitting creates no new object.
  if (quitting_) return std::nullopt;
  return Instance()->StartCoroutine(std::move(task));
}

}  // namespace club
