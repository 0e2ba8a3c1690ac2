/*
 * Plays a clip in three steps: LoadClip registers it under a stored name, Play starts that name,
 * and Update polls IsDone every frame until the component no longer plays it. That stored name is
 * the link between the steps, so LoadClip has to succeed before Play has a clip to start.
 * OnDestroy drops the component, name and callback together.
 */
#include "panels/AnimationClipPlayer.h"

#include <string_view>
#include <utility>

#include "core/scene/SceneObjectUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/Resources.h"

namespace ClubFramework {

namespace {
// The search resumes where the text was cut, so repeated suffixes go too: "walk(Clone)(Clone)"
// becomes "walk".
std::string WithoutClone(std::string name) {
  static constexpr std::string_view kClone = "(Clone)";
  for (std::size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at)) {
    name.erase(at, kClone.size());
  }
  return name;
}
}  // namespace

engine::Animation* AnimationClipPlayer::LoadClip(const std::string& name) {
  engine::AnimationClip* clip = engine::Resources::Load<engine::AnimationClip>(kClipFolder + name);
  if (clip == nullptr) return nullptr;
  animation_ = club::SceneObjectUtil::GetOrAddComponent<engine::Animation>(GetGameObject());
  engine::Animation* animation = animation_.Get();
  if (animation == nullptr) return nullptr;
  if (!clipName_.empty()) {
    if (clipName_ == name) return animation;
    // Needs the old name, so it runs before clipName_ is overwritten.
    animation->RemoveClip(clipName_);
  }
  clipName_ = WithoutClone(clip->GetName());
  animation->AddClip(clip, clipName_);
  return animation;
}

void AnimationClipPlayer::Play() {
  engine::GameObject* object = GetGameObject();
  if (object != nullptr && !object->ActiveSelf()) object->SetActive(true);
  if (engine::Animation* animation = animation_.Get()) animation->Play(clipName_);
}

// A missing component counts as done, so a waiting callback is not held back for good.
bool AnimationClipPlayer::IsDone() const {
  const engine::Animation* animation = animation_.Get();
  return animation == nullptr || !animation->IsPlaying(clipName_);
}

void AnimationClipPlayer::Update() {
  if (!m_CallBack || !IsDone()) return;
  std::function<void()> callback = std::move(m_CallBack);
  m_CallBack = nullptr;
  callback();
  if (engine::GameObject* object = GetGameObject()) object->SetActive(false);
}

void AnimationClipPlayer::OnDestroy() {
  animation_ = nullptr;
  clipName_.clear();
  m_CallBack = nullptr;
}

}  // namespace ClubFramework
