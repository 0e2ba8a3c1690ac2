#pragma once

#include <string>

#include "platform/engine/MonoBehaviour.h"

namespace club {

// A persistent scene object whose only job is to run step-wise tasks for plain objects that have
// no component of their own. Destroying its object ends those tasks.
class CoroutineHost : public engine::MonoBehaviour {
 public:
  // A new scene object of that name, kept across scene changes, carrying a new host.
  static CoroutineHost* Create(const std::string& name);
};

}  // namespace club
