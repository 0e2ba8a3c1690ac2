#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/media/StateMachineBehaviour.h"

namespace engine {

// A snapshot of one layer's state (current or next).
struct AnimatorStateInfo {
  std::string name;       // the state's name; empty for no state
  std::string layerName;  // of its layer
  int shortNameHash = 0;
  int fullPathHash = 0;  // of "<layer>.<state>"
  // Seconds in the state divided by its length; goes on growing past 1 (the integer part counts
  // the passes; a state that does not loop stays on its last frame).
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass (1 for a state without a clip)
  float speed = 1;
  bool loop = false;

  // The state's own name, or "<layer>.<state>".
  bool IsName(std::string_view stateName) const;
};

// A state-machine animator over a controller's layers and states. The controller's stored data
// gives them: {"layers": [{"name": "Base Layer", "defaultState": "idle", "states": [{"name":
// "idle", "clip": "idle", "speed": 1}]}]}, or a single layer as {"states": [...]}; a state's clip is
// named (default: the state's name) and found among the controller's clips (through the overrides
// of an override controller); without either list every clip is a state of one layer. Play and the
// cross-fades are requests carried out by the next step (the frame's Animation phase), which then advances
// every layer by the frame's game time times the animator's speed (a disabled animator stands still and keeps
// its state). During a cross-fade the current state is the one being left, the next state the target; once
// the fade has run its time, the target becomes current, keeping the time it ran.
// The controller also declares bool parameters ({"parameters": [{"name": "enter", "type": "bool",
// "default": false}]}) and a state its behaviours ("behaviours": [names], see StateMachineBehaviour),
// whose OnStateEnter runs at the step that enters the state. The events of the shown clip fire as
// the step's playback crosses their times (AnimationEventMethods).
class Animator : public MonoBehaviour {
 public:
  Animator() = default;
  // A copy runs the same controller from its first states, with its own behaviours and the
  // parameters' defaults.
  Animator(const Animator& other);

  // Stable hashes for state names (the same text gives the same number in every run).
  static int StringToHash(std::string_view name);

  RuntimeAnimatorController* GetRuntimeAnimatorController() const noexcept { return controller_.Get(); }
  // Every layer starts again in its first state, at time 0.
  void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
  // The controller's clips in the controller's order; empty without one.
  std::vector<AnimationClip*> GetAnimationClips() const;

  float GetSpeed() const noexcept { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  int GetLayerCount() const;
  std::string GetLayerName(int layer) const;
  bool HasState(int layer, std::string_view stateName) const;
  bool HasState(int layer, int stateNameHash) const;

  // layer -1: the first layer that holds the state. An unknown state is refused (warning).
  // The offset is where the target starts (kNoOffset: at its beginning).
  static constexpr float kNoOffset = -std::numeric_limits<float>::infinity();
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoOffset);
  // Fades over a part of the current state's length (0: an immediate switch).
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kNoOffset);
  // Fades over seconds of game time.
  void CrossFadeInFixedTime(std::string_view stateName, float transitionSeconds, int layer = -1,
                            float fixedTimeOffset = 0);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // Bool parameters of the controller; an unknown name is a warning (GetBool then gives false).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Advances by `deltaTime` seconds of game time (the Animation phase's call).
  void StepFrame(float deltaTime);

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Request {
    int state = -1;
    bool fixedTime = false;
    float duration = 0;  // normalized or seconds
    float offset = 0;    // normalized or seconds, by fixedTime
  };
  struct GraphState {
    std::string name;
    std::string clip;
    float speed = 1;
    std::vector<std::string> behaviours;
  };
  struct BoolParameter {
    std::string name;
    bool value = false;
  };
  struct GraphLayer {
    std::string name;
    std::vector<GraphState> states;
    int defaultState = 0;
  };
  struct LayerRun {
    int current = -1;
    float currentTime = 0;  // seconds
    int next = -1;
    float nextTime = 0;
    float fadeSeconds = 0;
    float fadeElapsed = 0;
    bool hasRequest = false;
    Request request;
    bool entered = false;  // the current state's behaviours were told
  };

  void BuildGraph();
  const GraphState* StateAt(int layer, int state) const;
  AnimationClip* ClipOf(const GraphState& state) const;
  int FindLayerOf(std::string_view stateName, int layer, int* state) const;
  float StateLength(int layer, int state) const;
  AnimatorStateInfo Describe(int layer, int state, float seconds) const;
  void RequestState(std::string_view stateName, int layer, Request request, const char* what);
  void ResetLayers();
  void EnterState(int layer, int state);
  // The shown clip's events crossed from `from` to the current time.
  void FireEvents(int layer, float from, bool includeFrom);
  BoolParameter* FindParameter(std::string_view name);

  Ref<RuntimeAnimatorController> controller_;
  float speed_ = 1;
  std::vector<GraphLayer> graph_;
  const RuntimeAnimatorController* graphOf_ = nullptr;
  std::vector<LayerRun> layers_;
  std::vector<BoolParameter> parameters_;
  // Per layer, per state: this animator's behaviour instances.
  std::vector<std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>>> behaviours_;
};

}  // namespace engine
