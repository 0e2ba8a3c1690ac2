/*
 * Reports whether the user is pressing, by mouse button or first touch, from the engine's current
 * input state.
 */
#include "core/scene/TouchUtil.h"

#include "platform/engine/Input.h"

namespace club {

bool TouchUtil::IsPressing() {
  if (engine::Input::GetMouseButton(0)) return true;
  // Checked before touch 0 is read, as there may be none.
  if (engine::Input::GetTouchCount() < 1) return false;
  const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
  return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved ||
         phase == engine::TouchPhase::Stationary;
}

}  // namespace club
