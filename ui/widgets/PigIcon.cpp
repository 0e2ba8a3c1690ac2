/*
 * Copies the icon and redirects its references into the cloned tree; because Clone gives the copy
 * its own list, RemapReferences can overwrite entries in place without changing the original icon.
 */
#include "ui/widgets/PigIcon.h"

#include "platform/engine/Instantiate.h"

namespace club {

std::shared_ptr<engine::Component> PigIcon::Clone() const {
  auto copy = std::make_shared<PigIcon>(*this);
  copy->pigStates = std::make_shared<StateList>(pigStates->items);  // its own list, not the original's
  return copy;
}

void PigIcon::RemapReferences(const engine::CloneMap& map) {
  for (auto& state : pigStates->items) state = map.Remap(state);
  saleObj = map.Remap(saleObj);
  tipObj = map.Remap(tipObj);
  effectAni = map.Remap(effectAni);
}

}  // namespace club
