#pragma once

// Material vectors, sprite borders and colours: the engine's own value types.
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"
