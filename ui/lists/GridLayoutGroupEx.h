#pragma once

#include "platform/engine/ui/layout/GridLayoutGroup.h"

namespace club {

// The engine's grid layout group with the template's reverse-order flag: the panel manager puts
// copies made under such a grid first instead of last.
class GridLayoutGroupEx : public engine::UI::GridLayoutGroup {
 public:
  bool m_ReverseOrder = false;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace club
