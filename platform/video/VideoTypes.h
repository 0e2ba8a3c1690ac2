#pragma once

namespace video {

// Adds the package's components to the engine's type registry (after the engine's own); safe to
// call again.
void RegisterVideoTypes();

}  // namespace video
