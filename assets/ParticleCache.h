#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The cache of particle effect templates (single instance); released at quit. Its loads grow here.
class ParticleCache : public TessorEngine::Utility::MonoBehaviourSingle<ParticleCache> {};

}  // namespace club
