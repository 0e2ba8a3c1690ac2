#pragma once

#include "platform/engine/Task.h"

namespace club {

// Everything the manager container holds.
class IManager {
 public:
  virtual ~IManager() = default;
  // A step-wise task; its end means the start-up is done.
  virtual engine::Task StartUp() = 0;
  virtual void Shutdown() = 0;
};

}  // namespace club
