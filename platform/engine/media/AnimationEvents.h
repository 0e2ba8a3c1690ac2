#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AnimationClip;
class Component;
class GameObject;

// The methods that clip events may name, registered per component class (derived classes count)
// by explicit lists, never by static initialisers. A clip keeps its events as stored:
// {"events": [{"time": 0.5, "functionName": "AniFinish"}]}.
class AnimationEventMethods {
 public:
  template <class T>
  static void Register(std::string name, std::function<void(T&)> call) {
    Add(
        std::move(name), [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
        [call = std::move(call)](Component& component) { call(dynamic_cast<T&>(component)); });
  }

  // Calls the method of that name on every component of the object whose class has it, in
  // component order, each in the engine's guard. Without any receiver the name is warned about
  // once per player.
  static void Send(GameObject& object, std::string_view name);

  // Fires the clip's events whose time playback crosses on the way from `from` to `to` seconds
  // (unwrapped: a looping clip passes its events again on every pass; a clip that does not loop
  // only once, within its length). `includeFrom` also takes an event lying exactly at `from`
  // (playback that starts there).
  static void FireCrossed(const AnimationClip& clip, GameObject& object, float from, float to, bool includeFrom);

 private:
  static void Add(std::string name, std::function<bool(const Component&)> accepts,
                  std::function<void(Component&)> call);
};

}  // namespace engine
