#pragma once

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTargets.h"

namespace tween {

class Sequence;

// A list of callbacks raised by the tween component (start, play, update, step complete,
// complete, created). Invoking works on a copy, so a callback may change the list.
class TweenEvent {
 public:
  int AddListener(Callback callback);
  void RemoveListener(int id);
  void RemoveAllListeners();
  std::size_t GetListenerCount() const noexcept { return listeners_.size(); }
  void Invoke() const;

 private:
  std::vector<std::pair<int, Callback>> listeners_;
  int nextId_ = 1;
};

// One step of the Bezier move's scale steps.
struct ScaleStep {
  float scale = 1;
  float time = 0;
};

// The template fields of the tween component: what a panel template stores, copies on
// instantiation and saves as JSON. `target` is an object reference; the template layer links it
// (it is not part of the JSON).
struct TweenAnimationFields {
  TweenAnimationKind animationType = TweenAnimationKind::Move;
  engine::Ref<engine::GameObject> target;
  float duration = 1;
  float delay = 0;
  Ease easeType = Ease::OutQuad;
  AnimationCurve easeCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::string id;
  bool isRelative = false;
  bool isFrom = false;
  bool isIndependentUpdate = false;
  bool isSpeedBased = false;
  bool autoKill = true;
  bool autoPlay = true;
  bool isActive = true;
  bool isValid = true;
  // End values: the kind picks one.
  Vector3 endValueV3{};
  float endValueFloat = 0;
  std::string endValueString;
  Color endValueColor{};
  Vector2 endValueV2{};
  // Options: snapping (moves, scale, width and height), shortest way (rotations).
  bool optionalBool0 = false;
  // Punch and shake: vibrato; elasticity (punch).
  int optionalInt0 = 10;
  float optionalFloat0 = 1;
  // The Bezier move.
  Vector2 controlPoint1{};
  Vector2 controlPoint2{};
  bool useRandom = false;
  Vector2 randomRange{};
  bool sameSign = false;
  bool useScaleStep = false;
  std::array<ScaleStep, 3> scaleSteps{};
  // Event switches.
  bool hasOnStart = false;
  bool hasOnPlay = false;
  bool hasOnUpdate = false;
  bool hasOnStepComplete = false;
  bool hasOnComplete = false;
  bool hasOnTweenCreated = false;
};

nlohmann::json FieldsToJson(const TweenAnimationFields& fields);
// Missing keys keep their defaults; values of the wrong type or out of range are refused with a
// thrown std::invalid_argument naming the key (nothing is changed then).
TweenAnimationFields FieldsFromJson(const nlohmann::json& json);

// The tween component that panel templates carry. It builds a tween from its fields (CreateTween)
// when it is created (when active and valid) and whenever its owner asks; the tween built last is
// `tween`. Events with their switch off are dropped when a tween is built; a switched-on event is
// read when it fires, so listeners added after the build still run.
class TweenAnimation : public engine::MonoBehaviour, public TweenAnimationFields {
 public:
  TweenAnimation() = default;
  // Instantiation's copy: the template fields only (fresh events, no tween).
  TweenAnimation(const TweenAnimation& other);
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

  std::shared_ptr<TweenEvent> onStart = std::make_shared<TweenEvent>();
  std::shared_ptr<TweenEvent> onPlay = std::make_shared<TweenEvent>();
  std::shared_ptr<TweenEvent> onUpdate = std::make_shared<TweenEvent>();
  std::shared_ptr<TweenEvent> onStepComplete = std::make_shared<TweenEvent>();
  std::shared_ptr<TweenEvent> onComplete = std::make_shared<TweenEvent>();
  std::shared_ptr<TweenEvent> onTweenCreated = std::make_shared<TweenEvent>();
  // The tween built last (null before the first build); it may have been killed since.
  std::shared_ptr<Tween> tween;

  // Builds a new tween from the fields. Without a live target nothing is built (warning) and
  // `tween` stays; the tween built before is neither stopped nor removed.
  void CreateTween();

  // On the current tween (nothing without one).
  void DOPlay();
  void DOPause();
  void DORestart(bool includeDelay = true);
  void DORewind();
  void DOComplete();
  void DOKill();
  void DOPlayForward();
  void DOPlayBackwards();
  // On every tween whose target is this component's object (the package's look-up by target).
  void DOPlayAll();
  void DOPlayForwardAll();
  void DOPlayBackwardsAll();

  // Copies the template fields (not the events or the tween): what instantiation does.
  void CopyFieldsFrom(const TweenAnimation& other);
  nlohmann::json SaveFields() const { return FieldsToJson(*this); }
  void LoadFields(const nlohmann::json& json);

  // The Bezier move's 50 points for the given start (random draws come from the component).
  std::vector<Vector3> BezierPoints(Vector3 start);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Tween> BuildByKind(engine::GameObject& object);
  std::shared_ptr<Tween> BuildBezier(engine::GameObject& object);
  void BindEvents(Tween& built);

  std::shared_ptr<Sequence> scaleSteps_;
  std::minstd_rand random_{20240101u};
};

}  // namespace tween
