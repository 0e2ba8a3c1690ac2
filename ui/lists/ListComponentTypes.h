#pragma once

namespace club {

// The paged and simple lists, page dots, page views and the list view assister and fader: their
// types. Called by RegisterUIComponentTypes.
void RegisterListComponentTypes();

}  // namespace club
