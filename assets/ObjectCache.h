#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The cache of scene-object templates (single instance); released at quit. Its loads grow here.
class ObjectCache : public TessorEngine::Utility::MonoBehaviourSingle<ObjectCache> {};

}  // namespace club
