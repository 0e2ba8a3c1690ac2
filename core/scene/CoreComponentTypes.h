#pragma once

namespace club {

// Registers the core's small components (FpsLabel, SkinnedBoneBinder, BoneHolder, ScreenshotTest,
// EmptyBehaviour and the screen adapters) with the engine's type registry and their template
// fields, so that scene templates can carry them. Idempotent; after the platform's types.
void RegisterCoreComponentTypes();

}  // namespace club
