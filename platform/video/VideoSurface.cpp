/*
 * Shows a media player's clip as a quad in the UI. Observe takes a snapshot of the player, whether
 * it has a frame, and the clip's size; NeedsRebuild compares it with built_, so the surface polls
 * the player and needs no event listener. OnPopulateMesh works from a fresh snapshot and either
 * fits the quad to the clip's shape or falls back to the plain image.
 */
#include "platform/video/VideoSurface.h"

#include <nlohmann/json.hpp>

#include "platform/engine/math/Color.h"
#include "platform/engine/Instantiate.h"
#include "platform/video/MediaPlayer.h"

namespace video {

VideoSurface::VideoSurface(const VideoSurface& other)
    : engine::UI::RawImage(other),
      player_(other.player_),
      scaleMode_(other.scaleMode_),
      noDefaultDisplay_(other.noDefaultDisplay_) {}

// The copy constructor takes over the original's player reference; this step passes it through the
// clone map, so a surface cloned together with its player can refer to the new one.
void VideoSurface::RemapReferences(const engine::CloneMap& map) {
  engine::UI::RawImage::RemapReferences(map);
  player_ = map.Remap(player_);
}

void VideoSurface::SetMediaPlayer(MediaPlayer* player) {
  if (player_.Get() == player) return;
  player_ = player;
  SetAllDirty();
}

void VideoSurface::SetScaleMode(SurfaceScaleMode mode) {
  if (mode == scaleMode_) return;
  scaleMode_ = mode;
  // The mode changes only the quad's corners, so the vertices alone are marked; a new player marks
  // everything.
  SetVerticesDirty();
}

void VideoSurface::SetNoDefaultDisplay(bool value) {
  if (value == noDefaultDisplay_) return;
  noDefaultDisplay_ = value;
  SetVerticesDirty();
}

bool VideoSurface::HasFrame() const {
  const MediaPlayer* player = player_.Get();
  if (player == nullptr) return false;
  const MediaControl* control = player->GetControl();
  // Stays true through pause and the clip's end, because the control does not reset its
  // first-frame flag. It turns false when the media closes and the control goes.
  return control != nullptr && control->IsReady() && control->IsFirstFrameReady();
}

VideoSurface::Shown VideoSurface::Observe() const {
  Shown shown;
  shown.player = player_.Get();
  shown.frame = HasFrame();
  // A frame implies a non-null player, which makes the reads below valid.
  if (shown.frame) {
    shown.width = shown.player->GetClipInfo().width;
    shown.height = shown.player->GetClipInfo().height;
  }
  return shown;
}

bool VideoSurface::NeedsRebuild() const {
  return engine::UI::RawImage::NeedsRebuild() || !(Observe() == built_);
}

void VideoSurface::OnPopulateMesh(engine::UI::VertexHelper& helper) {
  helper.Clear();
  const Shown shown = Observe();
  if (!shown.frame) {
    // Until there is a frame the RawImage mesh stands in; with noDefaultDisplay_ set, the cleared
    // mesh stays empty.
    if (!noDefaultDisplay_) engine::UI::RawImage::OnPopulateMesh(helper);
    return;
  }
  engine::Rect r = GetPixelAdjustedRect();
  // A clip of unknown size has width and height 0 and fills the whole rect. The tests also keep
  // zero out of the divisions.
  if (scaleMode_ == SurfaceScaleMode::ScaleToFit && shown.width > 0 && shown.height > 0 && r.width > 0 &&
      r.height > 0) {
    const float clipAspect = static_cast<float>(shown.width) / static_cast<float>(shown.height);
    // The rect is wider than the clip, so height is kept and width shrinks. For 1920 by 1080 in a
    // 400 by 100 rect, width becomes about 178 and x moves by about 111.
    if (r.width / r.height > clipAspect) {
      const float width = r.height * clipAspect;
      r.x += (r.width - width) / 2;
      r.width = width;
    } else {
      // Here width is kept: a 1600 by 800 clip in a 200 by 200 rect gets height 100, and y moves
      // by 50.
      const float height = r.width / clipAspect;
      r.y += (r.height - height) / 2;
      r.height = height;
    }
  }
  const engine::Color32 color = engine::ToColor32(GetColor());
  const engine::Rect uv = GetUVRect();
  // The corners go round the rect in order, each paired with the same corner of the UV rect.
  // Fitting moves only the positions, so the picture is scaled, not cropped.
  const engine::UI::UIVertex quad[4] = {{{r.XMin(), r.YMin(), 0}, color, {uv.XMin(), uv.YMin()}},
                                        {{r.XMin(), r.YMax(), 0}, color, {uv.XMin(), uv.YMax()}},
                                        {{r.XMax(), r.YMax(), 0}, color, {uv.XMax(), uv.YMax()}},
                                        {{r.XMax(), r.YMin(), 0}, color, {uv.XMax(), uv.YMin()}}};
  helper.AddUIVertexQuad(quad);
}

void VideoSurface::DumpFields(nlohmann::json& fields) const {
  engine::UI::RawImage::DumpFields(fields);
  const MediaPlayer* player = player_.Get();
  fields["mediaPlayer"] = player != nullptr ? player->GetName() : "";
  fields["scaleMode"] = static_cast<int>(scaleMode_);
  fields["noDefaultDisplay"] = noDefaultDisplay_;
  fields["hasFrame"] = HasFrame();
}

}  // namespace video
