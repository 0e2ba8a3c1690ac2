#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace club {

// The sign-in and connection manager the scripts drive (registered as "NetManagertoLua").
// A plain component: the start-up adds it to the manager container's scene object.
class NetManagertoLua : public engine::MonoBehaviour {};

}  // namespace club
