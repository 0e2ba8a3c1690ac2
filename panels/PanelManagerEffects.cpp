// The particle, animator, clip and skeletal animation operations of the panel manager, on widget
// addresses.
#include <vector>

#include "core/scene/SceneObjectUtil.h"
#include "panels/AnimationClipPlayer.h"
#include "panels/AnimatorStatePlayer.h"
#include "panels/PanelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/media/MeshRenderers.h"
#include "ui/skeleton/SpineAnim.h"
#include "ui/widgets/UIParticle.h"

namespace ClubFramework {

namespace {

using club::SpineAnim;
using club::UIParticle;

// The end callback of a player: runs the script's callback when there is one.
std::function<void()> EndCallback(const System::Action& callback) {
  // The returned function is non-empty even when the script gave no callback, so a player can hold
  // and call it without a test of its own. The callback is captured by value because the call
  // comes later, when the caller's reference may no longer be valid.
  return [callback] {
    if (callback) callback();
  };
}

// The object of any entry at the address; without one the callback runs at once, in the caller's
// call (its error is the caller's), and the result is null.
engine::GameObject* ObjectOrCallNow(const WidgetAddress& at, const System::Action& callback) {
  // A null result also tells the caller that the callback has already had its turn. The caller
  // must then return without handing it to a player, or the script would be called twice.
  engine::GameObject* object = at.EntryObject();
  if (object == nullptr && callback) callback();
  return object;
}

}  // namespace

void PanelManager::SetParticle(const WidgetAddress& at, const std::string& name) {
  // An empty name is dropped here, so it cannot be used to clear the particle that is showing.
  if (at.Behaviour() == nullptr || name.empty()) return;
  if (UIParticle* particle = at.Get<UIParticle>()) particle->SetParticle(name, nullptr);
}

void PanelManager::SetParticleScale(const WidgetAddress& at, float x, float y, float z) {
  if (UIParticle* particle = at.Get<UIParticle>()) particle->SetScale(x, y, z);
}

void PanelManager::SetParticlePos(const WidgetAddress& at, float x, float y, float z) {
  if (UIParticle* particle = at.Get<UIParticle>()) particle->SetPosition(x, y, z);
}

void PanelManager::PlayParticle(const WidgetAddress& at) {
  if (UIParticle* particle = at.Get<UIParticle>()) particle->Play();
}

void PanelManager::SetMaterialAttribute(const WidgetAddress& at, const std::string& property, float value) {
  // One value goes to the material of each mesh renderer found under the widget, so an effect
  // built from several meshes changes as a whole. A renderer without a material is passed over.
  const UIParticle* particle = at.Get<UIParticle>();
  if (particle == nullptr) return;
  // Mesh renderers only: sprite and skinned renderers below a particle widget keep their materials.
  for (engine::MeshRenderer* renderer :
       particle->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(false)) {
    if (engine::Material* material = renderer->GetMaterial()) material->SetFloat(property, value);
  }
}

void PanelManager::RemoveParticleAllChildren(const WidgetAddress& at) {
  const UIParticle* particle = at.Get<UIParticle>();
  if (particle == nullptr) return;
  // The children are gathered first and destroyed after the walk, so the hierarchy does not change
  // while it is being read. With a rect A holding B, and B holding C, A adds B and B adds C. An
  // object has one parent, so it is listed once, even when its parent is listed too.
  std::vector<engine::GameObject*> doomed;
  for (const engine::RectTransform* rect :
       particle->GetGameObject()->GetComponentsInChildren<engine::RectTransform>(false)) {
    const engine::GameObject* object = rect->GetGameObject();
    // Children of a rect are listed whether or not they have a rect transform themselves.
    for (std::size_t i = 0; i < object->GetChildCount(); ++i) doomed.push_back(object->GetChild(i));
  }
  for (engine::GameObject* object : doomed) engine::Destroy(object);
}

void PanelManager::PlayBaseResAnim(const WidgetAddress& at, const std::string& stateName,
                                   const System::Action& callback) {
  // When the address has no object, the callback has run inside ObjectOrCallNow and the null
  // player ends the call on the next line.
  auto* player = club::SceneObjectUtil::GetOrAddComponent<AnimatorStatePlayer>(ObjectOrCallNow(at, callback));
  if (player == nullptr) return;
  // This replaces the end callback left by an earlier play on the same player. It is set before
  // Play so that an end reported during Play already meets the new callback.
  player->m_CallBack = EndCallback(callback);
  player->SetState(stateName);
  player->Play();
}

void PanelManager::StopBaseResAnim(const WidgetAddress& at, const std::string&) {
  // The state name is ignored: whatever the player is running is stopped. An object without a
  // player is given one by this call, and the stored end callback is not touched here.
  if (auto* player = club::SceneObjectUtil::GetOrAddComponent<AnimatorStatePlayer>(at.EntryObject())) player->Stop();
}

void PanelManager::PlayResAnim(const WidgetAddress& at, const std::string& clipName, const System::Action& callback) {
  // Clips use a different player component from PlayBaseResAnim, with its own end callback. One
  // object can therefore carry both, and StopBaseResAnim does not reach a clip started here.
  auto* player = club::SceneObjectUtil::GetOrAddComponent<AnimationClipPlayer>(ObjectOrCallNow(at, callback));
  if (player == nullptr) return;
  player->m_CallBack = EndCallback(callback);
  player->LoadClip(clipName);
  player->Play();
}

void PanelManager::SetSpine(const WidgetAddress& at, const std::string& name, const System::Action& callback) {
  // Unlike the two resource animation calls above, a request refused here does not run the
  // callback, so a script must not wait for it after passing an empty name.
  if (at.Behaviour() == nullptr || name.empty()) return;
  if (SpineAnim* spine = at.Get<SpineAnim>()) spine->SetSpine(name, EndCallback(callback));
}

void PanelManager::SetSpineSkin(const WidgetAddress& at, const std::string& skin) {
  if (at.Behaviour() == nullptr || skin.empty()) return;
  if (SpineAnim* spine = at.Get<SpineAnim>()) spine->SetSkin(skin);
}

void PanelManager::SpinePlay(const WidgetAddress& at, const std::string& name, bool loop) {
  SpinePlay(at, name, loop, System::Action());
}

void PanelManager::SpinePlay(const WidgetAddress& at, const std::string& name, bool loop,
                             const System::Action& callback) {
  // All the spine play operations end up here. A missing behaviour, name or spine ends the call
  // without running the callback.
  if (at.Behaviour() == nullptr || name.empty()) return;
  SpineAnim* spine = at.Get<SpineAnim>();
  if (spine == nullptr) return;
  // No callback: a one-shot ends in its fallback instead, a looping play keeps looping.
  spine->Play(name, loop, callback ? EndCallback(callback) : SpineAnim::Callback());
}

void PanelManager::SpinePlay2(const WidgetAddress& at, const std::string& name, bool loop) {
  SpinePlay(at, name, loop, System::Action());
}

void PanelManager::SpinePlayFunc(const WidgetAddress& at, const std::string& name, bool loop,
                                 const System::Action& callback) {
  // An empty callback is allowed and gives the same play as SpinePlay2.
  SpinePlay(at, name, loop, callback);
}

void PanelManager::SpineStop(const WidgetAddress& at) {
  if (SpineAnim* spine = at.Get<SpineAnim>()) spine->Stop();
}

void PanelManager::PlaySpineFadeIn(const WidgetAddress& at, float value, std::int32_t speed) {
  // Zero passes and negative values are ignored; the speed is handed on unchecked.
  if (at.Behaviour() == nullptr || value < 0) return;
  if (SpineAnim* spine = at.Get<SpineAnim>()) spine->PlayFadeIn(value, speed);
}

void PanelManager::SetSpineGray(const WidgetAddress& at, bool gray) {
  if (SpineAnim* spine = at.Get<SpineAnim>()) spine->SetGray(gray);
}

void PanelManager::SetAnimationMix(const WidgetAddress& at, const std::string& first, const std::string& second,
                                   float seconds) {
  // Both names are needed because the mix time belongs to a pair of animations. The seconds are
  // not checked here.
  if (at.Behaviour() == nullptr || first.empty() || second.empty()) return;
  if (SpineAnim* spine = at.Get<SpineAnim>()) spine->SetAnimationMix(first, second, seconds);
}

float PanelManager::GetAnimEndTime(const WidgetAddress& at) {
  const SpineAnim* spine = at.Get<SpineAnim>();
  // Zero also stands for a missing spine, so a script cannot tell that case from a real end time
  // of zero.
  return spine != nullptr ? spine->GetAnimEndTime() : 0.0f;
}

void PanelManager::DeleteSpine(const WidgetAddress& at) {
  if (SpineAnim* spine = at.Get<SpineAnim>()) spine->DeleteSpine();
}

}  // namespace ClubFramework
