#pragma once

#include <memory>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/video/MediaPlayer.h"

namespace video {

// How a surface fits the player's picture into its rectangle.
enum class SurfaceScaleMode {
  StretchToFill = 0,  // the whole rectangle
  ScaleToFit = 1,     // the clip's aspect, centred (the clip's size from its sidecar)
};

// A raw image that shows the picture of one media player. It refers to the player without owning
// it: a destroyed player reads as none and the surface goes back to showing no picture. While the
// player has no picture (no media, not yet at its first frame) the surface draws nothing, or its
// own raw image when `noDefaultDisplay` is off. There is no decoder, so a picture is the raw
// image's texture (white without one) over the fitted rectangle; the mesh follows the player at
// every UI layout pass.
class VideoSurface : public engine::UI::RawImage {
 public:
  VideoSurface() = default;
  // Copies the settings and the player reference (remapped when the player is copied along).
  VideoSurface(const VideoSurface& other);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

  // Null when none is set or it was destroyed.
  MediaPlayer* GetMediaPlayer() const noexcept { return player_.Get(); }
  // Null shows no player.
  void SetMediaPlayer(MediaPlayer* player);

  SurfaceScaleMode GetScaleMode() const noexcept { return scaleMode_; }
  void SetScaleMode(SurfaceScaleMode mode);
  bool GetNoDefaultDisplay() const noexcept { return noDefaultDisplay_; }
  void SetNoDefaultDisplay(bool value);

  // Whether the player shows a picture now.
  bool HasFrame() const;

 protected:
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;
  bool NeedsRebuild() const override;
  void OnRebuilt() override { built_ = Observe(); }

 private:
  // What the mesh depends on beyond the graphic's own state.
  struct Shown {
    const MediaPlayer* player = nullptr;
    bool frame = false;
    int width = 0, height = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  Shown Observe() const;

  engine::Ref<MediaPlayer> player_;
  SurfaceScaleMode scaleMode_ = SurfaceScaleMode::ScaleToFit;
  bool noDefaultDisplay_ = true;
  Shown built_;
};

}  // namespace video
