#pragma once

namespace club {

// The recycling lists and the scroll and drag helpers: their types and template fields. Called
// by RegisterUIComponentTypes.
void RegisterScrollListComponentTypes();

}  // namespace club
