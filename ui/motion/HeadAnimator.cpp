/*
 * Resets both flags on state entry, whichever state or layer is reported.
 */
#include "ui/motion/HeadAnimator.h"

#include "platform/engine/media/Animator.h"

namespace club {

void HeadAnimator::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool("enter", false);
  animator.SetBool("exit", false);
}

}  // namespace club
