#pragma once

#include <memory>

#include "platform/bridge/Containers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/Animator.h"

namespace club {

// The pig icon of a panel: it only holds the references that scripts read and write (the icon's
// state objects, the sale marker, the tip and the effect animator); it does nothing by itself.
// Scripts get the state list itself, so that what they add to it stays on the icon.
class PigIcon : public engine::MonoBehaviour {
 public:
  using StateList = bridge::HostList<engine::Ref<engine::GameObject>>;

  std::shared_ptr<StateList> pigStates = std::make_shared<StateList>();
  engine::Ref<engine::GameObject> saleObj;
  engine::Ref<engine::GameObject> tipObj;
  engine::Ref<engine::Animator> effectAni;

  // Bound for the icon's click; the scripts handle the click themselves.
  void ClickGoto() {}

  std::shared_ptr<engine::Component> Clone() const override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace club
