#pragma once

namespace club {

// The coin fly, light sweep, tilt and waypoint components, the path component they drive and the
// pig icon: their types and template fields. Called by RegisterUIComponentTypes.
void RegisterEffectComponentTypes();

}  // namespace club
