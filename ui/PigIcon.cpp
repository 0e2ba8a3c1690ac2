/*
 * Redirects a cloned icon's object and animator references through the clone map, list entries
 * included.
 */
#include "ui/PigIcon.h"

#include "platform/engine/Instantiate.h"

namespace club {

void PigIcon::RemapReferences(const engine::CloneMap& map) {
  for (auto& state : pigStates) state = map.Remap(state);
  saleObj = map.Remap(saleObj);
  tipObj = map.Remap(tipObj);
  effectAni = map.Remap(effectAni);
}

}  // namespace club
