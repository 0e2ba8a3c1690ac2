#pragma once

#include <memory>

#include "platform/engine/ui/Graphic.h"
#include "platform/skeleton/SkeletonPlayback.h"

namespace engine {
class Player;
class SkeletonDataAsset;
}  // namespace engine

namespace skeleton {

class Atlas;

// The UI skeleton component: plays its skeleton data on a canvas. Advanced in the frame's animation
// phase (game time) while enabled and active, like SkeletonAnimation; each update marks the mesh
// dirty and the UI layout pass rebuilds it from the pose: one quad per slot that shows an
// attachment, in slot order, in skeleton units around the rectangle's pivot. Texture coordinates
// come from the atlas region named by the attachment's path (regions turned clockwise on their
// page by their rotation); without an atlas or that region the quad takes the whole texture.
class SkeletonGraphic : public engine::UI::Graphic {
 public:
  SkeletonGraphic() = default;
  // Copies the data, atlas and settings; the copy makes its own state when it wakes.
  SkeletonGraphic(const SkeletonGraphic& other);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

  const std::shared_ptr<const SkeletonData>& GetSkeletonData() const noexcept { return playback_.GetData(); }
  // Sets the data and makes a new state for it; null clears. Keeps the atlas.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  // Drops the data, its asset and the state.
  void ClearSkeletonData();
  // The engine's stored skeleton data: its skeleton and atlas (parsed once per asset) become the
  // data and atlas; null, or an asset that does not parse (logged), clears.
  void SetSkeletonDataAsset(engine::SkeletonDataAsset* asset);
  engine::SkeletonDataAsset* GetSkeletonDataAsset() const noexcept;
  const std::shared_ptr<const Atlas>& GetAtlas() const noexcept { return atlas_; }
  void SetAtlas(std::shared_ptr<const Atlas> atlas);

  // A new skeleton and state (old handlers stay with the old state); see SkeletonPlayback.
  bool Initialize(bool overwrite);
  void ClearState();
  bool IsValid() const noexcept { return playback_.IsValid(); }

  Skeleton* GetSkeleton() noexcept { return playback_.GetSkeleton(); }
  AnimationState* GetAnimationState() const noexcept { return playback_.GetAnimationState().get(); }
  SkeletonPlayback& GetPlayback() noexcept { return playback_; }
  const SkeletonPlayback& GetPlayback() const noexcept { return playback_; }

  // Advances the state now (the animation phase calls it) and marks the mesh dirty.
  void Update(float seconds);
  // The mesh of the last rebuild.
  const engine::UI::UIMesh& GetLastMesh() const noexcept { return GetMesh(); }

  // The material's main texture, else the data asset's first page, else white.
  engine::Texture* GetMainTexture() const override;

 protected:
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Hook();
  void Unhook();

  SkeletonPlayback playback_;
  std::shared_ptr<engine::SkeletonDataAsset> asset_;
  std::shared_ptr<const Atlas> atlas_;
  engine::Player* hookedPlayer_ = nullptr;
  int hookId_ = 0;
};

}  // namespace skeleton
