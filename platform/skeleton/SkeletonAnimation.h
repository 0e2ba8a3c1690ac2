#pragma once

#include <memory>

#include "platform/engine/MonoBehaviour.h"
#include "platform/skeleton/SkeletonPlayback.h"

namespace engine {
class Material;
class Player;
class SkeletonDataAsset;
class Texture;
}  // namespace engine

namespace skeleton {

// The world skeleton component: plays its skeleton data on a scene object, advanced in the frame's
// animation phase (game time) while it is enabled and active.
class SkeletonAnimation : public engine::MonoBehaviour {
 public:
  SkeletonAnimation() = default;
  // Copies the data and settings; the copy makes its own state when it wakes.
  SkeletonAnimation(const SkeletonAnimation& other);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

  const std::shared_ptr<const SkeletonData>& GetSkeletonData() const noexcept { return playback_.GetData(); }
  // Sets the data and makes a new state for it; null clears.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { playback_.SetData(std::move(data)); }
  void ClearSkeletonData();
  // The engine's stored skeleton data: parsed (once per asset) and set as the data; null, or an
  // asset that does not parse (logged), clears.
  void SetSkeletonDataAsset(engine::SkeletonDataAsset* asset);
  engine::SkeletonDataAsset* GetSkeletonDataAsset() const noexcept { return asset_.get(); }
  // A new skeleton and state (old handlers stay with the old state); see SkeletonPlayback.
  bool Initialize(bool overwrite) { return playback_.Initialize(overwrite); }
  void ClearState() noexcept { playback_.Clear(); }
  bool IsValid() const noexcept { return playback_.IsValid(); }

  Skeleton* GetSkeleton() noexcept { return playback_.GetSkeleton(); }
  AnimationState* GetAnimationState() const noexcept { return playback_.GetAnimationState().get(); }
  SkeletonPlayback& GetPlayback() noexcept { return playback_; }
  const SkeletonPlayback& GetPlayback() const noexcept { return playback_; }

  // The tint of the whole skeleton.
  const Color& GetColor() const noexcept { return color_; }
  void SetColor(const Color& color) noexcept { color_ = color; }
  // The material it draws with (none unless set).
  engine::Material* GetMaterial() const noexcept;
  void SetMaterial(engine::Material* material);
  // The material's main texture, else the data asset's first page texture; null without either.
  engine::Texture* GetMainTexture() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Hook();
  void Unhook();

  SkeletonPlayback playback_;
  std::shared_ptr<engine::SkeletonDataAsset> asset_;
  std::shared_ptr<engine::Material> material_;
  Color color_;
  engine::Player* hookedPlayer_ = nullptr;
  int hookId_ = 0;
};

}  // namespace skeleton
