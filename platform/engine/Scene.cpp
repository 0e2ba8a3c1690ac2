/*
 * Keeps a scene's root objects in order and maintains each root's back pointer to the scene.
 * AddRoot and TakeRoot set and clear that pointer as ownership moves in and out. Code that walks
 * roots_ directly must start at front_, since the slots before it are empty; Roots() removes those
 * slots first.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace engine {

Scene::Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

Scene::~Scene() {
  // A root may outlive the scene through another shared_ptr, so its back pointer must not be left
  // dangling.
  for (std::size_t i = front_; i < roots_.size(); ++i) roots_[i]->scene_ = nullptr;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(GetRootCount());
  for (std::size_t i = front_; i < roots_.size(); ++i) roots.push_back(roots_[i].get());
  return roots;
}

void Scene::AddRoot(std::shared_ptr<GameObject> object) {
  object->scene_ = this;
  roots_.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::TakeRoot(const GameObject* object) {
  const auto first = roots_.begin() + static_cast<std::ptrdiff_t>(front_);
  auto it = std::find_if(first, roots_.end(), [object](const auto& root) { return root.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::shared_ptr<GameObject> taken = std::move(*it);
  if (it == first) {
    ++front_;
    // With 10 roots taken in order, the fifth take makes front_ 5 and the five empty slots are
    // erased in one go.
    if (front_ * 2 >= roots_.size()) Roots();
  } else {
    roots_.erase(it);
  }
  taken->scene_ = nullptr;
  return taken;
}

std::vector<std::shared_ptr<GameObject>>& Scene::Roots() {
  if (front_ > 0) {
    roots_.erase(roots_.begin(), roots_.begin() + static_cast<std::ptrdiff_t>(front_));
    front_ = 0;
  }
  return roots_;
}

void Scene::DestroyAllRoots() {
  // A snapshot: roots created by OnDestroy calls meanwhile are left to the caller's next round.
  const std::vector<std::shared_ptr<GameObject>> roots = Roots();
  // The copied pointers keep each root's memory valid even if a callback drops it from the scene.
  for (const auto& root : roots) DestroyImmediate(root.get());
  std::erase_if(Roots(), [](const auto& root) { return root->IsDestroyed(); });
}

}  // namespace engine
