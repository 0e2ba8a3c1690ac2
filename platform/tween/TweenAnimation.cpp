/*
 * Builds a tween from the component's template fields and keeps it in `tween`. CreateTween picks
 * BuildBezier or BuildByKind, which get an accessor pair for the target and wrap it in a tween;
 * shared settings and event bindings are applied afterwards. The DO methods without All pass
 * straight to `tween`, those with All to the package. BuildBezier may add a second animation,
 * scaleSteps_, which runs beside `tween` and is not reached by the controls on it.
 */
#include "platform/tween/TweenAnimation.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/Console.h"
#include "platform/tween/Shortcuts.h"

namespace tween {

using Kind = TweenAnimationKind;

int TweenEvent::AddListener(Callback callback) {
  const int id = nextId_++;
  if (callback) listeners_.emplace_back(id, std::move(callback));
  return id;
}

void TweenEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void TweenEvent::RemoveAllListeners() {
  listeners_.clear();
}

void TweenEvent::Invoke() const {
  // A listener removed during the round still runs in it, and one added waits for the next.
  const auto copy = listeners_;
  for (const auto& [id, callback] : copy) callback();
}

// Members left out of the list take their default initialisers, random_ included: it restarts from
// its fixed seed, so copies with equal fields and start draw the same first curve.
TweenAnimation::TweenAnimation(const TweenAnimation& other)
    : MonoBehaviour(other), TweenAnimationFields(other) {}

void TweenAnimation::RemapReferences(const engine::CloneMap& map) {
  target = map.Remap(target);
}

void TweenAnimation::Awake() {
  // The two switches hold back this automatic build only; CreateTween itself does not look at
  // them.
  if (isActive && isValid) CreateTween();
}

void TweenAnimation::OnDestroy() {
  // The path and scale tweens of the Bezier move have no target to die with.
  if (TweenManager::Find() == nullptr) return;
  if (animationType == Kind::BezierMove && tween) tween->Kill();
  if (scaleSteps_) scaleSteps_->Kill();
}

void TweenAnimation::CreateTween() {
  engine::GameObject* object = target.Get();
  if (object == nullptr) {
    engine::Console::LogWarning("TweenAnimation: no target, no tween is built", this);
    return;
  }
  std::shared_ptr<Tween> built =
      animationType == Kind::BezierMove ? BuildBezier(*object) : BuildByKind(*object);
  if (!built) return;
  if (isFrom)
    built->From(isRelative);
  else if (isRelative)
    built->SetRelative(true);
  if (animationType != Kind::BezierMove) built->SetTarget(object);
  built->SetDelay(delay).SetLoops(loops, loopType).SetAutoKill(autoKill).SetSpeedBased(isSpeedBased);
  if (easeType == Ease::INTERNAL_Custom)
    built->SetEase(easeCurve);
  else
    built->SetEase(easeType);
  if (!id.empty()) built->SetId(id);
  built->SetUpdate(isIndependentUpdate);
  BindEvents(*built);
  // Pausing also clears the pending play, so the play event waits for a later DOPlay. No pause
  // callback is bound, so nothing is raised here.
  if (!autoPlay) built->Pause();
  // Assigned before the created event, so its listeners can already use the new tween through the
  // component.
  tween = built;
  if (hasOnTweenCreated && onTweenCreated) onTweenCreated->Invoke();
}

void TweenAnimation::BindEvents(Tween& built) {
  // A tween can outlive its component, so the callbacks hold a reference that goes null instead of
  // a bare pointer.
  engine::Ref<TweenAnimation> self = this;
  // Reads the component's event when it fires, so later listeners run too.
  auto raise = [self](std::shared_ptr<TweenEvent> TweenAnimation::*event) {
    return [self, event] {
      if (TweenAnimation* component = self.Get(); component != nullptr && component->*event)
        (component->*event)->Invoke();
    };
  };
  struct Binding {
    bool on;
    std::shared_ptr<TweenEvent> TweenAnimation::*event;
    Tween& (Tween::*bind)(Callback);
  };
  const Binding bindings[] = {{hasOnStart, &TweenAnimation::onStart, &Tween::OnStart},
                              {hasOnPlay, &TweenAnimation::onPlay, &Tween::OnPlay},
                              {hasOnUpdate, &TweenAnimation::onUpdate, &Tween::OnUpdate},
                              {hasOnStepComplete, &TweenAnimation::onStepComplete, &Tween::OnStepComplete},
                              {hasOnComplete, &TweenAnimation::onComplete, &Tween::OnComplete}};
  for (const Binding& b : bindings) {
    // A switched-off event becomes null rather than empty, so later code must test it before
    // adding listeners, and switching it on again needs a new TweenEvent.
    if (b.on)
      (built.*b.bind)(raise(b.event));
    else
      this->*b.event = nullptr;
  }
}

std::shared_ptr<Tween> TweenAnimation::BuildByKind(engine::GameObject& object) {
  const auto missing = [&](const char* what) -> std::shared_ptr<Tween> {
    engine::Console::LogWarning(std::string("TweenAnimation: the target has no ") + what + " to tween", this);
    return nullptr;
  };
  switch (animationType) {
    case Kind::Move:
    case Kind::LocalMove:
    case Kind::Scale:
    case Kind::Rotate:
    case Kind::LocalRotate: {
      Accessor<Vector3> access = TweenTargets::Vector3Of(animationType, object);
      if (!access) return missing("placement");
      auto t = To<Vector3>(access.get, access.set, endValueV3, duration);
      // optionalBool0 has two meanings: false asks for the shortest angles in a rotation, true for
      // snapping in a move or scale.
      const bool rotation = animationType == Kind::Rotate || animationType == Kind::LocalRotate;
      if (rotation)
        t->SetShortestAngles(!optionalBool0);
      else
        t->SetSnapping(optionalBool0);
      return t;
    }
    case Kind::PunchPosition:
    case Kind::PunchRotation:
    case Kind::PunchScale:
    case Kind::ShakePosition:
    case Kind::ShakeRotation:
    case Kind::ShakeScale: {
      Accessor<Vector3> access = TweenTargets::Vector3Of(animationType, object);
      if (!access) return missing("placement");
      const bool punch = animationType == Kind::PunchPosition || animationType == Kind::PunchRotation ||
                         animationType == Kind::PunchScale;
      if (punch) return Punch(access.get, access.set, endValueV3, duration, optionalInt0, optionalFloat0);
      return Shake(access.get, access.set, endValueV3, duration, optionalInt0);
    }
    case Kind::Color:
    case Kind::CameraBackgroundColor: {
      Accessor<tween::Color> access = TweenTargets::ColorOf(animationType, object);
      if (!access) return missing("colour");
      return To<tween::Color>(access.get, access.set, endValueColor, duration);
    }
    case Kind::Fade:
    case Kind::CameraAspect:
    case Kind::CameraFieldOfView:
    case Kind::CameraOrthoSize: {
      Accessor<float> access = TweenTargets::FloatOf(animationType, object);
      if (!access) return missing(animationType == Kind::Fade ? "alpha" : "camera value");
      return To<float>(access.get, access.set, endValueFloat, duration);
    }
    case Kind::Text: {
      Accessor<std::string> access = TweenTargets::TextOf(animationType, object);
      if (!access) return missing("text");
      return ToText(access.get, access.set, endValueString, duration);
    }
    case Kind::UIWidthHeight: {
      Accessor<Vector2> access = TweenTargets::Vector2Of(animationType, object);
      if (!access) return missing("rectangle size");
      auto t = To<Vector2>(access.get, access.set, endValueV2, duration);
      t->SetSnapping(optionalBool0);
      return t;
    }
    case Kind::None:
    case Kind::CameraPixelRect:
    case Kind::CameraRect:
    case Kind::BezierMove:
      break;
  }
  engine::Console::LogWarning(
      "TweenAnimation: nothing to build for kind " + std::to_string(static_cast<int>(animationType)), this);
  return nullptr;
}

std::vector<Vector3> TweenAnimation::BezierPoints(Vector3 start) {
  const auto draw = [this](float a, float b) {
    // The second value is the other end of the range, not a width, and may be the lower one: 5 and
    // 2 draw from 2 up to 5. Equal ends, or a NaN, return the first value, since the distribution
    // needs ordered ends.
    if (!(a < b) && !(b < a)) return a;
    std::uniform_real_distribution<float> between(std::fmin(a, b), std::fmax(a, b));
    return between(random_);
  };
  Vector3 p1{controlPoint1.x, controlPoint1.y, start.z};
  if (useRandom) {
    p1.x = draw(controlPoint1.x, randomRange.x);
    p1.y = draw(controlPoint1.y, randomRange.y);
  }
  Vector3 p2{controlPoint2.x, controlPoint2.y, start.z};
  // Works on the drawn p1, so it has to follow the random step: p1.x -3 with p2.x 4 turns p2.x
  // into -4. A zero on either side changes nothing.
  if (sameSign) {
    if ((p1.x < 0 && p2.x > 0) || (p1.x > 0 && p2.x < 0)) p2.x = -p2.x;
    if ((p1.y < 0 && p2.y > 0) || (p1.y > 0 && p2.y < 0)) p2.y = -p2.y;
  }
  const Vector3 p3 = endValueV3;
  std::vector<Vector3> points;
  points.reserve(50);
  // t runs from 0.02 to 1, so the start itself is not among the points and the last one is the end
  // value. At t 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
  for (int i = 1; i <= 50; ++i) {
    const float t = static_cast<float>(i) / 50.0f;
    const float u = 1 - t;
    points.push_back(start * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t));
  }
  return points;
}

std::shared_ptr<Tween> TweenAnimation::BuildBezier(engine::GameObject& object) {
  Accessor<Vector3> local = TweenTargets::Vector3Of(Kind::LocalMove, object);
  if (!local) {
    engine::Console::LogWarning("TweenAnimation: the target has no placement to tween", this);
    return nullptr;
  }
  Vector3 start{};
  // The curve is fixed now, at build time: moving the object during the delay does not change its
  // points. A getter that throws gives no tween.
  if (!engine::Guarded(this, [&] { start = local.get(); })) return nullptr;
  auto path = ToPath(local.get, local.set, BezierPoints(start), duration, PathType::CatmullRom, 10);
  if (useScaleStep) {
    Accessor<Vector3> scale = TweenTargets::Vector3Of(Kind::Scale, object);
    if (scale) {
      // Two sequences on one scale would fight over it, so the one from an earlier build goes
      // first.
      if (scaleSteps_) scaleSteps_->Kill();
      scaleSteps_ = MakeSequence();
      // CreateTween gives its delay to the path only, so the scale steps wait through an interval
      // of the same length. Loops, ease, time mode and autoPlay do not reach them either.
      scaleSteps_->AppendInterval(delay);
      for (const ScaleStep& step : scaleSteps)
        scaleSteps_->Append(
            To<Vector3>(scale.get, scale.set, Vector3{step.scale, step.scale, step.scale}, step.time));
    }
  }
  return path;
}

void TweenAnimation::DOPlay() {
  if (tween) tween->Play();
}
void TweenAnimation::DOPause() {
  if (tween) tween->Pause();
}
void TweenAnimation::DORestart(bool includeDelay) {
  if (tween) tween->Restart(includeDelay);
}
void TweenAnimation::DORewind() {
  if (tween) tween->Rewind();
}
void TweenAnimation::DOComplete() {
  if (tween) tween->Complete();
}
void TweenAnimation::DOKill() {
  if (tween) tween->Kill();
}
void TweenAnimation::DOPlayForward() {
  if (tween) tween->PlayForward();
}
void TweenAnimation::DOPlayBackwards() {
  if (tween) tween->PlayBackwards();
}
void TweenAnimation::DOPlayAll() {
  // The search uses the component's own object, not the target field, so a tween built here for
  // another object is not found.
  if (TweenManager* package = TweenManager::Find()) package->Play(GetGameObject());
}
void TweenAnimation::DOPlayForwardAll() {
  if (TweenManager* package = TweenManager::Find()) package->PlayForward(GetGameObject());
}
void TweenAnimation::DOPlayBackwardsAll() {
  if (TweenManager* package = TweenManager::Find()) package->PlayBackwards(GetGameObject());
}

void TweenAnimation::CopyFieldsFrom(const TweenAnimation& other) {
  static_cast<TweenAnimationFields&>(*this) = static_cast<const TweenAnimationFields&>(other);
}

void TweenAnimation::LoadFields(const nlohmann::json& json) {
  // The JSON has no target, so the parsed fields come with an empty one and the old is put back.
  // If parsing throws, the assignment is not reached and the fields stay as they were.
  engine::Ref<engine::GameObject> keep = target;
  static_cast<TweenAnimationFields&>(*this) = FieldsFromJson(json);
  target = keep;
}

}  // namespace tween
