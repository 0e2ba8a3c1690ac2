#pragma once

#include "ui/text/HrefClickLogger.h"
#include "ui/text/InlieSpriteText.h"

namespace club {

// Logs the clicked links of the InlieSpriteText on its object.
class SpriteTextClickLogger : public HrefClickLogger<InlieSpriteText> {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace club
