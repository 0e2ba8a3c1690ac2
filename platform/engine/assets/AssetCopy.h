#pragma once

#include "platform/engine/Object.h"

namespace engine {

// A copy of any asset object, the way the engine's instantiate works on assets: a scene object (or
// a component's object) is instantiated at the root of the active scene; a material, text, sound,
// video, animation clip, animator controller, mesh or texture becomes a new run-time asset owned
// by the asset store, with the original's name. Null (logged) for a null or destroyed original and
// for kinds that cannot be copied.
Object* InstantiateAsset(const Object* original);

}  // namespace engine
