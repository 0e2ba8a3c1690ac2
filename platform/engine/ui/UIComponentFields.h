#pragma once

namespace engine::UI {

// The stored fields of the UI toolkit's components in templates and scenes (canvases, graphics,
// controls and their persistent listeners). RegisterUITypes calls it; idempotent.
void RegisterUIComponentFields();

}  // namespace engine::UI
