#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/Animator.h"

namespace club {

// The pig icon of a panel: it only holds the references that scripts read and write (the icon's
// state objects, the sale marker, the tip and the effect animator); it does nothing by itself.
class PigIcon : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> pigStates;
  engine::Ref<engine::GameObject> saleObj;
  engine::Ref<engine::GameObject> tipObj;
  engine::Ref<engine::Animator> effectAni;

  // Bound for the icon's click; the scripts handle the click themselves.
  void ClickGoto() {}

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace club
