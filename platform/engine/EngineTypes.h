#pragma once

namespace engine {

// Registers the engine's own classes in the type registry, bases first. Called by the Player's
// constructor; safe to call again. Each engine layer that adds component classes adds them here (or
// in its own explicit list called from here), never through static initialisers.
void RegisterEngineTypes();

}  // namespace engine
