/*
 * Keeps a process-wide list of layout controllers and recomputes the layout trees that changed.
 * RunPass climbs from each active controller to its outermost enclosing group, removes duplicate
 * roots, and rebuilds the marked ones from the outside in. A rebuild alternates Calculate, which
 * gathers sizes from the children upwards, with Control, which places rectangles from the parents
 * downwards, once per axis. Register and the setting changes feed LayoutMarks, which decides
 * whether a pass does anything at all.
 */
#include "platform/engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/layout/LayoutGroup.h"

namespace engine::UI {
namespace {

// Holds Refs rather than raw pointers, so an entry can be recognized as dead after its controller
// is destroyed.
std::vector<Ref<Behaviour>>& Controllers() {
  static std::vector<Ref<Behaviour>> controllers;
  return controllers;
}

bool HasActiveLayoutGroup(const GameObject* object) {
  for (LayoutGroup* group : object->GetComponents<LayoutGroup>()) {
    if (group->IsEnabled() && object->ActiveInHierarchy()) return true;
  }
  return false;
}

// Walks all components and casts each one, because the layout interfaces are not component types
// themselves. The result keeps the component order.
template <class T>
std::vector<T*> Enabled(GameObject* object) {
  std::vector<T*> result;
  for (Component* component : object->GetComponents<Component>()) {
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (behaviour == nullptr || !behaviour->IsEnabled()) continue;
    if (auto* typed = dynamic_cast<T*>(component)) result.push_back(typed);
  }
  return result;
}

RectTransform* ActiveChild(const RectTransform& rect, std::size_t index) {
  auto* child = dynamic_cast<RectTransform*>(rect.GetChild(index));
  return child != nullptr && child->GetGameObject()->ActiveSelf() ? child : nullptr;
}

// Children first: a group's sizes come from its children's. The object is active in the hierarchy.
void Calculate(RectTransform& rect, int axis) {
  GameObject* object = rect.GetGameObject();
  // Without an active group the object's sizes do not come from its children, so the descent stops
  // here.
  if (HasActiveLayoutGroup(object)) {
    for (std::size_t i = 0; i < rect.GetChildCount(); ++i) {
      if (RectTransform* child = ActiveChild(rect, i)) Calculate(*child, axis);
    }
  }
  for (ILayoutElement* element : Enabled<ILayoutElement>(object)) {
    if (axis == 0)
      element->CalculateLayoutInputHorizontal();
    else
      element->CalculateLayoutInputVertical();
  }
}

// Parents first: a group places its children, then they arrange their own.
void Control(RectTransform& rect, int axis) {
  GameObject* object = rect.GetGameObject();
  std::vector<ILayoutController*> controllers = Enabled<ILayoutController>(object);
  // Ends the descent: controllers below an object that has none are reached through roots of their
  // own.
  if (controllers.empty()) return;
  // A group reads its own rectangle to align its children, so anything that resizes that rectangle
  // must run before it. The stable partition keeps component order within both halves.
  std::stable_partition(controllers.begin(), controllers.end(), [](ILayoutController* controller) {
    return dynamic_cast<ILayoutSelfController*>(controller) != nullptr;
  });
  for (ILayoutController* controller : controllers) {
    if (axis == 0)
      controller->SetLayoutHorizontal();
    else
      controller->SetLayoutVertical();
  }
  for (std::size_t i = 0; i < rect.GetChildCount(); ++i) {
    if (RectTransform* child = ActiveChild(rect, i)) Control(*child, axis);
  }
}

int Depth(const Transform* transform) {
  int depth = 0;
  for (const Transform* t = transform->GetParent(); t != nullptr; t = t->GetParent()) ++depth;
  return depth;
}

}  // namespace

void LayoutRebuilder::Register(Behaviour* controller) {
  std::vector<Ref<Behaviour>>& controllers = Controllers();
  // Re-enabling a controller must not add a second entry.
  if (std::none_of(controllers.begin(), controllers.end(),
                   [controller](const Ref<Behaviour>& c) { return c.Get() == controller; }))
    controllers.emplace_back(controller);
  // Marks even a controller that was already listed, so enabling it again leads to a new layout.
  LayoutMarks::Mark(controller->GetTransform());
}

// Works without looking at the marks and does not clear them, so the next pass may lay out the
// same root again.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  if (root.GetGameObject() == nullptr || !root.GetGameObject()->ActiveInHierarchy()) return;
  Calculate(root, 0);
  Control(root, 0);
  Calculate(root, 1);
  Control(root, 1);
}

void LayoutRebuilder::RunPass() {
  // Nothing that feeds a layout changed since the last pass: every rectangle is where it was put.
  if (!LayoutMarks::Any()) return;
  std::vector<Ref<Behaviour>>& controllers = Controllers();
  // Has to precede the loop, which dereferences every entry.
  std::erase_if(controllers, [](const Ref<Behaviour>& c) { return c == nullptr; });
  std::vector<RectTransform*> roots;
  for (const Ref<Behaviour>& controller : controllers) {
    if (!controller->IsActiveAndEnabled()) continue;
    auto* root = dynamic_cast<RectTransform*>(controller->GetTransform());
    if (root == nullptr) continue;
    // If group A holds group B and B holds group C, all three controllers climb to A, which is
    // then added once. The climb ends at the first parent without an active group, or at one that
    // is not a RectTransform.
    while (auto* parent = dynamic_cast<RectTransform*>(root->GetParent())) {
      if (!HasActiveLayoutGroup(parent->GetGameObject())) break;
      root = parent;
    }
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  // Outer roots first: their placement may resize the inner ones.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const RectTransform* a, const RectTransform* b) { return Depth(a) < Depth(b); });
  // Marks made while an outer root is placed count for the roots below it.
  for (RectTransform* root : roots) {
    // Placing an earlier root may destroy this one. The Ref then compares equal to null, while the
    // raw pointer would give no sign of it.
    Ref<RectTransform> alive = root;
    Guarded(root, [&] {
      if (alive != nullptr && LayoutMarks::Touches(*root)) ForceRebuildLayoutImmediate(*root);
    });
  }
  // Only after the loop, because the check for each root reads the marks.
  LayoutMarks::Clear();
}

}  // namespace engine::UI
