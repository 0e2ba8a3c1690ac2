/*
 * Stores a game object's placement relative to its parent and derives world values on demand by
 * climbing the parent chain. Nothing in world space is cached, so moving a parent moves its whole
 * subtree without an update step. World setters convert into the parent's space and store through
 * the local setters. The links themselves sit in the game objects' parent_ and children_ and in
 * the scene's root list, which the hierarchy methods here edit; both sides of a link have to
 * change together, and LayoutMarks is told of the change.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by a zero scale cannot
// spoil a stored placement.
float SafeDivide(float value, float by) {
  return by != 0 ? value / by : 0.0f;
}

Vector3 SafeDivide(const Vector3& value, const Vector3& by) {
  return {SafeDivide(value.x, by.x), SafeDivide(value.y, by.y), SafeDivide(value.z, by.z)};
}

nlohmann::json ToJson(const Vector3& v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}

}  // namespace

Transform::Transform() = default;

// Only the placement is copied here; parent and children are links between game objects, so a copy
// has to be attached separately.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// Null for a root as well as for a transform without a game object; the recursions up the chain
// end on it.
Transform* Transform::GetParent() const {
  GameObject* object = GetGameObject();
  GameObject* parent = object != nullptr ? object->GetParent() : nullptr;
  return parent != nullptr ? parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* self = GetGameObject();
  if (self == nullptr || self->destroying_) return;
  GameObject* newParent = parent != nullptr ? parent->GetGameObject() : nullptr;
  // A parent that was given but has lost its object is an error; treating it as null would
  // silently move this object to the scene root.
  if (parent != nullptr && (newParent == nullptr || newParent->destroying_)) {
    Console::LogError("SetParent: the new parent of '" + self->GetName() + "' is destroyed", self);
    return;
  }
  GameObject* oldParent = self->GetParent();
  // A null parent is a no-op only for an object that already is a root of a scene. One with
  // neither parent nor scene goes on, so that it can be added to a scene below.
  if (newParent == oldParent && (newParent != nullptr || self->scene_ != nullptr)) return;
  // IsChildOf counts the transform itself, so this also refuses an object as its own parent. A
  // cycle would make the walks up the parent chain endless.
  if (newParent != nullptr && newParent->GetTransform()->IsChildOf(this)) {
    Console::LogError("SetParent: '" + self->GetName() + "' cannot become a child of its own subtree", self);
    return;
  }
  // Activity and world placement depend on the parent chain, so they are read before the links
  // change.
  const bool wasActive = self->ActiveInHierarchy();
  const Vector3 worldPosition = GetPosition();
  const Quaternion worldRotation = GetRotation();
  const Vector3 worldScale = GetLossyScale();
  Scene* scene = self->GetScene();
  // Holds a strong reference during the move: erasing the entry from the old list could otherwise
  // release the last owner and destroy this object halfway.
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
  if (oldParent != nullptr) LayoutMarks::Mark(oldParent->GetTransform());
  LayoutMarks::Mark(this);
  if (newParent != nullptr) {
    keep->parent_ = std::static_pointer_cast<GameObject>(newParent->shared_from_this());
    newParent->children_.push_back(keep);
  } else {
    keep->parent_.reset();
    // An object that had no scene falls back to the active one.
    if (scene == nullptr && SceneManager::Current() != nullptr) scene = SceneManager::Current()->GetActiveScene();
    if (scene != nullptr) scene->AddRoot(keep);
  }
  if (worldPositionStays) {
    Transform* newParentTransform = GetParent();
    // Example: a world scale of (6, 6, 6) under a parent scaled (2, 3, 0) becomes (3, 2, 0); the
    // flattened axis cannot be restored.
    localScale_ = newParentTransform != nullptr ? SafeDivide(worldScale, newParentTransform->GetLossyScale())
                                                : worldScale;
    SetRotation(worldRotation);
    SetPosition(worldPosition);
  }
  // Reported last, so that callbacks find the links and the placement already final.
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

// Position among the parent's children or the scene's roots. 0 is also the answer when the object
// is in neither list, so it does not prove a first place.
std::size_t Transform::GetSiblingIndex() const {
  GameObject* self = GetGameObject();
  if (self == nullptr) return 0;
  if (GameObject* parent = self->GetParent()) {
    for (std::size_t i = 0; i < parent->children_.size(); ++i) {
      if (parent->children_[i].get() == self) return i;
    }
  } else if (self->scene_ != nullptr) {
    const std::vector<std::shared_ptr<GameObject>>& roots = self->scene_->Roots();
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (roots[i].get() == self) return i;
    }
  }
  return 0;
}

// The index counts positions after this object has been taken out: moving A to 1 in [A, B, C]
// gives [B, A, C].
void Transform::SetSiblingIndex(std::size_t index) {
  GameObject* self = GetGameObject();
  if (self == nullptr) return;
  std::vector<std::shared_ptr<GameObject>>* siblings = nullptr;
  if (GameObject* parent = self->GetParent()) {
    siblings = &parent->children_;
  } else if (self->scene_ != nullptr) {
    siblings = &self->scene_->Roots();
  }
  if (siblings == nullptr) return;
  auto it = std::find_if(siblings->begin(), siblings->end(), [self](const auto& child) { return child.get() == self; });
  if (it == siblings->end()) return;
  // Keeps the object alive between the erase and the insert.
  std::shared_ptr<GameObject> keep = *it;
  siblings->erase(it);
  // Clamped against the shortened list, where size() means append: index 9 in a list of three
  // becomes 2, the last place.
  index = std::min(index, siblings->size());
  siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
  LayoutMarks::Mark(this);
}

void Transform::SetAsLastSibling() {
  // The cast wraps to the largest size_t, which SetSiblingIndex clamps to the end.
  SetSiblingIndex(static_cast<std::size_t>(-1));
}

void Transform::DetachChildren() {
  GameObject* self = GetGameObject();
  if (self == nullptr) return;
  // A snapshot: callbacks of activity changes may reorder the children.
  std::vector<Ref<GameObject>> children;
  for (const auto& child : self->children_) children.emplace_back(child);
  for (const Ref<GameObject>& child : children) {
    // A callback run for an earlier child may have destroyed this one or moved it elsewhere; it is
    // then left alone.
    if (GameObject* object = child.Get(); object != nullptr && object->GetParent() == self) {
      object->GetTransform()->SetParent(nullptr, true);
    }
  }
}

std::vector<Transform*> Transform::GetDescendants(bool includeSelf) const {
  std::vector<Transform*> found;
  if (includeSelf) found.push_back(const_cast<Transform*>(this));
  // Pre-order walk with an explicit stack of (transform, next child index).
  std::vector<std::pair<const Transform*, std::size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto& [at, next] = stack.back();
    if (next >= at->GetChildCount()) {
      stack.pop_back();
      continue;
    }
    // The counter advances before the child is pushed, because emplace_back may reallocate the
    // stack and leave `at` and `next` dangling. For children B (with child D) and C the result is
    // B, D, C.
    Transform* child = at->GetChild(next++);
    if (child == nullptr) continue;
    found.push_back(child);
    stack.emplace_back(child, 0);
  }
  return found;
}

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  // Normalizing on each store keeps rounding errors of repeated turns from building up into a
  // quaternion that no longer is a pure rotation.
  localRotation_ = rotation.Normalized();
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
}

Vector3 Transform::GetPosition() const {
  const Transform* parent = GetParent();
  return parent != nullptr ? parent->TransformPoint(GetLocalPosition()) : GetLocalPosition();
}

// Stores through the virtual SetLocalPosition, so a derived transform decides how the local
// position is kept.
void Transform::SetPosition(const Vector3& position) {
  const Transform* parent = GetParent();
  SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::GetRotation() const {
  const Transform* parent = GetParent();
  return parent != nullptr ? (parent->GetRotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
  const Transform* parent = GetParent();
  // Solves world = parent * local for local: with the parent at 30 degrees and a wanted 90 about
  // the same axis, 60 is stored.
  SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->GetRotation()) * rotation : rotation);
}

Vector3 Transform::GetLossyScale() const {
  const Transform* parent = GetParent();
  return parent != nullptr ? Vector3::Scale(parent->GetLossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetRotation(rotation);
  SetPosition(position);
}

// The order of the factors picks the axes: a turn on the right acts in the object's own frame, a
// turn on the left in the world's.
void Transform::Rotate(const Vector3& degrees, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(degrees);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * GetRotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * GetRotation());
  }
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
  // TransformDirection rotates without scaling, so an offset of 1 moves one world unit even on a
  // scaled object.
  SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 direction = worldPoint - GetPosition();
  // A target at this very position gives no direction to face, so the rotation stays as it is.
  if (direction.Normalized() == Vector3::Zero()) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
  LookAt(target.GetPosition(), worldUp);
}

// Scale, then rotation, then position, then the same in each parent. With scale 2, position (10,
// 0, 0) and no rotation or parent, (1, 0, 0) becomes (12, 0, 0).
Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
  const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, localPoint) + GetLocalPosition();
  const Transform* parent = GetParent();
  return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first: (12, 0, 0) in the example there
// goes to (2, 0, 0) and then (1, 0, 0). An axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
  const Transform* parent = GetParent();
  const Vector3 inParent = parent != nullptr ? parent->InverseTransformPoint(worldPoint) : worldPoint;
  return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - GetLocalPosition()), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
  const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, localVector);
  const Transform* parent = GetParent();
  return parent != nullptr ? parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
  const Transform* parent = GetParent();
  const Vector3 inParent = parent != nullptr ? parent->InverseTransformVector(worldVector) : worldVector;
  return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::TakePlacement(const Transform& old) {
  // Read through the virtual getter, as the old transform may derive its position, but written
  // straight to the field, bypassing any override of SetLocalPosition.
  localPosition_ = old.GetLocalPosition();
  localRotation_ = old.localRotation_;
  localScale_ = old.localScale_;
}

void Transform::DumpFields(nlohmann::json& fields) const {
  Component::DumpFields(fields);
  fields["localPosition"] = ToJson(GetLocalPosition());
  fields["localEulerAngles"] = ToJson(GetLocalEulerAngles());
  fields["localScale"] = ToJson(localScale_);
  fields["position"] = ToJson(GetPosition());
}

Transform* Transform::GetRoot() const {
  const Transform* at = this;
  while (Transform* parent = at->GetParent()) at = parent;
  return const_cast<Transform*>(at);
}

// Takes the first child matching each step and never backtracks: with two children named "a",
// "a/b" is sought only under the first. A trailing slash is ignored, so "a/" finds a.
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
  // Still being at the start means the path was empty, which counts as not found.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

// A transform counts as a child of itself; SetParent relies on that.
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

Matrix4x4 Transform::GetLocalToWorldMatrix() const {
  // Uses the local getter, so an overridden position enters the matrix too. The parent's matrix
  // stands on the left because it applies after the local one.
  Matrix4x4 local = Matrix4x4::TRS(GetLocalPosition(), GetLocalRotation(), GetLocalScale());
  const Transform* parent = GetParent();
  return parent != nullptr ? parent->GetLocalToWorldMatrix() * local : local;
}

}  // namespace engine
