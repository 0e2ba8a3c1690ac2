#pragma once

namespace club {

// Registers the UI components that panel templates carry with the engine's type registry and
// their template fields (under their own field names), the clip-event methods and animator state
// behaviours among them, and the sorting layer "UI". Idempotent; after the platform's types.
void RegisterUIComponentTypes();

}  // namespace club
