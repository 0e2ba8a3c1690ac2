#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace club {

// A component that does nothing.
class EmptyBehaviour : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace club
