// The tween operations of the panel manager: the tween components of templates, started again
// with new values, played, rewound, and their completion and play events.
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "panels/PanelManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/TweenAnimation.h"

namespace ClubFramework {

namespace {

using tween::TweenAnimation;

// Numbers in log lines as the scripts' side writes them ("NaN", "Infinity").
std::string NumberText(float value, const char* finiteFormat) {
  // These cases come first because fmt would write "nan" and "inf". The format is passed at run
  // time so that one function serves both "{:.2f}" and "{}"; it must therefore be a valid format
  // for a float, as the compiler does not check it.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return fmt::format(fmt::runtime(finiteFormat), value);
}

// The third number is fixed, as the moves have no depth: (12.5, NaN) gives "(12.50, NaN, 0.00)".
std::string VectorText(float x, float y) {
  return "(" + NumberText(x, "{:.2f}") + ", " + NumberText(y, "{:.2f}") + ", 0.00)";
}

// Builds a new tween from the component's fields and plays it, also when the template does not
// play on its own (without a target nothing is built, and the previous tween plays).
void BuildAndPlay(TweenAnimation& component) {
  // Callers must set the fields before this call: the values enter the tween when it is created,
  // so DOPlay alone would run the previous tween with its old values.
  component.CreateTween();
  component.DOPlay();
}

// Sets the depth to 0 too. The move end points here also have z = 0, so the whole move stays in
// one plane.
void SetAnchored(TweenAnimation& component, float x, float y) {
  engine::GameObject* object = component.GetGameObject();
  if (auto* rect = object != nullptr ? dynamic_cast<engine::RectTransform*>(object->GetTransform()) : nullptr) {
    rect->SetAnchoredPosition3D({x, y, 0});
  }
}

// The event of a callback setter: a component whose switch is off first gets a new, empty one
// (its tween never raises it).
std::shared_ptr<tween::TweenEvent>& EventFor(std::shared_ptr<tween::TweenEvent>& event, bool switchedOn) {
  // Replacing the pointer also drops the listeners of the old event from this component. The
  // result refers to the component's own field and is never null, so callers can use it without a
  // check.
  if (!switchedOn || !event) event = std::make_shared<tween::TweenEvent>();
  return event;
}

}  // namespace

// Finds a tween component by kind and registers it with the behaviour. The returned id can then
// serve as the widget id in the play and callback methods.
std::int32_t PanelManager::GetDOTweenAnimation(const BehaviourAddress& at, std::int32_t kind,
                                               const std::string& childName) {
  LuaBehaviour* behaviour = at.Behaviour();
  if (behaviour == nullptr) return LuaBehaviour::INVALID_ID;
  engine::GameObject* object = behaviour->GetGameObject();
  if (object == nullptr) return LuaBehaviour::INVALID_ID;
  // An empty name searches the behaviour's own object. A name that is not found ends the search,
  // with no fallback to that object.
  if (!childName.empty()) {
    engine::Transform* child = object->GetTransform()->Find(childName);
    if (child == nullptr) return LuaBehaviour::INVALID_ID;
    object = child->GetGameObject();
  }
  for (TweenAnimation* component : object->GetComponents<TweenAnimation>()) {
    // The kind is compared with the numeric value of animationType, so the scripts' numbers depend
    // on the order of that enum. With several components of one kind the first wins.
    if (static_cast<std::int32_t>(component->animationType) == kind) return behaviour->AddBehaviour(component);
  }
  return LuaBehaviour::INVALID_ID;
}

// With isFrom the given point is where the tween starts, and the widget's current position is
// where it ends; otherwise it is the other way round. The values stay in the component and also
// serve later plays that do not set them.
void PanelManager::DOTweenAnimationPlayMove(const WidgetAddress& at, float duration, float delay, bool isFrom, float x,
                                            float y) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  component->delay = delay;
  component->duration = duration;
  component->isFrom = isFrom;
  component->endValueV3 = {x, y, 0};
  BuildAndPlay(*component);
}

void PanelManager::DOTweenAnimationPlayMove_Type(const WidgetAddress& at, std::int32_t ease, float duration,
                                                 float delay, bool isFrom, float x, float y) {
  // The ease has to be in the component before the call below builds the tween. It stays there, so
  // a later DOTweenAnimationPlayMove uses it too.
  if (TweenAnimation* component = at.Get<TweenAnimation>()) component->easeType = static_cast<tween::Ease>(ease);
  DOTweenAnimationPlayMove(at, duration, delay, isFrom, x, y);
}

// Checks the numbers, puts the widget at the start point and then tweens it. The shorter overloads
// end up here, so the checks hold for them as well.
void PanelManager::SetDOTweenAnimationPlayMove(const WidgetAddress& at, float duration, float delay, bool isFrom,
                                               float startX, float startY, float endX, float endY) {
  LuaBehaviour* behaviour = at.Behaviour();
  if (behaviour == nullptr) return;
  // Every failed check is logged; any of them stops the move (a NaN position would place the
  // widget nowhere).
  bool valid = true;
  // Only records the failure and does not return, so one call can log several messages: an end
  // point of (NaN, Infinity) logs both end_pos lines.
  auto fail = [&valid](const std::string& text) {
    engine::Console::LogError("SetDOTweenAnimationPlayMove failed. " + text);
    valid = false;
  };
  if (!std::isfinite(startX) || !std::isfinite(startY)) fail("start_pos is invalid! " + VectorText(startX, startY));
  if (std::isnan(endX) || std::isnan(endY)) fail("end_pos value has a NaN! " + VectorText(endX, endY));
  if (std::isinf(endX) || std::isinf(endY)) fail("end_pos value has a Infinity! " + VectorText(endX, endY));
  // Written as a negation so that NaN is refused along with zero and negative values; a test for
  // duration <= 0 would let NaN through.
  if (!(duration > 0)) fail("p_duration is less than zero! " + NumberText(duration, "{}"));
  if (!valid) return;
  // Looked up after the checks, so bad numbers are logged even when the widget has no tween
  // component.
  TweenAnimation* component = behaviour->GetBehaviour<TweenAnimation>(at.widgetId);
  if (component == nullptr) return;
  // Must come before the tween is built and played, as the tween takes the widget's current
  // position as its other end point.
  SetAnchored(*component, startX, startY);
  component->isFrom = isFrom;
  component->delay = delay;
  component->duration = duration;
  component->endValueV3 = {endX, endY, 0};
  BuildAndPlay(*component);
}

void PanelManager::SetDOTweenAnimationPlayMove(const WidgetAddress& at, bool isFrom, float startX, float startY,
                                               float endX, float endY) {
  SetDOTweenAnimationPlayMove(at, 1.0f, 0.0f, isFrom, startX, startY, endX, endY);
}

void PanelManager::SetDOTweenAnimationPlayMove(const WidgetAddress& at, float startX, float startY, float endX,
                                               float endY) {
  // An address of depth 2 gets the short move of 0.3 s, any other depth 1 s. There is no delay,
  // and the end point is the target.
  const float duration = at.Depth() == 2 ? 0.3f : 1.0f;
  SetDOTweenAnimationPlayMove(at, duration, 0.0f, false, startX, startY, endX, endY);
}

void PanelManager::DOTweenBezierAnimationPlayMove(const WidgetAddress& at, float x, float y, float /*unused1*/,
                                                  float /*unused2*/) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  SetAnchored(*component, x, y);
  // The curve is a fixed arch derived from the start point. For (100, 200) the control points are
  // (150, 300) and (250, 300) and the end is (180, 200). Duration and delay are whatever the
  // component already holds.
  component->controlPoint1 = {x + 50, y + 100};
  component->controlPoint2 = {x + 150, y + 100};
  component->endValueV3 = {x + 80, y, 0};
  BuildAndPlay(*component);
}

void PanelManager::DOTweenAnimationPlayScale(const WidgetAddress& at, float duration, float delay, bool isFrom, float x,
                                             float y) {
  // Scale and move share the same fields. What gets animated depends on the component's
  // animationType, which is not changed here, so the address must name a scale component.
  DOTweenAnimationPlayMove(at, duration, delay, isFrom, x, y);
}

// Leaves delay and isFrom alone, so values from an earlier call still apply: after a move with a
// delay of 2 s, this one waits 2 s too.
void PanelManager::DOTweenAnimationPlayEnd(const WidgetAddress& at, float duration, float x, float y) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  component->duration = duration;
  component->endValueV3 = {x, y, 0};
  BuildAndPlay(*component);
}

void PanelManager::DOTweenAnimationPlayText(const WidgetAddress& at, float duration, const std::string& text) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  component->duration = duration;
  // Text tweens take their target from the string field; the vector and float end values are left
  // as they were.
  component->endValueString = text;
  BuildAndPlay(*component);
}

void PanelManager::DOTweenAnimationPlayFade(const WidgetAddress& at, float duration, float delay, bool isFrom,
                                            float alpha) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  component->delay = delay;
  component->duration = duration;
  component->isFrom = isFrom;
  // Fades read the float field, not the vector that moves use: 0 is transparent, 1 opaque.
  component->endValueFloat = alpha;
  BuildAndPlay(*component);
}

void PanelManager::DOTweenAnimationPlayFade_Type(const WidgetAddress& at, std::int32_t ease, float duration,
                                                 float delay, bool isFrom, float alpha) {
  if (TweenAnimation* component = at.Get<TweenAnimation>()) component->easeType = static_cast<tween::Ease>(ease);
  DOTweenAnimationPlayFade(at, duration, delay, isFrom, alpha);
}

// Does not go through BuildAndPlay, as no new values are given. Without restart a paused tween
// continues from where it stands.
void PanelManager::DOTweenAnimationPlay(const WidgetAddress& at, bool restart) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  if (restart) {
    component->DORestart(true);
  } else {
    component->DOPlay();
  }
}

void PanelManager::DOTweenAnimationPlayAll(const WidgetAddress& at) {
  if (TweenAnimation* component = at.Get<TweenAnimation>()) component->DOPlayAll();
}

void PanelManager::DOTweenAnimationRewind(const WidgetAddress& at) {
  if (TweenAnimation* component = at.Get<TweenAnimation>()) component->DORewind();
}

// Acts on all tween components of the object, not only the addressed one.
void PanelManager::DOTweenAnimationRewindAll(const WidgetAddress& at) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  const std::vector<TweenAnimation*> all = component->GetGameObject()->GetComponents<TweenAnimation>();
  // Goes from last to first, so when several tweens drive the same property, the start value of
  // the first component is the one that remains.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    // The local shared pointer keeps the tween alive while it is rewound. A tween that has not
    // started has changed nothing yet and is skipped.
    const std::shared_ptr<tween::Tween> current = (*it)->tween;
    if (current && current->HasStarted()) current->Rewind(true);
  }
}

void PanelManager::DOTweenAnimationPlayForward(const WidgetAddress& at) {
  if (TweenAnimation* component = at.Get<TweenAnimation>()) component->DOPlayForwardAll();
}

void PanelManager::DOTweenAnimationPlayBackwards(const WidgetAddress& at) {
  if (TweenAnimation* component = at.Get<TweenAnimation>()) component->DOPlayBackwardsAll();
}

// Replaces earlier completion callbacks. After one run the listener stays but does nothing, so a
// caller that plays the tween again must set the callback again.
void PanelManager::SetOnComplete(const WidgetAddress& at, const System::Action& callback) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  std::shared_ptr<tween::TweenEvent>& event = EventFor(component->onComplete, component->hasOnComplete);
  event->RemoveAllListeners();
  // Runs once: the callback is forgotten before it runs.
  auto pending = std::make_shared<System::Action>(callback);
  // The action sits behind a shared pointer, so copies of the listener share one slot and cannot
  // each run it once.
  event->AddListener([pending] {
    // Taken out and cleared first, so a callback that completes the tween again does not re-enter
    // itself, and one that sets a new callback is not disturbed. An empty callback is allowed and
    // just clears the event.
    System::Action once = std::move(*pending);
    *pending = {};
    if (once) once();
  });
}

// Unlike SetOnComplete this is not limited to one run: the callback runs each time the event is
// raised, with the flag given here and not a state of the tween.
void PanelManager::SetOnPlay(const WidgetAddress& at, bool flag, const System::Action_bool& callback) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  std::shared_ptr<tween::TweenEvent>& event = EventFor(component->onPlay, component->hasOnPlay);
  event->RemoveAllListeners();
  event->AddListener([callback, flag] {
    if (callback) callback(flag);
  });
}

void PanelManager::RemoveAllOnComplete(const WidgetAddress& at) {
  TweenAnimation* component = at.Get<TweenAnimation>();
  if (component == nullptr) return;
  EventFor(component->onComplete, component->hasOnComplete)->RemoveAllListeners();
}

}  // namespace ClubFramework
