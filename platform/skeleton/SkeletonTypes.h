#pragma once

namespace skeleton {

// Adds the runtime's components to the engine's type registry (after the engine's own); safe to
// call again.
void RegisterSkeletonTypes();

}  // namespace skeleton
