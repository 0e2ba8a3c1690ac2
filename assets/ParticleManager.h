#pragma once

#include <cstdint>

#include "core/MonoBehaviourSingle.h"

namespace club {

// Hands out effect instances by key and type (single instance). Its budget of real effects per
// effect type, FakeNum, is also read by UI particles through the hook the start-up installs: at 0
// they load nothing. The instances grow here.
class ParticleManager : public TessorEngine::Utility::MonoBehaviourSingle<ParticleManager> {
 public:
  std::int32_t FakeNum = 50;
};

}  // namespace club
