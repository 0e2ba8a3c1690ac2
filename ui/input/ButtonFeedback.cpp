/*
 * Starts the scale and colour animations that the button components share. Colour changes go
 * through Walk, which visits the graphic on a transform and, if asked, those below it, and either
 * starts a tween for each one or sets its colour directly. Scale changes act on the one transform
 * only, since its children follow it.
 */
#include "ui/input/ButtonFeedback.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/TransformShortcuts.h"

namespace GameUI::feedback {

namespace {

// The single tangent is used for both sides of the key, so the curve runs through it without a
// kink.
tween::Keyframe Key(float time, float value, float tangent, float inWeight, float outWeight, bool weighted) {
  tween::Keyframe key{time, value, tangent, tangent};
  key.inWeight = inWeight;
  key.outWeight = outWeight;
  key.weighted = weighted;
  return key;
}

tween::Color ToTween(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

void TweenGraphicColor(engine::UI::Graphic* graphic, engine::Color color, float duration) {
  // The tween runs on after this call and the graphic may be destroyed meanwhile, so both lambdas
  // hold a Ref and look it up each time. Once it is gone, the getter yields a default colour and
  // the setter does nothing.
  engine::Ref<engine::UI::Graphic> target(graphic);
  tween::To<tween::Color>(
      [target] {
        engine::UI::Graphic* g = target.Get();
        return g != nullptr ? ToTween(g->GetColor()) : tween::Color{};
      },
      [target](const tween::Color& c) {
        if (engine::UI::Graphic* g = target.Get()) g->SetColor({c.r, c.g, c.b, c.a});
      },
      ToTween(color), duration)
      ->SetTarget(graphic)
      .SetEase(tween::Ease::Linear);
}

// Parent first, then children depth first. `apply` is called before Walk returns, so callers may
// capture their locals by reference.
template <class Apply>
void Walk(engine::Transform* target, bool recursive, const Apply& apply) {
  if (!engine::IsAlive(target)) return;
  if (auto* graphic = target->GetGameObject()->GetComponent<engine::UI::Graphic>()) apply(graphic);
  if (!recursive) return;
  for (std::size_t i = 0; i < target->GetChildCount(); ++i) Walk(target->GetChild(i), true, apply);
}

}  // namespace

// Traced for a release from scale 0.9 to 1 over 0.16 s: at about 0.08 s the curve gives 1.098, so
// the scale is 0.9 + 0.1 * 1.098 = 1.0098; at about 0.13 s it gives 0.928, so 0.9928; at the end
// exactly 1.
tween::AnimationCurve DefaultReleaseCurve() {
  // The end keys were never given weights of their own (0 stands for "none"); the inner keys were.
  return tween::AnimationCurve({Key(0, 0, 2, 0, 0, false), Key(0.5003868f, 1.09817f, 0.07654519f, 0.3333333f, 0.4803237f, true),
                                Key(0.8122246f, 0.9283631f, 0.005107888f, 0.3227522f, 0.6487905f, true),
                                Key(1, 1, 0, 0, 0, false)});
}

void TweenScale(engine::Transform* target, engine::Vector3 scale, float duration, tween::Ease ease) {
  if (!engine::IsAlive(target)) return;
  tween::DOScale(target, scale, duration)->SetEase(ease);
}

void TweenScale(engine::Transform* target, engine::Vector3 scale, float duration, const tween::AnimationCurve& curve) {
  if (!engine::IsAlive(target)) return;
  tween::DOScale(target, scale, duration)->SetEase(curve);
}

void TweenColor(engine::Transform* target, engine::Color color, float duration, bool recursive) {
  Walk(target, recursive, [&](engine::UI::Graphic* graphic) { TweenGraphicColor(graphic, color, duration); });
}

void SetColor(engine::Transform* target, engine::Color color, bool recursive) {
  Walk(target, recursive, [&](engine::UI::Graphic* graphic) { graphic->SetColor(color); });
}

}  // namespace GameUI::feedback
