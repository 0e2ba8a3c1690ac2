#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"

namespace engine {

Transform* Transform::GetParent() const {
  GameObject* object = GetGameObject();
  GameObject* parent = object != nullptr ? object->GetParent() : nullptr;
  return parent != nullptr ? parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent) {
  GameObject* self = GetGameObject();
  if (self == nullptr || self->destroying_) return;
  GameObject* newParent = parent != nullptr ? parent->GetGameObject() : nullptr;
  if (parent != nullptr && (newParent == nullptr || newParent->destroying_)) {
    Console::LogError("SetParent: the new parent of '" + self->GetName() + "' is destroyed", self);
    return;
  }
  GameObject* oldParent = self->GetParent();
  if (newParent == oldParent && (newParent != nullptr || self->scene_ != nullptr)) return;
  if (newParent != nullptr && newParent->GetTransform()->IsChildOf(this)) {
    Console::LogError("SetParent: '" + self->GetName() + "' cannot become a child of its own subtree", self);
    return;
  }
  const bool wasActive = self->ActiveInHierarchy();
  Scene* scene = self->GetScene();
  std::shared_ptr<GameObject> keep;
  if (oldParent != nullptr) {
    auto& siblings = oldParent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [self](const auto& child) { return child.get() == self; });
    if (it != siblings.end()) {
      keep = *it;
      siblings.erase(it);
    }
  } else if (self->scene_ != nullptr) {
    keep = self->scene_->TakeRoot(self);
  }
  if (!keep) keep = std::static_pointer_cast<GameObject>(self->shared_from_this());
  if (newParent != nullptr) {
    keep->parent_ = std::static_pointer_cast<GameObject>(newParent->shared_from_this());
    newParent->children_.push_back(keep);
  } else {
    keep->parent_.reset();
    if (scene == nullptr && SceneManager::Current() != nullptr) scene = SceneManager::Current()->GetActiveScene();
    if (scene != nullptr) scene->AddRoot(keep);
  }
  const bool nowActive = self->ActiveInHierarchy();
  if (wasActive != nowActive) {
    if (detail::World* world = detail::World::Current()) world->ActivityChanged(*self, nowActive);
  }
}

std::size_t Transform::GetChildCount() const {
  GameObject* object = GetGameObject();
  return object != nullptr ? object->GetChildCount() : 0;
}

Transform* Transform::GetChild(std::size_t index) const {
  GameObject* object = GetGameObject();
  GameObject* child = object != nullptr ? object->GetChild(index) : nullptr;
  return child != nullptr ? child->GetTransform() : nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
  GameObject* self = GetGameObject();
  if (self == nullptr) return 0;
  if (GameObject* parent = self->GetParent()) {
    for (std::size_t i = 0; i < parent->children_.size(); ++i) {
      if (parent->children_[i].get() == self) return i;
    }
  } else if (self->scene_ != nullptr) {
    for (std::size_t i = 0; i < self->scene_->roots_.size(); ++i) {
      if (self->scene_->roots_[i].get() == self) return i;
    }
  }
  return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
  GameObject* self = GetGameObject();
  if (self == nullptr) return;
  std::vector<std::shared_ptr<GameObject>>* siblings = nullptr;
  if (GameObject* parent = self->GetParent()) {
    siblings = &parent->children_;
  } else if (self->scene_ != nullptr) {
    siblings = &self->scene_->roots_;
  }
  if (siblings == nullptr) return;
  auto it = std::find_if(siblings->begin(), siblings->end(), [self](const auto& child) { return child.get() == self; });
  if (it == siblings->end()) return;
  std::shared_ptr<GameObject> keep = *it;
  siblings->erase(it);
  index = std::min(index, siblings->size());
  siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
}

Transform* Transform::GetRoot() const {
  const Transform* at = this;
  while (Transform* parent = at->GetParent()) at = parent;
  return const_cast<Transform*>(at);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (at != nullptr && !path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (std::size_t i = 0; i < at->GetChildCount(); ++i) {
      Transform* child = at->GetChild(i);
      if (child != nullptr && child->GetName() == name) {
        next = child;
        break;
      }
    }
    at = next;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  if (ancestor == nullptr) return false;
  for (const Transform* at = this; at != nullptr; at = at->GetParent()) {
    if (at == ancestor) return true;
  }
  return false;
}

bool Transform::CanBeDestroyed() const {
  Console::LogError("Destroying the transform of '" + GetName() + "' is not allowed; destroy its game object instead",
                    this);
  return false;
}

}  // namespace engine
