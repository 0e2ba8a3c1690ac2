#pragma once

#include <memory>
#include <string>

#include "assets/video/VideoEventSubscription.h"
#include "platform/bridge/LuaFunction.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/video/MediaPlayer.h"
#include "platform/video/VideoSurface.h"

namespace engine {
class GameObject;
}

namespace club {

// Plays a video from an absolute path or URL (a file of the web video cache, for example) and
// reports its start, first frame and end to a Lua function: 3 started, 1 first frame ready,
// 2 finished playing.
class RobotVideo : public engine::MonoBehaviour {
 public:
  static constexpr int StartedCode = 3;
  static constexpr int FirstFrameCode = 1;
  static constexpr int FinishedCode = 2;

  RobotVideo() = default;
  RobotVideo(const RobotVideo&) = default;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

  void SetVideoPath(const std::string& path) { videoPath = path; }
  void RegisterCallback(const bridge::FunctionHolder& function) { callback = function; }
  // Destroys the current player at once and makes a new one for `videoPath`: the old player's
  // events no longer reach the callback.
  void ResetMediaPlayer();
  // Shows the player also on the first display surface of that object or its children.
  void AddDisplayUgui(engine::GameObject* object);
  // These act only on a player with open media.
  void Play();
  // Seconds, as the player reports them; 0 without a player with open media.
  double GetTimeMs() const;
  void Seek(float time);
  void OnVideoEvent(video::MediaPlayer* player, video::EventType event, video::ErrorCode error);

  engine::Ref<video::MediaPlayer> mediaPlayer;
  engine::Ref<video::VideoSurface> displayUGUI;
  // Kept for scripts; the component itself never uses it.
  float timeMs = 0;
  bridge::FunctionHolder callback;
  std::string videoPath;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void CreatePlayer();
  video::MediaControl* Control() const;

  VideoEventSubscription events_;
};

}  // namespace club
