#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector.h"

namespace engine {

enum class Space { World, Self };

// Every game object has exactly one transform, created with it. The hierarchy itself is owned by
// the game objects (parents own their children); the transform is its face and holds the
// placement relative to the parent: position, rotation and scale. A derived transform (the rect
// transform) replaces the plain one when added with AddComponent and keeps its placement.
class Transform : public Component {
 public:
  Transform();
  Transform(const Transform& other);

  Transform* GetParent() const;
  // Moves this object under the parent (null: to the root of its scene), keeping its world
  // placement unless `worldPositionStays` is false (then the local values stay). Refused for a
  // parent inside this object's own subtree and for destroyed objects. Activity follows the new
  // parent. The object becomes the parent's last child.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t GetChildCount() const;
  // Null when out of range.
  Transform* GetChild(std::size_t index) const;
  std::size_t GetSiblingIndex() const;
  // Clamped to the last position.
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Every child moves to the root of the scene, keeping its world placement.
  void DetachChildren();
  Transform* GetRoot() const;
  // Descendant by a path of child names ("a/b"), one direct child per step, inactive ones too;
  // null when a step finds nothing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  // Every descendant, inactive ones included, depth first in child order; this one first when asked.
  std::vector<Transform*> GetDescendants(bool includeSelf = false) const;

  // Placement relative to the parent.
  virtual Vector3 GetLocalPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const Vector3& position);
  Quaternion GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& rotation);
  Vector3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 GetLocalScale() const { return localScale_; }
  // Local space to world space: the parents' matrices times this one's position, rotation, scale.
  Matrix4x4 GetLocalToWorldMatrix() const;
  void SetLocalScale(const Vector3& scale);

  // World placement.
  Vector3 GetPosition() const;
  void SetPosition(const Vector3& position);
  Quaternion GetRotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The product of the local scales up the chain (exact without rotated non-uniform scales).
  Vector3 GetLossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Vector3 GetRight() const { return GetRotation() * Vector3::Right(); }
  Vector3 GetUp() const { return GetRotation() * Vector3::Up(); }
  Vector3 GetForward() const { return GetRotation() * Vector3::Forward(); }

  // Turns by Euler angles about the own axes (Self) or the world's (World).
  void Rotate(const Vector3& degrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void Translate(const Vector3& offset, Space relativeTo = Space::Self);
  // Turns the forward axis towards the point, the up axis towards `worldUp`.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());

  // Between this transform's local space and world space.
  Vector3 TransformPoint(const Vector3& localPoint) const;
  Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
  Vector3 TransformDirection(const Vector3& localDirection) const { return GetRotation() * localDirection; }
  Vector3 InverseTransformDirection(const Vector3& worldDirection) const {
    return Quaternion::Inverse(GetRotation()) * worldDirection;
  }
  // With scale, without translation.
  Vector3 TransformVector(const Vector3& localVector) const;
  Vector3 InverseTransformVector(const Vector3& worldVector) const;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  bool CanBeDestroyed() const override;
  // Takes over the placement of the transform it replaces.
  virtual void TakePlacement(const Transform& old);

 private:
  friend class GameObject;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
