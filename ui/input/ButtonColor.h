#pragma once

#include "ui/input/ButtonBase.h"

namespace GameUI {

// A ButtonBase whose feedback tints the graphics of its animated transform: to `pressColor` on
// press, back to opaque white on release (and, when `recursive`, those of every descendant).
class ButtonColor : public ButtonBase {
 public:
  engine::Color pressColor = feedback::kPressColor;
  bool recursive = true;

  void PlayTweenDown() override;
  void PlayTweenUp() override;
  // Tweens the graphic on the transform (and with _recursive its descendants) to _color.
  void Do_PlayTweenColor(engine::Transform* _tTween, engine::Color _color, float _duration, bool _recursive);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;
};

}  // namespace GameUI
