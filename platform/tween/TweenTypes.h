#pragma once

namespace tween {

// Registers the package's component classes in the engine's type registry (bases are the
// engine's, registered by the player). Called from the explicit registration list of whoever
// links the package; safe to call again.
void RegisterTweenTypes();

}  // namespace tween
