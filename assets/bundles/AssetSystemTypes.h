#pragma once

namespace club {

// Registers the asset system's data asset classes ("KelmManifest", "DefaultAssetProvider") with the
// engine, after the engine's own asset types. Idempotent; the start-up calls it before any bundle
// root is loaded.
void RegisterAssetSystemTypes();

}  // namespace club
