#pragma once

namespace club {

// Registers the video components of panels (PigVedio, RobotVideo, OrvaneAVComponentScript) with
// the engine's type registry and their template fields. Idempotent; the start-up calls it.
void RegisterVideoComponentTypes();

}  // namespace club
