/*
 * Answers what the canvas groups over an object add up to, by walking from the object to its
 * ancestors on each query. Nothing is cached, so a changed group or parent counts from the next
 * call.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"

namespace engine::UI {
namespace {

// Calls visit(group) for the enabled groups from the object upwards until one ignores its
// parents; visit returns false to stop early.
template <class Visit>
void WalkGroups(const GameObject* object, Visit&& visit) {
  for (const GameObject* at = object; at != nullptr; at = at->GetParent()) {
    bool stop = false;
    for (const CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
      if (!group->IsEnabled()) continue;
      if (!visit(*group)) return;
      // Only noted here, not acted on, so that the other groups on this same object are still
      // visited before the walk ends.
      if (group->GetIgnoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  // NaN and infinities become 0, fully transparent, since clamp would let NaN through.
  alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
}

float CanvasGroup::InheritedAlpha(const GameObject* object) {
  float alpha = 1;
  WalkGroups(object, [&alpha](const CanvasGroup& group) {
    // Two nested groups at 0.5 give 0.25.
    alpha *= group.GetAlpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
  bool allowed = true;
  WalkGroups(object, [&allowed](const CanvasGroup& group) {
    allowed = group.GetBlocksRaycasts();
    // Returning false ends the walk at the first group that refuses, so a permissive group higher
    // up cannot overwrite the answer.
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  bool allowed = true;
  WalkGroups(object, [&allowed](const CanvasGroup& group) {
    allowed = group.GetInteractable();
    return allowed;
  });
  return allowed;
}

void CanvasGroup::DumpFields(nlohmann::json& fields) const {
  Behaviour::DumpFields(fields);
  fields["alpha"] = alpha_;
  fields["interactable"] = interactable_;
  fields["blocksRaycasts"] = blocksRaycasts_;
  fields["ignoreParentGroups"] = ignoreParentGroups_;
}

}  // namespace engine::UI
