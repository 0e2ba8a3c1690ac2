#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "assets/video/VideoEventSubscription.h"
#include "platform/bridge/LuaFunction.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/video/MediaPlayer.h"
#include "platform/video/VideoSurface.h"

namespace club {

// Plays videos with full control (load, play, replay, stop, seek) and reports the player's events
// to a Lua function by their own numbers: 1 ready to play, 2 started, 3 first frame ready,
// 4 finished playing; other events (errors included) are not reported.
class OrvaneAVComponentScript : public engine::MonoBehaviour {
 public:
  OrvaneAVComponentScript() = default;
  OrvaneAVComponentScript(const OrvaneAVComponentScript&) = default;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

  void RegisterCallback(const bridge::FunctionHolder& function) { callback = function; }
  // Sets the loop flag and opens the path (kind 0-4, as the player numbers them); the player's
  // open result. Without a player: engine::NullReferenceError.
  bool LoadVideo(std::int32_t pathKind, const std::string& path, bool loop, bool autoPlay = false);
  // These act only when there is a player.
  void Play();
  void RePlay(bool pause);
  void Stop();
  // These need the player's open media; GetTimeMs gives 0 without it (seconds).
  void Seek(float time);
  double GetTimeMs() const;
  void SetVideoPath(const std::string& path) { videoPath = path; }
  // Destroys the current player at once and makes a new one for `videoPath` (relative to the
  // streaming-assets folder).
  void ResetMediaPlayer();
  void OnVideoEvent(video::MediaPlayer* player, video::EventType event, video::ErrorCode error);

  engine::Ref<video::VideoSurface> displayUGUI;
  engine::Ref<video::MediaPlayer> mediaPlayer;
  bridge::FunctionHolder callback;
  std::string videoPath;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CreatePlayer();
  void Subscribe(video::MediaPlayer* player);
  video::MediaControl* Control() const;

  VideoEventSubscription events_;
};

}  // namespace club
