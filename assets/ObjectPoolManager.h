#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace club {

// Named pools of template copies handed out by index (registered as "ObjectPoolManager"). A plain
// component that the start-up adds to the manager container's scene object; the pools grow here.
class ObjectPoolManager : public engine::MonoBehaviour {};

}  // namespace club
