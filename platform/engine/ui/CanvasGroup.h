#pragma once

#include "platform/engine/Behaviour.h"

namespace engine::UI {

// One opacity, interactability and raycast switch for an object and everything below it. Nested
// groups multiply their alphas and combine their switches up to a group that ignores its parents.
class CanvasGroup : public Behaviour {
 public:
  float GetAlpha() const { return alpha_; }
  // Kept within 0..1.
  void SetAlpha(float alpha);
  bool GetInteractable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool GetBlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool GetIgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // What the enabled groups on the object and above it say, up to one that ignores its parents.
  static float InheritedAlpha(const GameObject* object);
  static bool AllowsRaycasts(const GameObject* object);
  static bool AllowsInteraction(const GameObject* object);

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine::UI
