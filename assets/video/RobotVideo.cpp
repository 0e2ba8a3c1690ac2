/*
 * Plays the video at videoPath, an absolute path or URL, and reports three playback events to a
 * Lua function under this class's own codes. Start takes the player found on the object or creates
 * one; CreatePlayer also subscribes to events and binds a child surface. ResetMediaPlayer repeats
 * that creation, so a changed videoPath takes effect through it.
 */
#include "assets/video/RobotVideo.h"

#include "platform/bridge/Call.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"

namespace club {

void RobotVideo::RemapReferences(const engine::CloneMap& map) {
  mediaPlayer = map.Remap(mediaPlayer);
  displayUGUI = map.Remap(displayUGUI);
}

void RobotVideo::Start() {
  // The lookup replaces whatever reference was set before, so the player on this object is the one
  // used.
  mediaPlayer = GetGameObject()->GetComponent<video::MediaPlayer>();
  if (!mediaPlayer) CreatePlayer();
}

void RobotVideo::OnDestroy() {
  events_.Detach();
}

void RobotVideo::ResetMediaPlayer() {
  // Detaching comes before the destruction, so the subscription is not left on a destroyed player.
  events_.Detach();
  if (video::MediaPlayer* old = mediaPlayer.Get()) engine::DestroyImmediate(old);
  mediaPlayer.Reset();
  CreatePlayer();
}

void RobotVideo::CreatePlayer() {
  engine::GameObject* object = GetGameObject();
  video::MediaPlayer* player = object->AddComponent<video::MediaPlayer>();
  mediaPlayer = player;
  player->SetAutoOpen(true);
  engine::Ref<RobotVideo> self(this);
  // Subscribed before OpenMedia, so events raised during the open are not missed.
  events_.Attach(player, [self](video::MediaPlayer* from, video::EventType event, video::ErrorCode error) {
    if (RobotVideo* target = self.Get()) target->OnVideoEvent(from, event, error);
  });
  player->OpenMedia(video::FileLocation::AbsolutePathOrURL, videoPath, false);
  if (video::VideoSurface* surface = object->GetComponentInChildren<video::VideoSurface>()) {
    displayUGUI = surface;
    surface->SetMediaPlayer(player);
  }
}

video::MediaControl* RobotVideo::Control() const {
  video::MediaPlayer* player = mediaPlayer.Get();
  return player != nullptr ? player->GetControl() : nullptr;
}

// Binds a further surface to the current player without touching displayUGUI. It does nothing
// while there is no media control or when the object is gone.
void RobotVideo::AddDisplayUgui(engine::GameObject* object) {
  if (Control() == nullptr || !engine::IsAlive(object)) return;
  if (video::VideoSurface* surface = object->GetComponentInChildren<video::VideoSurface>()) {
    surface->SetMediaPlayer(mediaPlayer.Get());
  }
}

void RobotVideo::Play() {
  if (video::MediaControl* control = Control()) control->Play();
}

double RobotVideo::GetTimeMs() const {
  const video::MediaControl* control = Control();
  return control != nullptr ? control->GetCurrentTime() : 0.0;
}

void RobotVideo::Seek(float time) {
  if (video::MediaControl* control = Control()) control->SeekFast(time);
}

// Events without a code here, ReadyToPlay and errors among them, end in the default branch and
// never reach Lua.
void RobotVideo::OnVideoEvent(video::MediaPlayer* /*player*/, video::EventType event, video::ErrorCode /*error*/) {
  int code = 0;
  switch (event) {
    case video::EventType::Started:
      code = StartedCode;
      break;
    case video::EventType::FirstFrameReady:
      code = FirstFrameCode;
      break;
    case video::EventType::FinishedPlaying:
      code = FinishedCode;
      break;
    default:
      return;
  }
  // Held by value: the function may replace the callback while it runs.
  const bridge::FunctionHolder function = callback;
  if (function && function->IsAlive()) function->Call(code);
}

}  // namespace club
