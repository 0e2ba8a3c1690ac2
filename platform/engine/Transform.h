#pragma once

#include <cstddef>

#include "platform/engine/Component.h"

namespace engine {

// Every game object has exactly one transform, created with it. The hierarchy itself is owned by
// the game objects (parents own their children); the transform is its face. Placement (position,
// rotation, scale) joins later; a derived transform (the UI's rect transform) replaces the plain one
// when added with AddComponent.
class Transform : public Component {
 public:
  Transform* GetParent() const;
  // Moves this object under the parent (null: to the root of its scene). Refused for a parent
  // inside this object's own subtree and for destroyed objects. Activity follows the new parent.
  void SetParent(Transform* parent);
  std::size_t GetChildCount() const;
  // Null when out of range.
  Transform* GetChild(std::size_t index) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  Transform* GetRoot() const;
  // Descendant by path of child names ("a/b"), or null.
  Transform* Find(std::string_view childName) const;
  bool IsChildOf(const Transform* ancestor) const;

 protected:
  bool CanBeDestroyed() const override;
};

}  // namespace engine
