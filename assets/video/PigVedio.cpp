/*
 * Opens a bundled video on the player and activates the surface's object at the first frame. The
 * subscription made in Awake carries that event to OnVideoEvent, so m_PlayingPlayer must be set
 * before Awake runs.
 */
#include "assets/video/PigVedio.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"

namespace club {

void PigVedio::RemapReferences(const engine::CloneMap& map) {
  m_PlayingPlayer = map.Remap(m_PlayingPlayer);
  rawImage = map.Remap(rawImage);
}

void PigVedio::Awake() {
  // The handler goes through a Ref, so an event after this component's end finds null and does
  // nothing.
  engine::Ref<PigVedio> self(this);
  events_.Attach(m_PlayingPlayer.Get(), [self](video::MediaPlayer* player, video::EventType event, video::ErrorCode error) {
    if (PigVedio* target = self.Get()) target->OnVideoEvent(player, event, error);
  });
}

void PigVedio::OnDestroy() {
  events_.Detach();
}

void PigVedio::Play(const std::string& name, bool loop, bool autoPlay) {
  video::MediaPlayer* player = m_PlayingPlayer.Get();
  if (player == nullptr) return;
  player->SetLoop(loop);
  player->OpenMedia(video::FileLocation::RelativeToStreamingAssetsFolder, "video/" + name + ".mp4", autoPlay);
}

void PigVedio::OnVideoEvent(video::MediaPlayer* /*player*/, video::EventType event, video::ErrorCode /*error*/) {
  if (event != video::EventType::FirstFrameReady) return;
  if (video::VideoSurface* surface = rawImage.Get()) surface->GetGameObject()->SetActive(true);
}

}  // namespace club
