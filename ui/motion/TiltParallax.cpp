/*
 * Turns tilt readings into a small offset and rotation around a remembered start pose. Each Follow
 * call picks the drag or the device input, filters it into filteredInput, scales it to a factor
 * from 0 to 1 per axis and eases the object toward the resulting pose. Targets are computed from
 * startPosition and startAngles, not from the current pose, so the shifts do not add up over
 * frames.
 */
#include "ui/motion/TiltParallax.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Input.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/text/Text.h"

namespace club {
namespace {

// Takes the new reading only when its size moved by at least `threshold` from the kept one.
float Filter(float reading, float kept, float threshold) {
  // With a threshold of 0.015 and 0.30 kept, a reading of 0.31 is dropped and 0.32 is taken.
  return std::abs(std::abs(reading) - std::abs(kept)) >= threshold ? reading : kept;
}

}  // namespace

float TiltParallax::TiltFactor(float tilt, float deadZone, float saturation) {
  const float size = std::abs(tilt);
  if (size > saturation) return 1;
  if (size < deadZone) return 0;
  const float span = saturation - deadZone;
  // The tests above leave a zero span only for a tilt exactly on both limits; returning here
  // avoids 0 / 0.
  if (!(span > 0)) return 1;
  // A tilt of 0.45 between 0.15 and 0.75 gives 0.3 / 0.6 = 0.5.
  return (size - deadZone) / span;
}

void TiltParallax::Awake() {
  engine::Transform* own = GetTransform();
  moved_ = own;
  if (own == nullptr) return;
  startPosition = own->GetPosition();
  startAngles = own->GetEulerAngles();
}

void TiltParallax::Reset(bool isActive) {
  active = isActive;
  filteredInput = {};
  if (engine::Transform* moved = moved_.Get()) {
    startPosition = moved->GetPosition();
    startAngles = moved->GetEulerAngles();
  }
}

void TiltParallax::Follow() {
  engine::Transform* moved = moved_.Get();
  if (moved == nullptr || !active) return;
  float x = 0;
  float y = 0;
  if (showUI) {
    // Without a drag the object stays where it is; it does not ease back to the start.
    if (!dragging) return;
    x = dragX;
    y = dragY;
  } else {
    const engine::Vector3 acceleration = engine::Input::GetAcceleration();
    x = acceleration.x;
    y = acceleration.y;
  }
  filteredInput.x = Filter(x, filteredInput.x, sensetive);
  // Only a phone tilted away from the player counts; the other way reads as upright.
  filteredInput.y = Filter(y <= 0 ? y : 0.0f, filteredInput.y, sensetive);

  engine::UI::Text* xText = Xtext.Get();
  engine::UI::Text* yText = Ytext.Get();
  if (xText != nullptr && yText != nullptr) {
    xText->SetText(fmt::format("{}", filteredInput.x));
    yText->SetText(fmt::format("{}", filteredInput.y));
  }

  const float fx = TiltFactor(filteredInput.x, deltaMinX, deltaMaxX);
  const float fy = TiltFactor(filteredInput.y, deltaMinY, deltaMaxY);
  float shiftX = fx * X_Offset;
  // TiltFactor drops the sign, so it is put back here: x = -0.45 with the default limits and
  // X_Offset -1.25 gives -0.625, then 0.625.
  if (filteredInput.x < 0) shiftX = -shiftX;
  if (XInverse) shiftX = -shiftX;
  float shiftY = fy * Y_Offset;
  if (filteredInput.y < 0) shiftY = -shiftY;
  if (YInverse) shiftY = -shiftY;
  const engine::Vector3 current = moved->GetPosition();
  targetPosition = {shiftX + startPosition.x, shiftY + startPosition.y, current.z};
  // `time` is the fraction of the remaining way covered per call, not seconds.
  const float step = std::clamp(time, 0.0f, 1.0f);
  moved->SetPosition(current + (targetPosition - current) * step);

  float turnY = fx * Y_RotationOffset;
  if (filteredInput.x < 0) turnY = -turnY;
  const engine::Vector3 angles{-(fy * X_RotationOffset + startAngles.x), startAngles.y + turnY, startAngles.z};
  moved->SetRotation(engine::Quaternion::Slerp(moved->GetRotation(), engine::Quaternion::Euler(angles), time));
}

void TiltParallax::RemapReferences(const engine::CloneMap& map) {
  Xtext = map.Remap(Xtext);
  Ytext = map.Remap(Ytext);
}

}  // namespace club
