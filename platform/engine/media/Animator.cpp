/*
 * Turns a controller's data into graph_, a table of layers and states, and plays it one step at a
 * time. Beside graph_ run two vectors with the same layer indices: layers_ holds what each layer
 * is doing and behaviours_ the behaviour instances, so ResetLayers rebuilds the three together.
 * Play and the cross-fades just leave a request on a layer; StepFrame takes it up, enters states,
 * moves the times on, ends fades, fires events and samples the clip. States are known by index,
 * with -1 for none. graphOf_ names the controller the table was built from; StepFrame and SetBool
 * rebuild when it no longer matches controller_.
 */
#include "platform/engine/media/Animator.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/media/AnimationEvents.h"
#include "platform/engine/media/ClipSampler.h"
#include "platform/engine/media/MediaRuntime.h"

namespace engine {
namespace {

// Override controllers keep their base's state machine; a chain is followed a few steps at most.
const AnimatorController* MachineOf(const RuntimeAnimatorController* controller) {
  // The limit also ends a chain that loops back on itself. A null result makes BuildGraph work
  // from empty data.
  for (int depth = 0; controller != nullptr && depth < 8; ++depth) {
    if (const auto* machine = dynamic_cast<const AnimatorController*>(controller)) return machine;
    const auto* override = dynamic_cast<const AnimatorOverrideController*>(controller);
    controller = override != nullptr ? override->GetBaseController() : nullptr;
  }
  return nullptr;
}

std::string TextOr(const nlohmann::json& object, const char* key, std::string fallback) {
  auto it = object.find(key);
  // A value of another type counts as missing, because get<std::string> would throw on it.
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
  // FNV-1a, folded into the signed range of the hashes callers store.
  std::uint32_t hash = 2166136261u;
  // The bytes are read as unsigned: a signed char above 127 would be sign-extended and change the
  // hash.
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  // Values from 2^31 up come out negative; the empty text, which leaves the starting value, gives
  // -2128831035.
  return static_cast<int>(hash);
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  // A snapshot of no state matches nothing, not even an empty name.
  if (name.empty()) return false;
  if (stateName == name) return true;
  // The length is compared first, so the index of the dot is in range and the two names cannot
  // overlap. "Base Layer.idle" must have 10 + 1 + 4 = 15 characters.
  return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
         stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

Animator::Animator(const Animator& other)
    : MonoBehaviour(other), controller_(other.controller_), speed_(other.speed_) {
  // Copying behaviours_ instead would leave both animators sharing the same instances, since it
  // holds shared pointers.
  ResetLayers();
}

// Setting the same controller again restarts as well: pending requests are dropped and the bool
// parameters return to their defaults.
void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
  controller_ = controller;
  ResetLayers();
}

void Animator::BuildGraph() {
  graph_.clear();
  parameters_.clear();
  // Noted before the null check, so that an empty graph is also tied to the controller it came
  // from.
  graphOf_ = controller_.Get();
  if (graphOf_ == nullptr) return;
  auto readStates = [](const nlohmann::json& list, GraphLayer& layer) {
    if (!list.is_array()) return;
    for (const nlohmann::json& entry : list) {
      if (!entry.is_object()) continue;
      GraphState state;
      state.name = TextOr(entry, "name", "");
      // Skipped entries take no index, so a state's index can be lower than its position in the
      // data.
      if (state.name.empty()) continue;
      state.clip = TextOr(entry, "clip", state.name);
      if (auto speed = entry.find("speed"); speed != entry.end() && speed->is_number()) {
        state.speed = speed->get<float>();
        // A non-finite speed would make the layer's time non-finite at the next step, and no later
        // step could bring it back. Zero and negative speeds are kept.
        if (!std::isfinite(state.speed)) state.speed = 1;
      }
      if (auto names = entry.find("behaviours"); names != entry.end() && names->is_array()) {
        for (const nlohmann::json& name : *names) {
          if (name.is_string()) state.behaviours.push_back(name.get<std::string>());
        }
      }
      layer.states.push_back(std::move(state));
    }
  };
  const AnimatorController* machine = MachineOf(graphOf_);
  const nlohmann::json empty = nlohmann::json::object();
  // Anything but an object is replaced by an empty one; the lookups below then find nothing and
  // the layer is made from the clips.
  const nlohmann::json& data =
      machine != nullptr && machine->GetData().is_object() ? machine->GetData() : empty;
  if (auto parameters = data.find("parameters"); parameters != data.end() && parameters->is_array()) {
    for (const nlohmann::json& entry : *parameters) {
      // A parameter without a type counts as a bool. One of another type is left out, so SetBool
      // and GetBool treat its name as unknown.
      if (!entry.is_object() || TextOr(entry, "type", "bool") != "bool") continue;
      BoolParameter parameter;
      parameter.name = TextOr(entry, "name", "");
      // Of two parameters with the same name the first is kept.
      if (parameter.name.empty() || FindParameter(parameter.name) != nullptr) continue;
      if (auto value = entry.find("default"); value != entry.end() && value->is_boolean()) {
        parameter.value = value->get<bool>();
      }
      parameters_.push_back(std::move(parameter));
    }
  }
  // The first usable source wins: a "layers" array, then "states", then the clips. An empty
  // "layers" array still counts and gives an animator without layers.
  if (auto layers = data.find("layers"); layers != data.end() && layers->is_array()) {
    for (const nlohmann::json& entry : *layers) {
      if (!entry.is_object()) continue;
      GraphLayer layer;
      layer.name = TextOr(entry, "name", "Layer " + std::to_string(graph_.size()));
      if (auto states = entry.find("states"); states != entry.end()) readStates(*states, layer);
      const std::string first = TextOr(entry, "defaultState", "");
      // With no match defaultState stays 0, the first state.
      for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == first) layer.defaultState = static_cast<int>(i);
      }
      graph_.push_back(std::move(layer));
    }
  } else if (auto states = data.find("states"); states != data.end()) {
    GraphLayer layer;
    layer.name = "Base Layer";
    readStates(*states, layer);
    graph_.push_back(std::move(layer));
  } else {
    GraphLayer layer;
    layer.name = "Base Layer";
    for (AnimationClip* clip : graphOf_->GetAnimationClips())
      layer.states.push_back({clip->GetName(), clip->GetName(), 1});
    graph_.push_back(std::move(layer));
  }
}

// The pointer leads into graph_, so it must not be kept across a call that can rebuild the graph.
const Animator::GraphState* Animator::StateAt(int layer, int state) const {
  if (layer < 0 || state < 0 || static_cast<std::size_t>(layer) >= graph_.size()) return nullptr;
  const auto& states = graph_[static_cast<std::size_t>(layer)].states;
  return static_cast<std::size_t>(state) < states.size() ? &states[static_cast<std::size_t>(state)] : nullptr;
}

// Looked up by name at each use, so no clip pointer is stored in the graph. Null means the state
// has no clip; it still runs, with a length of 1 second.
AnimationClip* Animator::ClipOf(const GraphState& state) const {
  RuntimeAnimatorController* controller = controller_.Get();
  if (controller == nullptr) return nullptr;
  if (auto* override = dynamic_cast<AnimatorOverrideController*>(controller))
    return override->Get(state.clip);
  for (AnimationClip* clip : controller->GetAnimationClips()) {
    if (clip->GetName() == state.clip) return clip;
  }
  return nullptr;
}

// Entering is left to the next StepFrame: the new records have entered = false, so no behaviour is
// called from here.
void Animator::ResetLayers() {
  BuildGraph();
  layers_.assign(graph_.size(), LayerRun{});
  behaviours_.assign(graph_.size(), {});
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].current = graph_[i].states.empty() ? -1 : graph_[i].defaultState;
    for (const GraphState& state : graph_[i].states) {
      std::vector<std::shared_ptr<StateMachineBehaviour>> made;
      for (const std::string& name : state.behaviours) {
        if (std::unique_ptr<StateMachineBehaviour> behaviour = StateMachineBehaviour::Create(name))
          made.push_back(std::move(behaviour));
      }
      // Pushed even when empty, because EnterState finds the list by the state's index in graph_.
      behaviours_[i].push_back(std::move(made));
    }
  }
}

void Animator::EnterState(int layer, int state) {
  if (layer < 0 || state < 0 || static_cast<std::size_t>(layer) >= behaviours_.size()) return;
  const auto& states = behaviours_[static_cast<std::size_t>(layer)];
  if (static_cast<std::size_t>(state) >= states.size()) return;
  // A copy: a behaviour may change the controller, which makes new instances.
  const std::vector<std::shared_ptr<StateMachineBehaviour>> entered = states[static_cast<std::size_t>(state)];
  if (entered.empty()) return;
  // Made once before the loop, so each behaviour gets the same snapshot even if an earlier one
  // changes the controller. Its time is 0 whatever offset the request asked for.
  const AnimatorStateInfo info = Describe(layer, state, 0);
  for (const auto& behaviour : entered) {
    Guarded(this, [&] { behaviour->OnStateEnter(*this, info, layer); });
  }
}

// Reads the current state and time from the layer, so StepFrame calls it after the times have
// moved and a finished fade has switched states.
void Animator::FireEvents(int layer, float from, bool includeFrom) {
  GameObject* object = GetGameObject();
  if (object == nullptr || static_cast<std::size_t>(layer) >= layers_.size()) return;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  const GraphState* shown = StateAt(layer, run.current);
  AnimationClip* clip = shown != nullptr ? ClipOf(*shown) : nullptr;
  if (clip == nullptr) return;
  AnimationEventMethods::FireCrossed(*clip, *object, from, run.currentTime, includeFrom);
}

// BuildGraph uses this on the half-filled list to find duplicates. The pointer holds until
// parameters_ next changes.
Animator::BoolParameter* Animator::FindParameter(std::string_view name) {
  for (BoolParameter& parameter : parameters_) {
    if (parameter.name == name) return &parameter;
  }
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  // An outdated graph is rebuilt before the write; otherwise the next step would rebuild it and
  // put the value back to its default.
  if (controller_.Get() != graphOf_ || !controller_) ResetLayers();
  if (BoolParameter* parameter = FindParameter(name)) {
    parameter->value = value;
    return;
  }
  Console::LogWarning("Parameter '" + std::string(name) + "' does not exist.", this);
}

// Being const, this reads the parameters as last built and does not refresh them as SetBool does.
bool Animator::GetBool(std::string_view name) const {
  for (const BoolParameter& parameter : parameters_) {
    if (parameter.name == name) return parameter.value;
  }
  Console::LogWarning("Parameter '" + std::string(name) + "' does not exist.", this);
  return false;
}

std::vector<AnimationClip*> Animator::GetAnimationClips() const {
  RuntimeAnimatorController* controller = controller_.Get();
  return controller == nullptr ? std::vector<AnimationClip*>{} : controller->GetAnimationClips();
}

int Animator::GetLayerCount() const {
  return controller_ ? static_cast<int>(graph_.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= GetLayerCount()) return {};
  return graph_[static_cast<std::size_t>(layer)].name;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  int state = -1;
  // The test for a negative layer is needed: FindLayerOf takes it as "search them all" and returns
  // -1 when nothing is found, which would equal a layer of -1.
  return layer >= 0 && FindLayerOf(stateName, layer, &state) == layer;
}

// Compares the hash of the short name; a fullPathHash is not looked for.
bool Animator::HasState(int layer, int stateNameHash) const {
  if (layer < 0 || layer >= GetLayerCount()) return false;
  for (const GraphState& state : graph_[static_cast<std::size_t>(layer)].states) {
    if (StringToHash(state.name) == stateNameHash) return true;
  }
  return false;
}

int Animator::FindLayerOf(std::string_view stateName, int layer, int* state) const {
  const int count = GetLayerCount();
  const int first = layer < 0 ? 0 : layer;
  // With three layers, -1 searches 0 to 2 and 1 searches layer 1 alone; 5 gives a range from 5 to
  // 2, so the loop does not run. *state is written on a hit and otherwise left as it was.
  const int last = layer < 0 ? count - 1 : std::min(layer, count - 1);
  for (int at = first; at <= last; ++at) {
    const auto& states = graph_[static_cast<std::size_t>(at)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i].name == stateName) {
        *state = static_cast<int>(i);
        return at;
      }
    }
  }
  return -1;
}

// The result is finite and above 0 in every case, which lets Describe divide by it.
float Animator::StateLength(int layer, int state) const {
  const GraphState* found = StateAt(layer, state);
  if (found == nullptr) return 1;
  AnimationClip* clip = ClipOf(*found);
  if (clip == nullptr) return 1;
  const float length = clip->GetLength();
  return length > 0 && std::isfinite(length) ? length : 1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Request request;
  // kNoOffset is minus infinity, so the finite test turns it into 0, as it does NaN. The duration
  // stays 0, which StepFrame takes as an immediate switch.
  request.offset = std::isfinite(normalizedTime) ? normalizedTime : 0;
  RequestState(stateName, layer, request, "Play");
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  Request request;
  request.duration =
      std::isfinite(normalizedTransitionDuration) ? std::max(0.0f, normalizedTransitionDuration) : 0;
  request.offset = std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0;
  RequestState(stateName, layer, request, "CrossFade");
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float transitionSeconds, int layer,
                                    float fixedTimeOffset) {
  Request request;
  // Marks both numbers as seconds, so StepFrame does not scale them by a state's length.
  request.fixedTime = true;
  request.duration = std::isfinite(transitionSeconds) ? std::max(0.0f, transitionSeconds) : 0;
  request.offset = std::isfinite(fixedTimeOffset) ? fixedTimeOffset : 0;
  RequestState(stateName, layer, request, "CrossFadeInFixedTime");
}

void Animator::RequestState(std::string_view stateName, int layer, Request request, const char* what) {
  int state = -1;
  const int found = controller_ ? FindLayerOf(stateName, layer, &state) : -1;
  if (found < 0) {
    Console::LogWarning(std::string(what) + ": Animator does not have a state named " +
                            std::string(stateName) + " on layer " + std::to_string(layer),
                        this);
    return;
  }
  request.state = state;
  LayerRun& run = layers_[static_cast<std::size_t>(found)];
  // A layer holds one request: a second call before the next step replaces the first. The stored
  // index stays valid because ResetLayers clears requests along with the graph.
  run.hasRequest = true;
  run.request = request;
}

void Animator::StepFrame(float deltaTime) {
  if (controller_.Get() != graphOf_ || !controller_) ResetLayers();
  // A non-finite delta counts as no time passing; requests are still carried out and states
  // entered.
  const float advance = std::isfinite(deltaTime) ? deltaTime * speed_ : 0;
  // Behaviours and event methods may rebuild the layers, so both sizes are read again on each
  // pass.
  for (std::size_t index = 0; index < layers_.size() && index < graph_.size(); ++index) {
    const int layer = static_cast<int>(index);
    if (LayerRun& run = layers_[index]; run.hasRequest) {
      // Cleared before a behaviour runs, so a request it makes for this layer is kept for the next
      // step.
      run.hasRequest = false;
      const Request& request = run.request;
      const float targetLength = StateLength(layer, request.state);
      // The offset is a part of the target's length, the duration a part of the length of the
      // state being left. Fading from a 2 s state to a 4 s one with duration 0.25 and offset 0.5
      // takes 0.5 s and starts the target at 2 s.
      const float start = request.fixedTime ? request.offset : request.offset * targetLength;
      const float fade =
          request.fixedTime ? request.duration : request.duration * StateLength(layer, run.current);
      // Without a current state there is nothing to fade from. The switch also drops a fade in
      // progress, and entered = false lets the block below tell the new state's behaviours.
      if (fade <= 0 || run.current < 0) {
        run.current = request.state;
        run.currentTime = start;
        run.next = -1;
        run.entered = false;
      } else {
        // A fade already running loses its old target; the state being left stays current. The
        // fields are set before EnterState, so the behaviours already see the transition.
        run.next = request.state;
        run.nextTime = start;
        run.fadeSeconds = fade;
        run.fadeElapsed = 0;
        EnterState(layer, request.state);
        if (graphOf_ != controller_.Get() || index >= layers_.size()) return;
      }
    }
    const bool fresh = !layers_[index].entered;
    if (fresh) {
      layers_[index].entered = true;
      EnterState(layer, layers_[index].current);
      // A behaviour that swapped the controller restarted every layer: the next step goes on.
      if (graphOf_ != controller_.Get() || index >= layers_.size()) return;
    }
    // Bound only now, since a rebuild by a behaviour may replace the contents of layers_.
    LayerRun& run = layers_[index];
    // The positions before the step are kept, because the end of a fade overwrites current and
    // currentTime, and the events need the start of the interval.
    const int shownBefore = run.current;
    const float currentFrom = run.currentTime;
    const float nextFrom = run.nextTime;
    const GraphState* current = StateAt(layer, run.current);
    run.currentTime += advance * (current != nullptr ? current->speed : 1);
    if (run.next >= 0) {
      const GraphState* next = StateAt(layer, run.next);
      run.nextTime += advance * (next != nullptr ? next->speed : 1);
      // The absolute value lets a fade finish when playback runs backwards. The states' own speeds
      // do not change it.
      run.fadeElapsed += std::fabs(advance);
      // With a 0.5 s fade and steps of 0.2 s the elapsed time goes 0.2, 0.4, 0.6, so the third
      // step switches. The entered flag is left alone: the target's behaviours were told when the
      // fade began.
      if (run.fadeElapsed >= run.fadeSeconds) {
        run.current = run.next;
        run.currentTime = run.nextTime;
        run.next = -1;
      }
    }
    if (run.current == shownBefore) {
      // On the first step after entering, the starting time itself is included, so that an event
      // at the very start is not passed over.
      FireEvents(layer, currentFrom, fresh);
    } else {
      // The fade has just ended and currentTime came from nextTime, so the interval starts at the
      // target's earlier position.
      FireEvents(layer, nextFrom, false);
    }
    if (graphOf_ != controller_.Get() || index >= layers_.size()) return;
    // Poses are not blended: the current state's clip is applied.
    const GraphState* shown = StateAt(layer, run.current);
    AnimationClip* clip = shown != nullptr ? ClipOf(*shown) : nullptr;
    // The time is passed on as it is, possibly beyond the clip's end; it is not wrapped here.
    if (clip != nullptr && GetGameObject() != nullptr) SampleClip(*clip, *GetGameObject(), run.currentTime);
  }
}

AnimatorStateInfo Animator::Describe(int layer, int state, float seconds) const {
  AnimatorStateInfo info;
  const GraphState* found = controller_ ? StateAt(layer, state) : nullptr;
  if (found == nullptr) return info;
  info.name = found->name;
  info.layerName = GetLayerName(layer);
  info.shortNameHash = StringToHash(info.name);
  info.fullPathHash = StringToHash(info.layerName + "." + info.name);
  info.length = StateLength(layer, state);
  // Three seconds into a 2 s state gives 1.5: one full pass and half of the next.
  info.normalizedTime = seconds / info.length;
  info.speed = found->speed;
  AnimationClip* clip = ClipOf(*found);
  info.loop = clip != nullptr && clip->IsLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return {};
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return Describe(layer, run.current, run.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return {};
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return run.next < 0 ? AnimatorStateInfo{} : Describe(layer, run.next, run.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return false;
  return layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// The layers are not reset here or in OnDisable, so an animator enabled again goes on from its old
// state and time.
void Animator::OnEnable() {
  detail::MediaRuntime::Get().Add(this);
}

void Animator::OnDisable() {
  detail::MediaRuntime::Get().Remove(this);
}

void Animator::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  RuntimeAnimatorController* controller = controller_.Get();
  fields["controller"] =
      controller != nullptr ? nlohmann::json(controller->GetName()) : nlohmann::json(nullptr);
  fields["speed"] = speed_;
  // Layer 0 stands for the animator; without layers both fields are left out.
  if (!layers_.empty()) {
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
    fields["state"] = info.name;
    fields["normalizedTime"] = info.normalizedTime;
  }
}

}  // namespace engine
