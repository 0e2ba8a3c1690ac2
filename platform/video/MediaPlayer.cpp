/*
 * Takes a clip from opening to closing. Opening only resolves the path and marks a load as
 * pending; a handler in the engine's animation phase then calls Update, which loads, steps the
 * control and delivers the outbox, in that order. Load and Step queue their events in the outbox,
 * while closing fires its event at once. The generation count changes with each open and close, so
 * a delivery under way can tell that its batch is out of date.
 */
#include "platform/video/MediaPlayer.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/FramePhase.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Player.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace video {
namespace {

bool IsUrl(const std::string& path) {
  const auto colon = path.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = path[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

}  // namespace

MediaPlayer::MediaPlayer() = default;

// Members left out of the list take their default initialisers. With hookId_ at 0, the copy adds
// its own phase handler when enabled.
MediaPlayer::MediaPlayer(const MediaPlayer& other)
    : engine::MonoBehaviour(other),
      loop_(other.loop_),
      autoOpen_(other.autoOpen_),
      autoStart_(other.autoStart_),
      location_(other.location_),
      path_(other.path_),
      stereoPacking_(other.stereoPacking_),
      platformOptions_(other.platformOptions_) {}

MediaPlayer::~MediaPlayer() = default;

std::filesystem::path MediaPlayer::GetProjectFolder() {
  return engine::Application::GetDataPath().parent_path();
}

std::string MediaPlayer::ResolvePath(FileLocation location, const std::string& path) {
  if (path.empty()) return {};
  std::filesystem::path base;
  switch (location) {
    case FileLocation::AbsolutePathOrURL:
      if (path.rfind("file://", 0) == 0) return path.substr(7);
      return path;
    case FileLocation::RelativeToProjectFolder:
      base = GetProjectFolder();
      break;
    case FileLocation::RelativeToStreamingAssetsFolder:
      base = engine::Application::GetStreamingAssetsPath();
      break;
    case FileLocation::RelativeToDataFolder:
      base = engine::Application::GetDataPath();
      break;
    case FileLocation::RelativeToPersistentDataFolder:
      base = engine::Application::GetPersistentDataPath();
      break;
    default:
      return {};
  }
  // If `path` is itself absolute, the filesystem's operator/ drops the base and keeps `path`.
  return (base / path).string();
}

void MediaPlayer::SetMediaPath(FileLocation location, std::string path) {
  location_ = location;
  path_ = std::move(path);
}

bool MediaPlayer::OpenMedia(int location, std::string path, bool autoPlay) {
  if (location < 0 || location > 4) {
    engine::Console::LogWarning("MediaPlayer: unknown file location " + std::to_string(location), this);
    return false;
  }
  return OpenMedia(static_cast<FileLocation>(location), std::move(path), autoPlay);
}

bool MediaPlayer::OpenMedia(FileLocation location, std::string path, bool autoPlay) {
  // Resolves before touching the open media, so a refused call leaves the current clip as it was.
  std::string resolved = ResolvePath(location, path);
  if (resolved.empty()) return false;
  // Closing listeners run inside this call, while location_ and path_ still name the old media.
  if (control_) CloseMedia();
  // Needed even when CloseMedia was skipped: after a failed load there is no control, but its
  // Error may still be queued.
  ++generation_;
  outbox_.clear();
  location_ = location;
  path_ = std::move(path);
  resolved_ = std::move(resolved);
  clip_ = ClipInfo{};
  control_ = std::make_unique<MediaControl>(*this);
  if (autoPlay) control_->playWhenReady_ = true;
  loadPending_ = true;
  return true;
}

void MediaPlayer::CloseMedia() {
  if (!control_) return;
  ++generation_;
  outbox_.clear();
  control_.reset();
  loadPending_ = false;
  resolved_.clear();
  // Fired last, so listeners already find no control and an empty resolved path.
  FireEvent(EventType::Closing);
}

void MediaPlayer::Play() {
  if (control_) control_->Play();
}
void MediaPlayer::Pause() {
  if (control_) control_->Pause();
}
void MediaPlayer::Stop() {
  if (control_) control_->Stop();
}
void MediaPlayer::Rewind(bool pause) {
  if (control_) control_->Rewind(pause);
}

void MediaPlayer::FireEvent(EventType type, ErrorCode error) {
  events_.Invoke(this, type, error);
}

void MediaPlayer::Load() {
  loadPending_ = false;
  bool found = IsUrl(resolved_);  // a stream: nothing to check here, the default length
  if (!found) {
    std::error_code ec;
    found = std::filesystem::is_regular_file(resolved_, ec);
  }
  if (!found) {
    engine::Console::LogWarning("MediaPlayer: cannot open " + resolved_, this);
    control_.reset();
    // Goes to the outbox after the control is dropped; Update still delivers it in the same pass,
    // with GetControl already null.
    Post(EventType::Error, ErrorCode::LoadFailed);
    return;
  }
  if (!IsUrl(resolved_)) {
    std::string problem;
    clip_ = ClipInfo::Read(resolved_, &problem);
    if (!problem.empty()) engine::Console::LogWarning("MediaPlayer: " + problem, this);
  }
  // Queued before Step runs in the same Update, so with auto-play these two come ahead of Started
  // and FirstFrameReady.
  Post(EventType::MetaDataReady);
  Post(EventType::ReadyToPlay);
  control_->MakeReady(clip_.durationSeconds);
}

void MediaPlayer::Update(double seconds) {
  if (loadPending_) Load();
  // Tested after Load because a failed load removes the control.
  if (control_) control_->Step(seconds);
  DeliverOutbox();
}

void MediaPlayer::DeliverOutbox() {
  if (outbox_.empty()) return;
  std::vector<Pending> batch;
  // Empties the outbox before listeners run. One that opens or closes media clears outbox_, and
  // the batch being walked is not disturbed.
  batch.swap(outbox_);
  // If a MetaDataReady listener closes the first clip, the count goes from 1 to 2 and the
  // ReadyToPlay behind it is dropped.
  const int generation = generation_;
  for (const Pending& item : batch) {
    // A listener may close or reopen the media, or destroy the player.
    if (generation != generation_ || IsDestroyed()) break;
    FireEvent(item.type, item.error);
  }
}

void MediaPlayer::Start() {
  // Media that a script opened before Start is kept, as control_ is then set.
  if (autoOpen_ && !control_ && !path_.empty()) OpenMedia(location_, path_, autoStart_);
}

void MediaPlayer::OnEnable() {
  Hook();
}
void MediaPlayer::OnDisable() {
  Unhook();
}
void MediaPlayer::OnDestroy() {
  // Harmless when OnDisable has already unhooked: hookId_ is 0 and the removal is skipped.
  Unhook();
  control_.reset();
  outbox_.clear();
  events_.RemoveAllListeners();
}

void MediaPlayer::Hook() {
  engine::Player* player = engine::Player::Current();
  // A nonzero id means a handler is in place; a second one would advance the clip twice per frame.
  if (player == nullptr || hookId_ != 0) return;
  engine::Ref<MediaPlayer> self = this;
  hookedPlayer_ = player;
  hookId_ = player->AddPhaseHandler(engine::FramePhase::Animation, [self] {
    if (!self) return;
    MediaPlayer* me = self.Get();
    // Shares ownership for the length of the update, since a listener may destroy the player while
    // its own method is running.
    std::shared_ptr<engine::Object> keep = me->shared_from_this();
    engine::Guarded(me, [me] { me->Update(engine::Time::GetDeltaTime()); });
  });
}

void MediaPlayer::Unhook() {
  // The id belongs to the engine player that issued it. If another one is current, the old pointer
  // is not followed and only the fields are reset.
  if (hookId_ != 0 && hookedPlayer_ == engine::Player::Current()) hookedPlayer_->RemovePhaseHandler(hookId_);
  hookId_ = 0;
  hookedPlayer_ = nullptr;
}

void MediaPlayer::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  fields["location"] = static_cast<int>(location_);
  fields["path"] = path_;
  fields["loop"] = loop_;
  fields["autoOpen"] = autoOpen_;
  fields["autoStart"] = autoStart_;
  // The playback fields appear only while media is open, so their absence in a dump means there is
  // no control.
  if (control_) {
    fields["ready"] = control_->IsReady();
    fields["playing"] = control_->IsPlaying();
    fields["time"] = control_->GetCurrentTime();
    fields["duration"] = control_->GetDuration();
  }
}

}  // namespace video
