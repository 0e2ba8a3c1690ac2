#pragma once

#include "platform/tween/AnimationCurve.h"

namespace engine {

// The engine's keyframe curve (cubic Hermite segments, held outside the key range) is the one the
// tween package already keeps for its custom eases; one type serves both.
using AnimationCurve = tween::AnimationCurve;
using Keyframe = tween::Keyframe;

}  // namespace engine
