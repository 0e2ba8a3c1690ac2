/*
 * Finds, copies, re-layers, switches and destroys scene objects through static helpers that keep
 * no state. Look-ups go through FindChild or PathTarget, which differ on empty text: FindChild
 * gives null, PathTarget gives the starting transform. Copies are finished by PlaceUnder.
 * Destruction takes two passes, collecting the whole subtree before the first object is destroyed.
 */
#include "core/scene/SceneObjectUtil.h"

namespace club {

engine::Transform* SceneObjectUtil::FindChild(const engine::Transform* transform, std::string_view name,
                                              bool includeSelf) {
  if (!engine::IsAlive(transform) || name.empty()) return nullptr;
  // The whole text is compared with the transform's own name here; it is treated as a path in the
  // look-up below. The cast is needed because the result is mutable while the start is const.
  if (includeSelf && transform->GetName() == name) return const_cast<engine::Transform*>(transform);
  return transform->Find(name);
}

engine::GameObject* SceneObjectUtil::FindChildObject(const engine::Transform* transform, std::string_view name,
                                                     bool includeSelf) {
  engine::Transform* found = FindChild(transform, name, includeSelf);
  return found == nullptr ? nullptr : found->GetGameObject();
}

const engine::Transform* SceneObjectUtil::PathTarget(const engine::Transform* transform, std::string_view path) {
  if (!engine::IsAlive(transform)) return nullptr;
  return path.empty() ? transform : transform->Find(path);
}

engine::Component* SceneObjectUtil::GetComponentInChild(const engine::Transform* transform, std::string_view path,
                                                        std::string_view typeName) {
  const engine::Transform* at = PathTarget(transform, path);
  return at == nullptr ? nullptr : at->GetGameObject()->GetComponent(typeName);
}

void SceneObjectUtil::PlaceUnder(engine::GameObject& copy, engine::GameObject* parent) {
  copy.SetActive(true);
  copy.GetTransform()->SetParent(engine::IsAlive(parent) ? parent->GetTransform() : nullptr);
  // Set after the parent, so the local scale ends at one whatever the parenting did to it.
  copy.GetTransform()->SetLocalScale(engine::Vector3::One());
}

engine::GameObject* SceneObjectUtil::InstantiateUnder(const engine::GameObject* original, engine::GameObject* parent) {
  if (!engine::IsAlive(original)) return nullptr;
  engine::GameObject* copy = engine::Instantiate(original);
  if (copy != nullptr) PlaceUnder(*copy, parent);
  return copy;
}

void SceneObjectUtil::SetLayerRecursively(engine::GameObject* object, int layer) {
  if (!engine::IsAlive(object)) return;
  object->SetLayer(layer);
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) SetLayerRecursively(object->GetChild(i), layer);
}

bool SceneObjectUtil::SetLayerAll(engine::GameObject* object, int layer) {
  if (!engine::IsAlive(object)) return false;
  for (engine::Transform* transform : object->GetTransform()->GetDescendants(true)) {
    transform->GetGameObject()->SetLayer(layer);
  }
  return true;
}

void SceneObjectUtil::SetActiveRecursively(engine::GameObject* object, bool active) {
  if (!engine::IsAlive(object)) return;
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) SetActiveRecursively(object->GetChild(i), active);
  // Compares the object's own flag, not the state it inherits, so a child below an inactive parent
  // is still switched.
  if (object->ActiveSelf() != active) object->SetActive(active);
}

void SceneObjectUtil::CollectChildrenToDestroy(engine::GameObject& object, std::vector<engine::GameObject*>& doomed) {
  // The children are copied out first, so the loop does not depend on the list that DetachChildren
  // empties at the end.
  std::vector<engine::GameObject*> children;
  for (std::size_t i = 0; i < object.GetChildCount(); ++i) children.push_back(object.GetChild(i));
  for (engine::GameObject* child : children) {
    // Descendants go in before their parent: for children B and D, where B holds C, the order is
    // C, B, D.
    CollectChildrenToDestroy(*child, doomed);
    doomed.push_back(child);
  }
  object.GetTransform()->DetachChildren();
}

void SceneObjectUtil::DestroyChildren(engine::GameObject* object) {
  if (!engine::IsAlive(object)) return;
  std::vector<engine::GameObject*> doomed;
  CollectChildrenToDestroy(*object, doomed);
  for (engine::GameObject* child : doomed) {
    // An object may have been destroyed since it was collected.
    if (!engine::IsAlive(child)) continue;
    // Destruction waits for the end of the frame, so the object is switched off now to be gone
    // from view at once.
    child->SetActive(false);
    engine::Destroy(child);
  }
}

}  // namespace club
