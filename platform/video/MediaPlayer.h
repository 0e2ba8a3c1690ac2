#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/video/ClipInfo.h"
#include "platform/video/MediaControl.h"
#include "platform/video/MediaEvents.h"
#include "platform/video/MediaTypes.h"

namespace engine {
class Player;
}

namespace video {

// Settings for one platform that the headless player only keeps.
struct PlatformOptions {
  AudioOutput audioOutput = AudioOutput::System;
};

// The video player component. There is no decoder: opening checks that the file exists and reads
// the clip's length from its sidecar (ClipInfo); playback then advances with game time. Events
// arrive in the frame's animation phase, in this order:
//   open (accepted)  -> MetaDataReady, ReadyToPlay; with auto-play also Started, FirstFrameReady
//   a missing file   -> Error (LoadFailed); the control part goes away
//   Play             -> Started (and FirstFrameReady the first time) at the next update
//   the clip's end   -> FinishedPlaying, unless looping (the time wraps, no event)
//   Stop / Pause     -> nothing; CloseMedia (also a new open over open media) -> Closing at once
// Events of media that was closed meanwhile are dropped. FireEvent delivers one at once (tests and
// callers that stand in for the decoder).
class MediaPlayer : public engine::MonoBehaviour {
 public:
  MediaPlayer();
  // Copies the settings; the copy has no media, no listeners and no control.
  MediaPlayer(const MediaPlayer& other);
  ~MediaPlayer() override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

  // Opens media; true when accepted (a location 0-4 and a non-empty path), which does not yet
  // say the file exists (an Error event does). Open media is closed first.
  bool OpenMedia(FileLocation location, std::string path, bool autoPlay = true);
  // The scripts' form: any other location number is refused.
  bool OpenMedia(int location, std::string path, bool autoPlay = true);
  void CloseMedia();

  // Shortcuts to the control part; nothing without open media.
  void Play();
  void Pause();
  void Stop();
  void Rewind(bool pause);

  // Null until media is open (and again after it closed or failed to load).
  MediaControl* GetControl() noexcept { return control_.get(); }
  const MediaControl* GetControl() const noexcept { return control_.get(); }
  MediaEvents& Events() noexcept { return events_; }
  // Delivers one event to the listeners now.
  void FireEvent(EventType type, ErrorCode error = ErrorCode::None);

  bool GetLoop() const noexcept { return loop_; }
  void SetLoop(bool loop) noexcept { loop_ = loop; }
  // Open the media path of the settings when the component starts.
  bool GetAutoOpen() const noexcept { return autoOpen_; }
  void SetAutoOpen(bool autoOpen) noexcept { autoOpen_ = autoOpen; }
  // Play at once when auto-opened.
  bool GetAutoStart() const noexcept { return autoStart_; }
  void SetAutoStart(bool autoStart) noexcept { autoStart_ = autoStart; }
  // The path that auto-open opens (and, once media is open, the one opened).
  FileLocation GetMediaLocation() const noexcept { return location_; }
  const std::string& GetMediaPath() const noexcept { return path_; }
  void SetMediaPath(FileLocation location, std::string path);
  StereoPacking GetFallbackStereoPacking() const noexcept { return stereoPacking_; }
  void SetFallbackStereoPacking(StereoPacking packing) noexcept { stereoPacking_ = packing; }
  PlatformOptions& GetPlatformOptions() noexcept { return platformOptions_; }
  const PlatformOptions& GetPlatformOptions() const noexcept { return platformOptions_; }

  // The file (or URL) the open media resolved to; empty without media.
  const std::string& GetResolvedPath() const noexcept { return resolved_; }
  // The clip's facts once ready.
  const ClipInfo& GetClipInfo() const noexcept { return clip_; }

  // The full path of a media path, or empty for a bad location or an empty path. URLs (a scheme
  // followed by "://") stay as given; "file://" is taken off.
  static std::string ResolvePath(FileLocation location, const std::string& path);
  // The project folder that location 1 is relative to: the parent of the data folder.
  static std::filesystem::path GetProjectFolder();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class MediaControl;
  struct Pending {
    EventType type;
    ErrorCode error;
  };

  void Hook();
  void Unhook();
  void Update(double seconds);
  void Load();
  void Post(EventType type, ErrorCode error = ErrorCode::None) { outbox_.push_back({type, error}); }
  void DeliverOutbox();

  // Settings (copied).
  bool loop_ = false;
  bool autoOpen_ = true;
  bool autoStart_ = true;
  FileLocation location_ = FileLocation::RelativeToStreamingAssetsFolder;
  std::string path_;
  StereoPacking stereoPacking_ = StereoPacking::None;
  PlatformOptions platformOptions_;

  // Media state (not copied).
  MediaEvents events_;
  std::unique_ptr<MediaControl> control_;
  std::string resolved_;
  ClipInfo clip_;
  bool loadPending_ = false;
  std::vector<Pending> outbox_;
  int generation_ = 0;  // counts opens and closes; older pending events are dropped
  engine::Player* hookedPlayer_ = nullptr;
  int hookId_ = 0;
};

}  // namespace video
