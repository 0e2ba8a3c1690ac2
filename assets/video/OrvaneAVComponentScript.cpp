/*
 * Binds a media player and a display surface to Lua-driven playback. Awake completes the
 * references and subscribes to the player; from then on events pass through OnVideoEvent, which
 * forwards four kinds to the registered function. ResetMediaPlayer swaps the player for a new one
 * and moves the subscription and the surface over to it. The playback calls work on whichever
 * player is current.
 */
#include "assets/video/OrvaneAVComponentScript.h"

#include "platform/bridge/Call.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"

namespace club {

// Exchanges the references through the clone map, so that a copy works with its own cloned parts
// where the map has them.
void OrvaneAVComponentScript::RemapReferences(const engine::CloneMap& map) {
  displayUGUI = map.Remap(displayUGUI);
  mediaPlayer = map.Remap(mediaPlayer);
}

void OrvaneAVComponentScript::Awake() {
  engine::GameObject* object = GetGameObject();
  // References that are already set are kept; only an empty one is looked up, on this same object.
  if (!mediaPlayer) mediaPlayer = object->GetComponent<video::MediaPlayer>();
  if (!displayUGUI) displayUGUI = object->GetComponent<video::VideoSurface>();
  Subscribe(mediaPlayer.Get());
}

void OrvaneAVComponentScript::OnDestroy() {
  events_.Detach();
}

void OrvaneAVComponentScript::Subscribe(video::MediaPlayer* player) {
  // The handler holds a Ref instead of a bare this, so an event that arrives after the component
  // is gone finds null and is dropped.
  engine::Ref<OrvaneAVComponentScript> self(this);
  events_.Attach(player, [self](video::MediaPlayer* from, video::EventType event, video::ErrorCode error) {
    if (OrvaneAVComponentScript* target = self.Get()) target->OnVideoEvent(from, event, error);
  });
}

void OrvaneAVComponentScript::CreatePlayer() {
  video::MediaPlayer* player = GetGameObject()->AddComponent<video::MediaPlayer>();
  mediaPlayer = player;
  player->OpenMedia(video::FileLocation::RelativeToStreamingAssetsFolder, videoPath, false);
  player->SetAutoOpen(false);
  // The frame holds one picture above the other.
  player->SetFallbackStereoPacking(video::StereoPacking::TopBottom);
  // The video's sound goes through the engine's audio output.
  player->GetPlatformOptions().audioOutput = video::AudioOutput::Engine;
  Subscribe(player);
  // A surface still bound to the replaced player would not show the new one.
  if (video::VideoSurface* surface = displayUGUI.Get()) surface->SetMediaPlayer(player);
}

void OrvaneAVComponentScript::ResetMediaPlayer() {
  // The subscription is dropped while the old player still exists. The player is then destroyed at
  // once, so it is gone before CreatePlayer adds another to the same object.
  events_.Detach();
  if (video::MediaPlayer* old = mediaPlayer.Get()) engine::DestroyImmediate(old);
  mediaPlayer.Reset();
  CreatePlayer();
}

video::MediaControl* OrvaneAVComponentScript::Control() const {
  video::MediaPlayer* player = mediaPlayer.Get();
  return player != nullptr ? player->GetControl() : nullptr;
}

// Unlike the other playback calls, which do nothing without a player, this one throws. The loop
// flag is set before the open, so it already holds if autoPlay starts the video.
bool OrvaneAVComponentScript::LoadVideo(std::int32_t pathKind, const std::string& path, bool loop, bool autoPlay) {
  video::MediaPlayer* player = mediaPlayer.Get();
  if (player == nullptr) throw engine::NullReferenceError("OrvaneAVComponentScript has no media player");
  player->SetLoop(loop);
  return player->OpenMedia(static_cast<int>(pathKind), path, autoPlay);
}

void OrvaneAVComponentScript::Play() {
  if (video::MediaPlayer* player = mediaPlayer.Get()) player->Play();
}

void OrvaneAVComponentScript::RePlay(bool pause) {
  if (video::MediaPlayer* player = mediaPlayer.Get()) player->Rewind(pause);
}

void OrvaneAVComponentScript::Stop() {
  if (video::MediaPlayer* player = mediaPlayer.Get()) player->Stop();
}

void OrvaneAVComponentScript::Seek(float time) {
  if (video::MediaControl* control = Control()) control->SeekFast(time);
}

double OrvaneAVComponentScript::GetTimeMs() const {
  const video::MediaControl* control = Control();
  return control != nullptr ? control->GetCurrentTime() : 0.0;
}

void OrvaneAVComponentScript::OnVideoEvent(video::MediaPlayer* /*player*/, video::EventType event,
                                           video::ErrorCode /*error*/) {
  switch (event) {
    case video::EventType::ReadyToPlay:
    case video::EventType::Started:
    case video::EventType::FirstFrameReady:
    case video::EventType::FinishedPlaying:
      break;
    default:
      return;
  }
  // The local copy keeps the function held during the call, even if the Lua code registers another
  // callback from inside it.
  const bridge::FunctionHolder function = callback;
  if (function && function->IsAlive()) function->Call(static_cast<int>(event));
}

}  // namespace club
