/*
 * Ties a playback to the life of a scene component: Awake initialises it, enabling hooks it into
 * the animation phase, and each hooked call advances it by the frame's delta time. Disabling or
 * destroying the component takes the hook out again. Data comes in directly or through a data
 * asset, which is also the second source for the main texture.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

#include "platform/engine/FramePhase.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Player.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Material.h"
// Its header needs the complete texture type first.
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonAssets.h"
#include "platform/skeleton/SkeletonPhaseHook.h"

namespace skeleton {

// The hook fields keep their defaults: with a copied player and id, the copy could remove the
// original's hook.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : engine::MonoBehaviour(other),
      playback_(other.playback_),
      asset_(other.asset_),
      material_(other.material_),
      color_(other.color_) {}

void SkeletonAnimation::ClearSkeletonData() {
  asset_.reset();
  playback_.SetData(nullptr);
}

void SkeletonAnimation::SetSkeletonDataAsset(engine::SkeletonDataAsset* asset) {
  if (!engine::IsAlive(asset)) {
    ClearSkeletonData();
    return;
  }
  // Shares ownership, so the asset stays alive as long as the component refers to it. It stays set
  // even when loading yields no data.
  asset_ = std::static_pointer_cast<engine::SkeletonDataAsset>(asset->shared_from_this());
  playback_.SetData(LoadSkeletonData(*asset));
}

engine::Material* SkeletonAnimation::GetMaterial() const noexcept {
  return engine::IsAlive(material_) ? material_.get() : nullptr;
}

void SkeletonAnimation::SetMaterial(engine::Material* material) {
  material_ = engine::IsAlive(material)
                  ? std::static_pointer_cast<engine::Material>(material->shared_from_this())
                  : nullptr;
}

engine::Texture* SkeletonAnimation::GetMainTexture() const {
  if (engine::Material* material = GetMaterial()) {
    // A live material without a texture falls through to the asset as well.
    if (engine::Texture* texture = material->GetMainTexture()) return texture;
  }
  if (engine::IsAlive(asset_)) {
    auto textures = asset_->GetTextures();
    if (!textures.empty()) return textures.front();
  }
  return nullptr;
}

void SkeletonAnimation::Awake() {
  playback_.Initialize(false);
}

void SkeletonAnimation::OnEnable() {
  Hook();
}
void SkeletonAnimation::OnDisable() {
  Unhook();
}
void SkeletonAnimation::OnDestroy() {
  // Unhooked before the state is cleared, so the phase no longer updates it.
  Unhook();
  playback_.Clear();
}

void SkeletonAnimation::Hook() {
  // The returned id is kept along with the player, because Unhook needs the pair to find the hook.
  hookId_ = HookAnimationPhase(this, hookedPlayer_, hookId_, [](SkeletonAnimation& self) {
    self.playback_.Update(engine::Time::GetDeltaTime());
  });
}

void SkeletonAnimation::Unhook() {
  UnhookAnimationPhase(hookedPlayer_, hookId_);
}

void SkeletonAnimation::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  DumpPlayback(playback_, fields);
}

}  // namespace skeleton
