#pragma once

#include <functional>
#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/Animator.h"

namespace ClubFramework {

// Plays one named state of its object's state-machine animator and calls back once that state has
// played through (at once in the next frame when the animator has no controller). The callback
// runs once and is then cleared; the object's active state is never changed. Added to widgets by
// the panel manager's animation operations. Main thread only.
class AnimatorStatePlayer : public engine::MonoBehaviour {
 public:
  AnimatorStatePlayer() = default;
  // A copy starts without animator, state or callback.
  AnimatorStatePlayer(const AnimatorStatePlayer& other) : engine::MonoBehaviour(other) {}

  // Set by the owner before Play.
  std::function<void()> m_CallBack;

  // Takes the object's animator (added when missing) and the state name; null (the old name kept)
  // when there is none.
  engine::Animator* SetState(const std::string& stateName);
  // Enables the animator and switches at once to the state on the first layer that holds it.
  void Play();
  // Disables the animator when the player holds one.
  void Stop();
  bool IsDone();

  engine::Animator* GetAnimator() const { return animator_.Get(); }
  const std::string& GetStateName() const noexcept { return stateName_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Animator> animator_;
  std::string stateName_;
  engine::AnimatorStateInfo current_;
};

}  // namespace ClubFramework
