#pragma once

#include "platform/engine/media/StateMachineBehaviour.h"

namespace club {

// A behaviour of an animator state: entering the state clears the bool parameters "enter" and
// "exit", so that the transitions they trigger fire once.
class HeadAnimator : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace club
