#pragma once

namespace engine::UI {

// Template fields (ComponentFields) of the layout, control, scroll, mask and effect components, so
// that stored templates carry them. Called by RegisterUITypes.
void RegisterUIComponentFields();

}  // namespace engine::UI
