/*
 * Plays one legacy animation clip on a floating text and fades its graphics together. LoadClip has
 * to come before Play, since it sets the animation and clip name that Play uses. Start records the
 * graphics and their starting alphas; Update scales those by m_fAlpha and, once a callback is set
 * and the clip no longer plays, runs the callback and deactivates the object.
 */
#include "ui/text/FloatTextAnimController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/media/Animation.h"
#include "platform/engine/ui/Graphic.h"

namespace club {

void FloatTextAnimController::Start() {
  graphics_.clear();
  for (engine::UI::Graphic* graphic : GetGameObject()->GetComponentsInChildren<engine::UI::Graphic>(false)) {
    // The starting alpha is kept so that fading preserves relative opacity: a graphic at 0.5 with
    // m_fAlpha 0.4 is shown at 0.2. Graphics on inactive objects aren't collected.
    graphics_.push_back({graphic, graphic->GetColor().a});
  }
}

void FloatTextAnimController::Update() {
  engine::Animation* animation = animation_.Get();
  if (m_CallBack && (animation == nullptr || !animation->IsPlaying(clipName_))) {
    // Runs a copy, so the callback may replace m_CallBack without destroying the function being
    // executed.
    const std::function<void()> callback = m_CallBack;
    callback();
    GetGameObject()->SetActive(false);
    return;
  }
  if (m_fAlpha == lastAlpha_) return;
  lastAlpha_ = m_fAlpha;
  for (const Entry& entry : graphics_) {
    // Graphics destroyed since the start are passed over.
    engine::UI::Graphic* graphic = entry.graphic.Get();
    if (graphic == nullptr) continue;
    engine::Color color = graphic->GetColor();
    color.a = m_fAlpha * entry.baseAlpha;
    graphic->SetColor(color);
  }
}

engine::Animation* FloatTextAnimController::LoadClip(const std::string& name) {
  engine::AnimationClip* clip = engine::Resources::Load<engine::AnimationClip>("Anim/" + name);
  // A missing clip returns before any state changes, so the one loaded earlier can still be
  // played.
  if (clip == nullptr) return nullptr;
  engine::Animation* animation = GetComponent<engine::Animation>();
  if (animation == nullptr) animation = GetGameObject()->AddComponent<engine::Animation>();
  if (animation == nullptr) return nullptr;
  animation_ = animation;
  if (!clipName_.empty() && clipName_ == name) return animation;
  if (!clipName_.empty()) animation->RemoveClip(clipName_);
  std::string clipName = clip->GetName();
  // Instantiated assets carry this suffix; "Rise(Clone)" is registered as "Rise", so the
  // comparison with the requested name above can match next time.
  if (const std::size_t at = clipName.find("(Clone)"); at != std::string::npos) clipName.erase(at, 7);
  clipName_ = clipName;
  animation->AddClip(clip, clipName_);
  return animation;
}

void FloatTextAnimController::Play() {
  // Activation comes first because an animation doesn't play on an inactive object, and Update
  // deactivates it after the callback.
  if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
  if (engine::Animation* animation = animation_.Get()) animation->Play(clipName_);
}

void FloatTextAnimController::Stop() {
  if (engine::Animation* animation = animation_.Get()) animation->Stop();
}

void FloatTextAnimController::OnDestroy() {
  graphics_.clear();
  animation_ = nullptr;
  clipName_.clear();
}

}  // namespace club
