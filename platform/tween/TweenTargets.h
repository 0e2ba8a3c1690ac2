#pragma once

#include <functional>
#include <string>

#include "platform/tween/TweenValues.h"

namespace engine {
class GameObject;
}

namespace tween {

// The animation kinds of the tween component. The numbers are stored by templates; keep them.
enum class TweenAnimationKind : int {
  None = 0,
  Move = 1,
  LocalMove = 2,
  Rotate = 3,
  LocalRotate = 4,
  Scale = 5,
  Color = 6,
  Fade = 7,
  Text = 8,
  PunchPosition = 9,
  PunchRotation = 10,
  PunchScale = 11,
  ShakePosition = 12,
  ShakeRotation = 13,
  ShakeScale = 14,
  CameraAspect = 15,
  CameraBackgroundColor = 16,
  CameraFieldOfView = 17,
  CameraOrthoSize = 18,
  CameraPixelRect = 19,
  CameraRect = 20,
  UIWidthHeight = 21,
  BezierMove = 22,
};
constexpr int kTweenAnimationKindCount = 23;

// A getter and setter pair over one value of a target.
template <class T>
struct Accessor {
  std::function<T()> get;
  std::function<void(const T&)> set;
  explicit operator bool() const { return get && set; }
};

// Where the tween component finds the value a kind animates on its target object. The layers
// that own the values (placement, UI graphics, cameras, texts) register a provider per kind from
// their explicit registration lists; a provider returns an empty accessor when the object lacks
// the value. Kinds and the value they take:
//   Vector3: Move, LocalMove (also the Bezier move's local position), Rotate, LocalRotate (Euler
//            degrees), Scale (local), the punch and shake kinds (position, rotation, scale as above)
//   Color:   Color, CameraBackgroundColor        float: Fade (alpha), CameraAspect,
//            CameraFieldOfView, CameraOrthoSize   string: Text        Vector2: UIWidthHeight
// The camera rectangles have no value type here and build nothing.
class TweenTargets {
 public:
  using Vector3Provider = std::function<Accessor<Vector3>(engine::GameObject&)>;
  using Vector2Provider = std::function<Accessor<Vector2>(engine::GameObject&)>;
  using FloatProvider = std::function<Accessor<float>(engine::GameObject&)>;
  using ColorProvider = std::function<Accessor<tween::Color>(engine::GameObject&)>;
  using TextProvider = std::function<Accessor<std::string>(engine::GameObject&)>;

  // Replaces the provider of the kind; a kind of another value type is refused (false).
  static bool Register(TweenAnimationKind kind, Vector3Provider provider);
  static bool Register(TweenAnimationKind kind, Vector2Provider provider);
  static bool Register(TweenAnimationKind kind, FloatProvider provider);
  static bool Register(TweenAnimationKind kind, ColorProvider provider);
  static bool Register(TweenAnimationKind kind, TextProvider provider);
  static void Clear(TweenAnimationKind kind);

  static Accessor<Vector3> Vector3Of(TweenAnimationKind kind, engine::GameObject& target);
  static Accessor<Vector2> Vector2Of(TweenAnimationKind kind, engine::GameObject& target);
  static Accessor<float> FloatOf(TweenAnimationKind kind, engine::GameObject& target);
  static Accessor<tween::Color> ColorOf(TweenAnimationKind kind, engine::GameObject& target);
  static Accessor<std::string> TextOf(TweenAnimationKind kind, engine::GameObject& target);
};

}  // namespace tween
