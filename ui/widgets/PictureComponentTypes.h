#pragma once

namespace club {

// The icon, raw image, render-texture camera, skeleton and particle widgets: their types and
// template fields. Called by RegisterUIComponentTypes.
void RegisterPictureComponentTypes();

}  // namespace club
