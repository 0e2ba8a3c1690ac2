#pragma once

namespace engine::UI {

// Registers the toolkit's classes in the engine's type registry ("engine.UI.Image" ...) and the
// methods that persistent event calls can name. Runs when the toolkit is first used on a player;
// callers that look types up by name before that (binders) call it themselves. Safe to repeat.
void RegisterUITypes();

}  // namespace engine::UI
