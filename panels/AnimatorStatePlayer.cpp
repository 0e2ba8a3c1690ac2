/*
 * Drives one animator state by name and polls it until it has played through. SetState must come
 * before Play, because it supplies both the animator and the name that Play and IsDone use. Update
 * then asks IsDone each frame while a callback is waiting.
 */
#include "panels/AnimatorStatePlayer.h"

#include <utility>

#include "core/scene/SceneObjectUtil.h"
#include "platform/engine/GameObject.h"

namespace ClubFramework {

engine::Animator* AnimatorStatePlayer::SetState(const std::string& stateName) {
  animator_ = club::SceneObjectUtil::GetOrAddComponent<engine::Animator>(GetGameObject());
  engine::Animator* animator = animator_.Get();
  if (animator == nullptr) return nullptr;
  stateName_ = stateName;
  return animator;
}

void AnimatorStatePlayer::Play() {
  engine::Animator* animator = animator_.Get();
  if (animator == nullptr) return;
  // Stop leaves the animator disabled, so a later play has to enable it again.
  if (!animator->IsEnabled()) animator->SetEnabled(true);
  if (animator->GetRuntimeAnimatorController() != nullptr) animator->CrossFade(stateName_, 0.0f);
}

void AnimatorStatePlayer::Stop() {
  if (engine::Animator* animator = animator_.Get()) animator->SetEnabled(false);
}

// The name check keeps the previous state's time from counting. A normalizedTime of 0.5 is half a
// pass, and exactly 1.0 is still not done.
bool AnimatorStatePlayer::IsDone() {
  engine::Animator* animator = animator_.Get();
  if (animator == nullptr || animator->GetRuntimeAnimatorController() == nullptr) return true;
  current_ = animator->GetCurrentAnimatorStateInfo(0);
  return current_.IsName(stateName_) && current_.normalizedTime > 1.0f;
}

void AnimatorStatePlayer::Start() {
  // Keeps an animator that SetState has already taken.
  if (animator_.Get() == nullptr) animator_ = club::SceneObjectUtil::GetOrAddComponent<engine::Animator>(GetGameObject());
}

void AnimatorStatePlayer::Update() {
  if (!m_CallBack || !IsDone()) return;
  // Cleared before the call, so that a callback that starts the next play keeps its own.
  std::function<void()> callback = std::move(m_CallBack);
  m_CallBack = nullptr;
  callback();
}

void AnimatorStatePlayer::OnDestroy() {
  animator_ = nullptr;
  stateName_.clear();
  m_CallBack = nullptr;
}

}  // namespace ClubFramework
