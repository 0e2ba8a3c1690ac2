#pragma once

#include <memory>
#include <string>

#include "assets/video/VideoEventSubscription.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/video/MediaPlayer.h"
#include "platform/video/VideoSurface.h"

namespace club {

// Plays a video shipped with the app ("video/<name>.mp4" under the streaming-assets folder) on
// the player set in its template, and shows the display surface only once the first frame is
// ready (the template keeps the surface's object inactive until then).
class PigVedio : public engine::MonoBehaviour {
 public:
  PigVedio() = default;
  PigVedio(const PigVedio&) = default;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

  void Play(const std::string& name, bool loop, bool autoPlay = true);
  // Nothing to do at the end of a video.
  void PlayEnd() {}
  // At the first frame the surface's object is activated; every other event is ignored.
  void OnVideoEvent(video::MediaPlayer* player, video::EventType event, video::ErrorCode error);

  engine::Ref<video::MediaPlayer> m_PlayingPlayer;
  engine::Ref<video::VideoSurface> rawImage;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  VideoEventSubscription events_;
};

}  // namespace club
