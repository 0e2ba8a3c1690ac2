#pragma once

namespace club {

// Registers the localised text and sprite components with the engine's type registry and their
// template fields ("Key", "sysLanguage"; "m_sprite_name", "m_mantexturename"), so that panel
// templates can carry them. Idempotent; after the platform's types.
void RegisterLocalisedComponentTypes();

}  // namespace club
