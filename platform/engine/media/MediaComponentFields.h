#pragma once

namespace engine {

// The stored fields of the media components (audio, animation, particles, renderers, cameras) in
// templates and scenes. RegisterMediaTypes calls it; idempotent.
void RegisterMediaComponentFields();

}  // namespace engine
