#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace engine {

Scene::Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

Scene::~Scene() {
  for (const auto& root : roots_) root->scene_ = nullptr;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.push_back(root.get());
  return roots;
}

void Scene::AddRoot(std::shared_ptr<GameObject> object) {
  object->scene_ = this;
  roots_.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::TakeRoot(const GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& root) { return root.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::shared_ptr<GameObject> taken = *it;
  roots_.erase(it);
  taken->scene_ = nullptr;
  return taken;
}

void Scene::DestroyAllRoots() {
  // A snapshot: roots created by OnDestroy calls meanwhile are left to the caller's next round.
  const std::vector<std::shared_ptr<GameObject>> roots = roots_;
  for (const auto& root : roots) DestroyImmediate(root.get());
  std::erase_if(roots_, [](const auto& root) { return root->IsDestroyed(); });
}

}  // namespace engine
