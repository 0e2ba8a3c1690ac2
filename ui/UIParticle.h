#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/MonoBehaviour.h"

namespace club {

// The component of a particle widget. Its budget hook is installed by the start-up (it answers the
// particle manager's FakeNum) and cleared when the panel manager shuts down; the particle loading
// grows here.
class UIParticle : public engine::MonoBehaviour {
 public:
  static inline std::function<std::int32_t()> getParticleManagerFakeNum;
};

}  // namespace club
