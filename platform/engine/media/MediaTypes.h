#pragma once

namespace engine {

// Registers the media classes in the type registry (the engine's own first); safe to call again.
// The start-up calls it; the media layer also calls it on first use.
void RegisterMediaTypes();

}  // namespace engine
