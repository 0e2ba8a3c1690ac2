#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace engine {
class Transform;
}

// The touch feedback that the press-feedback buttons share. Every tween takes the transform or the
// graphic it animates as its target, so a destroyed button's tweens die silently.
namespace GameUI::feedback {

// Grey 160/255 at full alpha: the tint of a pressed button.
inline constexpr engine::Color kPressColor{160.0f / 255.0f, 160.0f / 255.0f, 160.0f / 255.0f, 1};
inline constexpr engine::Vector3 kPressScale{0.9f, 0.9f, 0.9f};
inline constexpr float kDuration = 0.16f;

// The springy release: over 1 at half time, under 1 after, then 1.
tween::AnimationCurve DefaultReleaseCurve();

// Tweens the local scale of `target` (nothing for none).
void TweenScale(engine::Transform* target, engine::Vector3 scale, float duration, tween::Ease ease);
void TweenScale(engine::Transform* target, engine::Vector3 scale, float duration, const tween::AnimationCurve& curve);

// Tweens the colour of the graphic on `target`'s object linearly, then, when `recursive`, of
// every child in order, recursively. Nothing for none.
void TweenColor(engine::Transform* target, engine::Color color, float duration, bool recursive);
// The same walk, setting the colour at once.
void SetColor(engine::Transform* target, engine::Color color, bool recursive);

}  // namespace GameUI::feedback
