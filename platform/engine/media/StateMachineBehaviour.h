#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Script logic attached to a state of an animator controller: the controller's stored data names
// the behaviours of a state ({"name": "talk", "behaviours": ["HeadAnimator"]}), and every animator
// that runs the controller makes its own instances from the factories registered under those
// names (by explicit lists, never by static initialisers).
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  // The state became the layer's current state, or the target of a cross-fade, at a step.
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

  template <class T>
  static void Register(std::string name) {
    Add(std::move(name), [] { return std::make_unique<T>(); });
  }
  // A new instance of the behaviour registered under that name; null (and a warning once per
  // name) for an unknown one.
  static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);

 private:
  static void Add(std::string name, std::function<std::unique_ptr<StateMachineBehaviour>()> factory);
};

}  // namespace engine
