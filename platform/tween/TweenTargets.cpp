/*
 * Holds the providers that turn an animation kind and a game object into an accessor, in one table
 * per value type indexed by the kind's number. Register goes through Store, which refuses a kind
 * that does not fit the value type; the Of functions go through Lookup, which calls the provider
 * for the given object. Both reach the tables through All(), which installs the transform
 * providers on first use.
 */
#include "platform/tween/TweenTargets.h"

#include <array>

#include "platform/tween/TransformShortcuts.h"

namespace tween {
namespace {

using Kind = TweenAnimationKind;

struct Providers {
  std::array<TweenTargets::Vector3Provider, kTweenAnimationKindCount> vector3;
  std::array<TweenTargets::Vector2Provider, kTweenAnimationKindCount> vector2;
  std::array<TweenTargets::FloatProvider, kTweenAnimationKindCount> floats;
  std::array<TweenTargets::ColorProvider, kTweenAnimationKindCount> colors;
  std::array<TweenTargets::TextProvider, kTweenAnimationKindCount> texts;
};

Providers& Table() {
  static Providers providers;
  return providers;
}

// The placement kinds work out of the box; other layers add theirs.
Providers& All() {
  static bool installing = false;
  static bool installed = false;
  // Registrations made during the install come back through All(); `installing` stops them from
  // starting it again and hands them the table. As the install precedes the first outside access,
  // a provider registered by another layer replaces the built-in one and is not overwritten later.
  if (!installed && !installing) {
    installing = true;
    RegisterTransformTargets();
    installed = true;
    installing = false;
  }
  return Table();
}

// Guards the array access against numbers cast to the enum: 22 is the last valid index, 23 and
// negative numbers give -1.
int Index(Kind kind) {
  const int n = static_cast<int>(kind);
  return n >= 0 && n < kTweenAnimationKindCount ? n : -1;
}

bool IsVector3Kind(Kind k) {
  switch (k) {
    case Kind::Move:
    case Kind::LocalMove:
    case Kind::Rotate:
    case Kind::LocalRotate:
    case Kind::Scale:
    case Kind::PunchPosition:
    case Kind::PunchRotation:
    case Kind::PunchScale:
    case Kind::ShakePosition:
    case Kind::ShakeRotation:
    case Kind::ShakeScale:
      return true;
    // BezierMove ends up here too, so no provider can be registered under it; it uses the
    // LocalMove one.
    default:
      return false;
  }
}
bool IsFloatKind(Kind k) {
  return k == Kind::Fade || k == Kind::CameraAspect || k == Kind::CameraFieldOfView ||
         k == Kind::CameraOrthoSize;
}
bool IsColorKind(Kind k) {
  return k == Kind::Color || k == Kind::CameraBackgroundColor;
}

// An empty provider is accepted and leaves the kind without one, since Lookup treats an empty
// entry as missing.
template <class Provider, std::size_t N>
bool Store(std::array<Provider, N>& table, Kind kind, bool fits, Provider provider) {
  const int i = Index(kind);
  if (i < 0 || !fits) return false;
  table[static_cast<std::size_t>(i)] = std::move(provider);
  return true;
}

template <class T, class Provider, std::size_t N>
Accessor<T> Lookup(const std::array<Provider, N>& table, Kind kind, engine::GameObject& target) {
  const int i = Index(kind);
  // The empty accessor tests false, so callers can check one result for an unknown kind, a missing
  // provider and an object that lacks the value.
  if (i < 0 || !table[static_cast<std::size_t>(i)]) return {};
  return table[static_cast<std::size_t>(i)](target);
}

}  // namespace

bool TweenTargets::Register(Kind kind, Vector3Provider provider) {
  return Store(All().vector3, kind, IsVector3Kind(kind), std::move(provider));
}
bool TweenTargets::Register(Kind kind, Vector2Provider provider) {
  return Store(All().vector2, kind, kind == Kind::UIWidthHeight, std::move(provider));
}
bool TweenTargets::Register(Kind kind, FloatProvider provider) {
  return Store(All().floats, kind, IsFloatKind(kind), std::move(provider));
}
bool TweenTargets::Register(Kind kind, ColorProvider provider) {
  return Store(All().colors, kind, IsColorKind(kind), std::move(provider));
}
bool TweenTargets::Register(Kind kind, TextProvider provider) {
  return Store(All().texts, kind, kind == Kind::Text, std::move(provider));
}

// If this is the first call, All() installs the built-in providers before the entry is cleared, so
// they do not come back afterwards.
void TweenTargets::Clear(Kind kind) {
  const int i = Index(kind);
  if (i < 0) return;
  const auto n = static_cast<std::size_t>(i);
  All().vector3[n] = nullptr;
  All().vector2[n] = nullptr;
  All().floats[n] = nullptr;
  All().colors[n] = nullptr;
  All().texts[n] = nullptr;
}

Accessor<Vector3> TweenTargets::Vector3Of(Kind kind, engine::GameObject& target) {
  return Lookup<Vector3>(All().vector3, kind, target);
}
Accessor<Vector2> TweenTargets::Vector2Of(Kind kind, engine::GameObject& target) {
  return Lookup<Vector2>(All().vector2, kind, target);
}
Accessor<float> TweenTargets::FloatOf(Kind kind, engine::GameObject& target) {
  return Lookup<float>(All().floats, kind, target);
}
Accessor<tween::Color> TweenTargets::ColorOf(Kind kind, engine::GameObject& target) {
  return Lookup<tween::Color>(All().colors, kind, target);
}
Accessor<std::string> TweenTargets::TextOf(Kind kind, engine::GameObject& target) {
  return Lookup<std::string>(All().texts, kind, target);
}

}  // namespace tween
