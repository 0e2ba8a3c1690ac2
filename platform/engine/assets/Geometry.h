#pragma once

// Material vectors, sprite borders and colours: the engine's own value types.
#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector.h"
