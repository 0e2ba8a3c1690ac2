#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The cache of audio clips (single instance); released at quit. Its loads grow here.
class AudioCache : public TessorEngine::Utility::MonoBehaviourSingle<AudioCache> {};

}  // namespace club
