/*
 * Gives transforms and rect transforms their tweens. Small helpers wrap a getter and setter of the
 * engine class in an Accessor; Make or one of the general shortcuts turns that into a registered
 * tween, and Aim ties it to its target. RegisterTransformTargets hands the same accessors to
 * TweenTargets, so tweens made through a provider use the same properties as those made by calling
 * the functions here.
 */
#include "platform/tween/TransformShortcuts.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/TweenTargets.h"

namespace tween {
namespace {

// The lambdas hold an engine::Ref, not the raw pointer, and dereference it only when called. That
// is why an accessor can be built before Aim has tested whether the target is alive.
template <class T, class Owner>
Accessor<T> Through(Owner* owner, T (Owner::*get)() const, void (Owner::*set)(const T&)) {
  engine::Ref<Owner> ref = owner;
  return {[ref, get] { return ((*ref).*get)(); }, [ref, set](const T& v) { ((*ref).*set)(v); }};
}

// For setters that take T by value: their member pointer type differs from the one in Through, and
// neither converts to the other.
template <class T, class Owner>
Accessor<T> ThroughValue(Owner* owner, T (Owner::*get)() const, void (Owner::*set)(T)) {
  engine::Ref<Owner> ref = owner;
  return {[ref, get] { return ((*ref).*get)(); }, [ref, set](const T& v) { ((*ref).*set)(v); }};
}

// Ready for the package: targeted, or killed when there is nothing to move.
template <class TweenType>
std::shared_ptr<TweenType> Aim(std::shared_ptr<TweenType> tween, const engine::Object* target) {
  // The tween is already registered by now, so a dead target needs an explicit Kill. The caller
  // still gets a non-null pointer, which lets DOMove and others apply settings without a test.
  if (engine::IsAlive(target))
    tween->SetTarget(target);
  else
    tween->Kill();
  return tween;
}

Accessor<Vector3> Position(engine::Transform* t) {
  return Through<Vector3>(t, &engine::Transform::GetPosition, &engine::Transform::SetPosition);
}
Accessor<Vector3> LocalPosition(engine::Transform* t) {
  return Through<Vector3>(t, &engine::Transform::GetLocalPosition, &engine::Transform::SetLocalPosition);
}
Accessor<Vector3> Euler(engine::Transform* t) {
  return Through<Vector3>(t, &engine::Transform::GetEulerAngles, &engine::Transform::SetEulerAngles);
}
Accessor<Vector3> LocalEuler(engine::Transform* t) {
  return Through<Vector3>(t, &engine::Transform::GetLocalEulerAngles,
                          &engine::Transform::SetLocalEulerAngles);
}
Accessor<Vector3> LocalScale(engine::Transform* t) {
  return Through<Vector3>(t, &engine::Transform::GetLocalScale, &engine::Transform::SetLocalScale);
}

// One axis of a vector accessor.
Accessor<float> Axis(Accessor<Vector3> whole, float Vector3::*axis) {
  // The whole accessor is captured by copy, so the axis accessor does not depend on the argument
  // living on.
  return {[whole, axis] { return whole.get().*axis; },
          [whole, axis](const float& v) {
            // Rereads the vector at each write and changes one component, so other tweens may move
            // the other axes meanwhile: at (1, 2, 3), writing 5 to x sets (5, 2, 3).
            Vector3 value = whole.get();
            value.*axis = v;
            whole.set(value);
          }};
}
Accessor<float> Axis(Accessor<Vector2> whole, float Vector2::*axis) {
  return {[whole, axis] { return whole.get().*axis; },
          [whole, axis](const float& v) {
            Vector2 value = whole.get();
            value.*axis = v;
            whole.set(value);
          }};
}

// The rect setters take their Vector2 by value, hence ThroughValue here and in SizeDelta.
Accessor<Vector2> Anchored(engine::RectTransform* r) {
  return ThroughValue<Vector2>(r, &engine::RectTransform::GetAnchoredPosition,
                               &engine::RectTransform::SetAnchoredPosition);
}
Accessor<Vector2> SizeDelta(engine::RectTransform* r) {
  return ThroughValue<Vector2>(r, &engine::RectTransform::GetSizeDelta, &engine::RectTransform::SetSizeDelta);
}

// T is deduced from both the accessor and end, so the two must agree exactly; an int end with a
// float accessor does not compile.
template <class T>
std::shared_ptr<Tweener<T>> Make(const Accessor<T>& a, T end, float duration, const engine::Object* target) {
  return Aim(To<T>(a.get, a.set, end, duration), target);
}

}  // namespace

std::shared_ptr<Tweener<Vector3>> DOMove(engine::Transform* t, Vector3 end, float duration, bool snapping) {
  auto tween = Make(Position(t), end, duration, t);
  tween->SetSnapping(snapping);
  return tween;
}
// Can run beside DOMoveY on one transform, where two DOMove tweens would overwrite each other's
// whole position.
std::shared_ptr<Tweener<float>> DOMoveX(engine::Transform* t, float end, float duration) {
  return Make(Axis(Position(t), &Vector3::x), end, duration, t);
}
std::shared_ptr<Tweener<float>> DOMoveY(engine::Transform* t, float end, float duration) {
  return Make(Axis(Position(t), &Vector3::y), end, duration, t);
}
std::shared_ptr<Tweener<Vector3>> DOLocalMove(engine::Transform* t, Vector3 end, float duration,
                                              bool snapping) {
  auto tween = Make(LocalPosition(t), end, duration, t);
  tween->SetSnapping(snapping);
  return tween;
}
std::shared_ptr<Tweener<float>> DOLocalMoveX(engine::Transform* t, float end, float duration) {
  return Make(Axis(LocalPosition(t), &Vector3::x), end, duration, t);
}
std::shared_ptr<Tweener<float>> DOLocalMoveY(engine::Transform* t, float end, float duration) {
  return Make(Axis(LocalPosition(t), &Vector3::y), end, duration, t);
}
// From 350 to 10 degrees on one axis, the shortest way is 20 degrees forward; with shortestWay
// false the angle runs back through 340.
std::shared_ptr<Tweener<Vector3>> DORotate(engine::Transform* t, Vector3 endEuler, float duration,
                                           bool shortestWay) {
  auto tween = Make(Euler(t), endEuler, duration, t);
  tween->SetShortestAngles(shortestWay);
  return tween;
}
std::shared_ptr<Tweener<Vector3>> DOLocalRotate(engine::Transform* t, Vector3 endEuler, float duration,
                                                bool shortestWay) {
  auto tween = Make(LocalEuler(t), endEuler, duration, t);
  tween->SetShortestAngles(shortestWay);
  return tween;
}
std::shared_ptr<Tweener<Vector3>> DOScale(engine::Transform* t, Vector3 end, float duration) {
  return Make(LocalScale(t), end, duration, t);
}
// Uniform scale: 2 becomes (2, 2, 2). The Vector3 argument selects the overload above, so this
// does not call itself.
std::shared_ptr<Tweener<Vector3>> DOScale(engine::Transform* t, float end, float duration) {
  return DOScale(t, Vector3{end, end, end}, duration);
}
std::shared_ptr<PathTweener> DOPath(engine::Transform* t, std::vector<Vector3> waypoints, float duration,
                                    PathType type, int resolution) {
  const Accessor<Vector3> a = Position(t);
  return Aim(ToPath(a.get, a.set, std::move(waypoints), duration, type, resolution), t);
}
std::shared_ptr<PathTweener> DOLocalPath(engine::Transform* t, std::vector<Vector3> waypoints, float duration,
                                         PathType type, int resolution) {
  const Accessor<Vector3> a = LocalPosition(t);
  return Aim(ToPath(a.get, a.set, std::move(waypoints), duration, type, resolution), t);
}
// Each update writes the whole local position as the value at startup plus an offset, so a
// DOLocalMove running at the same time competes with it.
std::shared_ptr<ShakeTweener> DOPunchPosition(engine::Transform* t, Vector3 punch, float duration,
                                              int vibrato, float elasticity) {
  const Accessor<Vector3> a = LocalPosition(t);
  return Aim(Punch(a.get, a.set, punch, duration, vibrato, elasticity), t);
}
// The punch is added to the scale, not multiplied: from scale 1, a punch of 0.2 stays below 1.2.
std::shared_ptr<ShakeTweener> DOPunchScale(engine::Transform* t, Vector3 punch, float duration, int vibrato,
                                           float elasticity) {
  const Accessor<Vector3> a = LocalScale(t);
  return Aim(Punch(a.get, a.set, punch, duration, vibrato, elasticity), t);
}
// The offsets are added to the local Euler angles axis by axis, so punch is in degrees.
std::shared_ptr<ShakeTweener> DOPunchRotation(engine::Transform* t, Vector3 punch, float duration,
                                              int vibrato, float elasticity) {
  const Accessor<Vector3> a = LocalEuler(t);
  return Aim(Punch(a.get, a.set, punch, duration, vibrato, elasticity), t);
}
// Shakes with the same vibrato follow the same pattern, scaled by strength, unless given a seed.
// Call SetSeed on the result before it starts, because the offsets are drawn at startup.
std::shared_ptr<ShakeTweener> DOShakePosition(engine::Transform* t, Vector3 strength, float duration,
                                              int vibrato) {
  const Accessor<Vector3> a = LocalPosition(t);
  return Aim(Shake(a.get, a.set, strength, duration, vibrato), t);
}
// A strength of 0 holds an axis at its starting scale: (0.1, 0.1, 0) shakes x and y, while z is
// rewritten unchanged.
std::shared_ptr<ShakeTweener> DOShakeScale(engine::Transform* t, Vector3 strength, float duration,
                                           int vibrato) {
  const Accessor<Vector3> a = LocalScale(t);
  return Aim(Shake(a.get, a.set, strength, duration, vibrato), t);
}
std::shared_ptr<ShakeTweener> DOShakeRotation(engine::Transform* t, Vector3 strength, float duration,
                                              int vibrato) {
  const Accessor<Vector3> a = LocalEuler(t);
  return Aim(Shake(a.get, a.set, strength, duration, vibrato), t);
}

std::shared_ptr<Tweener<Vector2>> DOAnchorPos(engine::RectTransform* r, Vector2 end, float duration,
                                              bool snapping) {
  auto tween = Make(Anchored(r), end, duration, r);
  tween->SetSnapping(snapping);
  return tween;
}
std::shared_ptr<Tweener<float>> DOAnchorPosX(engine::RectTransform* r, float end, float duration) {
  return Make(Axis(Anchored(r), &Vector2::x), end, duration, r);
}
std::shared_ptr<Tweener<float>> DOAnchorPosY(engine::RectTransform* r, float end, float duration) {
  return Make(Axis(Anchored(r), &Vector2::y), end, duration, r);
}
std::shared_ptr<Tweener<Vector2>> DOSizeDelta(engine::RectTransform* r, Vector2 end, float duration,
                                              bool snapping) {
  auto tween = Make(SizeDelta(r), end, duration, r);
  tween->SetSnapping(snapping);
  return tween;
}

// Uses Find, which may return null, so a kill request is harmless without a package: nothing is
// killed and the count is 0.
int DOKill(const engine::Object* target, bool complete) {
  TweenManager* package = TweenManager::Find();
  return package != nullptr ? package->Kill(target, complete) : 0;
}

void RegisterTransformTargets() {
  using Kind = TweenAnimationKind;
  // Turns one of the accessor functions above into a provider. Only the function pointer is
  // captured; the transform is fetched at each call, once the GameObject is known.
  const auto on = [](Accessor<Vector3> (*pick)(engine::Transform*)) {
    return TweenTargets::Vector3Provider([pick](engine::GameObject& o) { return pick(o.GetTransform()); });
  };
  TweenTargets::Register(Kind::Move, on(&Position));
  TweenTargets::Register(Kind::LocalMove, on(&LocalPosition));
  TweenTargets::Register(Kind::Rotate, on(&Euler));
  TweenTargets::Register(Kind::LocalRotate, on(&LocalEuler));
  TweenTargets::Register(Kind::Scale, on(&LocalScale));
  // The punch and shake kinds use local values, as the DOPunch and DOShake functions do; changing
  // one side alone would make the two behave differently under a moved parent.
  TweenTargets::Register(Kind::PunchPosition, on(&LocalPosition));
  TweenTargets::Register(Kind::PunchRotation, on(&LocalEuler));
  TweenTargets::Register(Kind::PunchScale, on(&LocalScale));
  TweenTargets::Register(Kind::ShakePosition, on(&LocalPosition));
  TweenTargets::Register(Kind::ShakeRotation, on(&LocalEuler));
  TweenTargets::Register(Kind::ShakeScale, on(&LocalScale));
  TweenTargets::Register(Kind::UIWidthHeight, TweenTargets::Vector2Provider([](engine::GameObject& o) {
                           // The cast gives null for an object whose transform is not a
                           // RectTransform; the provider then answers with an empty accessor
                           // instead of dereferencing null.
                           auto* rect = dynamic_cast<engine::RectTransform*>(o.GetTransform());
                           return rect != nullptr ? SizeDelta(rect) : Accessor<Vector2>{};
                         }));
}

}  // namespace tween
