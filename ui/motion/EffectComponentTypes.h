#pragma once

namespace club {

// The coin fly, light sweep, tilt and waypoint components, the path component they drive, the pig
// icon, the rolling numbers, the wheel and the guide mask: their types and template fields. Called
// by RegisterUIComponentTypes.
void RegisterEffectComponentTypes();

}  // namespace club
