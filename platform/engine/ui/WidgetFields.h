#pragma once

namespace engine::UI {

// Template fields (ComponentFields) of the layout, slider, scrollbar, input, dropdown, scroll view,
// mask and effect components. Called by RegisterUIComponentFields.
void RegisterWidgetFields();

}  // namespace engine::UI
