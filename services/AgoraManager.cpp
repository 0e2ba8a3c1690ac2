/*
 * Runs the voice and video call and tracks it in joinState_, which goes from Idle through Joining,
 * Joined and Leaving back to Idle. InitAgora comes first; without an engine, Join and Leave do
 * nothing. Requests go to the engine, and its notices return through the event handler to move the
 * state on. channelName_, uid_ and token_ hold the room wanted next, so a Join made during a leave
 * is carried out once the leave completes. Notices about users and the hub's video events end in
 * Lua functions found by name.
 */
#include "services/AgoraManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/app/AppConfig.h"
#include "core/app/AppContainer.h"
#include "core/events/ClientEventManager.h"
#include "core/app/ManagerNames.h"
#include "platform/engine/Console.h"
#include "platform/java/AndroidPermissions.h"
#include "script/LuaManager.h"
#include "services/AgoraEventHandler.h"

namespace club {

namespace {

using sdk::CallSdk;
using TessorEngine::ClientEvents::ClientEventManager;

constexpr const char* kShowVideo = "p_PokerDeskCtrl.ShowVideo";
constexpr const char* kHideVideo = "p_PokerDeskCtrl.hideVideo";
constexpr const char* kUserJoin = "p_PokerDeskCtrl.AgoraUserJoin";
constexpr const char* kUserLeave = "p_PokerDeskCtrl.AgoraUserLeave";
constexpr const char* kUserMutedAudio = "p_PokerDeskCtrl.OnUserMutedAudio";
constexpr const char* kUserEnableVideo = "p_PokerDeskCtrl.OnUserEnableVideoHandler";
constexpr const char* kJoinChannelSuccess = "AgoraVideoManager.OnJoinChannelSuccess";

constexpr const char* kInt32Overflow = "Value was either too large or too small for an Int32.";
constexpr const char* kUInt32Overflow = "Value was either too large or too small for a UInt32.";

ClubFramework::LuaManager* FindLua() {
  // Without a container, or when the component under that name is of another type, the result is
  // null and callers treat Lua as absent.
  if (!AppContainerExists()) return nullptr;
  return dynamic_cast<ClubFramework::LuaManager*>(AppContainer().FindManagerComponent(ManagerNames::Lua));
}

// A whole number in 0..4294967295 of any arithmetic kind; nothing for other kinds and values.
template <class T>
bool ReadWhole(const std::any& value, std::uint32_t& uid) {
  // any_cast matches the exact stored type only. The return value tells whether the type matched,
  // not whether the number fitted: an int32 of -1 returns true and leaves uid as it was.
  const T* number = std::any_cast<T>(&value);
  if (number == nullptr) return false;
  if constexpr (std::is_floating_point_v<T>) {
    const double whole = static_cast<double>(*number);
    // The range is tested before the cast because converting a floating value that does not fit is
    // undefined. 12.0 gives 12, while 12.5, -1.0 and NaN leave uid unchanged.
    if (!std::isfinite(whole) || whole != std::floor(whole) || whole < 0.0 || whole > 4294967295.0) return true;
    uid = static_cast<std::uint32_t>(whole);
  } else if constexpr (std::is_signed_v<T>) {
    if (*number >= 0 && static_cast<std::uint64_t>(*number) <= std::numeric_limits<std::uint32_t>::max()) {
      uid = static_cast<std::uint32_t>(*number);
    }
  } else {
    if (static_cast<std::uint64_t>(*number) <= std::numeric_limits<std::uint32_t>::max()) {
      uid = static_cast<std::uint32_t>(*number);
    }
  }
  return true;
}

}  // namespace

AgoraManager::AgoraManager() = default;
// The handler goes after the engine has let go of it (OnRelease); here only memory is freed.
AgoraManager::~AgoraManager() = default;

template <class... A>
void AgoraManager::CallLua(const std::string& name, const A&... args) {
  if (ClubFramework::LuaManager* lua = FindLua()) lua->Call(name, args...);
}

bool AgoraManager::HasLuaFunction(const std::string& name) const {
  // Callers ask this before they convert a uid, so ScriptUid cannot throw for a function that does
  // not exist.
  ClubFramework::LuaManager* lua = FindLua();
  return lua != nullptr && static_cast<bool>(lua->GetFunction(name));
}

std::uint32_t AgoraManager::EventUid(const ClientEvent& event) {
  // An event without parameters gives an empty value, which matches none of the types below.
  const std::any value = event.GetLength() > 0 ? event.GetParameter(0) : std::any();
  std::uint32_t uid = 0;
  // The chain stops at the first matching type and its result is dropped; only uid matters. The
  // answer 0 therefore means either a real zero or no usable number.
  ReadWhole<std::uint32_t>(value, uid) || ReadWhole<std::int32_t>(value, uid) || ReadWhole<double>(value, uid) ||
      ReadWhole<float>(value, uid) || ReadWhole<std::int64_t>(value, uid) || ReadWhole<std::uint64_t>(value, uid) ||
      ReadWhole<std::int16_t>(value, uid) || ReadWhole<std::uint16_t>(value, uid) ||
      ReadWhole<std::int8_t>(value, uid) || ReadWhole<std::uint8_t>(value, uid);
  return uid;
}

std::int32_t AgoraManager::ScriptUid(std::uint32_t uid) {
  // The Lua functions get the uid as a signed 32-bit number: 2147483647 passes and 2147483648
  // throws.
  if (uid > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::overflow_error(kInt32Overflow);
  }
  return static_cast<std::int32_t>(uid);
}

void AgoraManager::InitAgora() {
  // A second call stops here, which keeps the permissions and the hub listeners from being added
  // twice.
  if (rtcEngine_) return;
  rtcEngine_ = CallSdk::CreateEngine();
  permissionList_.push_back(java::AndroidPermissions::Microphone);
  permissionList_.push_back(java::AndroidPermissions::Camera);
  handler_ = std::make_unique<AgoraEventHandler>(this);

  CallSdk::EngineContext context;
  context.appId = AppConfig::CallAppId;
  context.channelProfile = CallSdk::ChannelProfile::LiveBroadcasting;
  context.audioScenario = CallSdk::AudioScenario::Default;
  context.areaCode = CallSdk::AreaCodeGlobal;
  rtcEngine_->Initialize(context);
  // The engine gets a raw pointer while handler_ keeps the ownership, so the handler must stay
  // alive until OnRelease passes null here. Installing it now means that the first join already
  // has its notices forwarded.
  rtcEngine_->InitEventHandler(handler_.get());

  if (ClientEventManager* hub = ClientEventManager::GetInstance()) {
    hub->AddListener(ShowVideoEvent, ClientEventManager::EventDelegate(this, &AgoraManager::ShowVideo));
    hub->AddListener(HideVideoEvent, ClientEventManager::EventDelegate(this, &AgoraManager::HideVideo));
    // Remembers that there is something to remove in OnRelease; it stays unset when no hub was
    // found.
    listening_ = true;
  }

  CallSdk::VideoEncoderConfiguration configuration;
  configuration.width = 320;
  configuration.height = 240;
  configuration.frameRate = 24;
  configuration.bitrate = 200;
  rtcEngine_->SetVideoEncoderConfiguration(configuration);
  rtcEngine_->SetChannelProfile(CallSdk::ChannelProfile::Communication);
  rtcEngine_->SetClientRole(CallSdk::ClientRole::Broadcaster);
  rtcEngine_->EnableAudio();
  rtcEngine_->EnableVideo();
  rtcEngine_->SetAudioProfile(CallSdk::AudioProfile::Default);
  rtcEngine_->SetAudioScenario(CallSdk::AudioScenario::GameStreaming);
}

void AgoraManager::Join(const std::string& channelName, std::int32_t uid, const std::string& token) {
  if (!rtcEngine_) return;
  // The SDK takes the uid unsigned: one it cannot take is refused before anything changes, so the
  // manager stays joinable.
  if (uid < 0) {
    throw std::overflow_error("AgoraManager.Join: the uid " + std::to_string(uid) + " does not fit (" + kUInt32Overflow + ")");
  }
  // Set again on each join, since SwitchToAudience may have changed the role since the last one.
  rtcEngine_->SetClientRole(CallSdk::ClientRole::Broadcaster);
  rtcEngine_->EnableAudio();
  rtcEngine_->EnableVideo();
  // Copies first: the arguments may be these very fields (the re-join after a leave).
  const std::string channel = channelName;
  const std::string key = token;
  channelName_ = channel;
  token_ = key;
  uid_ = uid;
  // A pending leave re-joins with the stored values once it completes.
  if (joinState_ != Idle) return;
  rtcEngine_->SetParameters(KeepAudioSessionParameter);
  // Set before the request, so that a success notice raised during JoinChannel is not overwritten
  // with Joining afterwards.
  joinState_ = Joining;
  CallSdk::SetVideoSurfaceChannelId(channel);
  const std::int32_t result = rtcEngine_->JoinChannel(key, channel, "", static_cast<std::uint32_t>(uid));
  if (result != 0) {
    // No notice follows a refused join: the manager is idle again and not in a call.
    engine::Console::LogError("agora join refused: " + std::to_string(result));
    joinState_ = Idle;
    return;
  }
  // True as soon as the engine accepts the request, which can be before the success notice
  // arrives.
  InRoom = true;
}

void AgoraManager::Leave() {
  if (!rtcEngine_) return;
  // The empty name is what tells OnLeaveChannel not to join again. With Join A, Leave, Join B, the
  // last call finds the state Leaving and only stores B; the leave notice then joins B.
  channelName_.clear();
  uid_ = 0;
  if (joinState_ == Joining || joinState_ == Joined) {
    // Set before the request, as in Join: a leave notice raised inside LeaveChannel must be able
    // to leave the state at Idle.
    joinState_ = Leaving;
    rtcEngine_->LeaveChannel();
    InRoom = false;
  }
}

bool AgoraManager::SwitchToAudience(std::int32_t role) {
  if (!rtcEngine_) return false;
  // Only 1 means broadcaster; any other number becomes audience.
  const CallSdk::ClientRole sdkRole = role == 1 ? CallSdk::ClientRole::Broadcaster : CallSdk::ClientRole::Audience;
  return rtcEngine_->SetClientRole(sdkRole) == 0;
}

std::int32_t AgoraManager::MuteLocalAudioStream(std::uint32_t, bool mute) {
  // The uid is ignored because this concerns the player's own stream. Without an engine the answer
  // is 0.
  return rtcEngine_ ? rtcEngine_->MuteLocalAudioStream(mute) : 0;
}

std::int32_t AgoraManager::MuteRemoteAudioStream(std::uint32_t uid, bool mute) {
  return rtcEngine_ ? rtcEngine_->MuteRemoteAudioStream(uid, mute) : 0;
}

std::int32_t AgoraManager::MuteRemoteVideoStream(std::uint32_t, bool mute) {
  return rtcEngine_ ? rtcEngine_->MuteLocalVideoStream(mute) : 0;
}

void AgoraManager::StartPreview() {
  if (rtcEngine_) rtcEngine_->StartPreview();
}

void AgoraManager::StopPreview() {
  if (rtcEngine_) rtcEngine_->StopPreview();
}

bool AgoraManager::HasPermissions() {
  // Stops at the first permission that is not granted. InitAgora fills the list, and an empty list
  // answers true.
  for (const std::string& name : permissionList_) {
    if (!java::AndroidPermissions::HasUserAuthorizedPermission(name)) return false;
  }
  return true;
}

void AgoraManager::ShowVideo(ClientEvent& event) {
  if (!rtcEngine_ || !HasLuaFunction(kShowVideo)) return;
  CallLua(kShowVideo, ScriptUid(EventUid(event)));
}

void AgoraManager::HideVideo(ClientEvent& event) {
  if (!rtcEngine_ || !HasLuaFunction(kHideVideo)) return;
  CallLua(kHideVideo, ScriptUid(EventUid(event)));
}

void AgoraManager::OnError(std::int32_t code, const std::string&) {
  joinState_ = Idle;
  // The same code in a row leaves the channel only once. If 17, 17, 5 and 17 arrive after some
  // other code, the first, third and fourth ask the engine to leave, while the second only sets
  // the state.
  if (code != lastErrorCode_) {
    if (!rtcEngine_) {
      engine::Console::LogError("agora error:the call engine is not created");
    } else {
      try {
        rtcEngine_->LeaveChannel();
      } catch (const std::exception& error) {
        engine::Console::LogError(std::string("agora error:") + error.what());
      }
    }
  }
  lastErrorCode_ = code;
}

void AgoraManager::OnJoinChannelSuccess(const std::string&, std::uint32_t, std::int32_t) {
  if (!rtcEngine_) return;
  // The state moves before the script runs, so a Leave called from the Lua function finds Joined,
  // and an error in the script does not undo the change.
  joinState_ = Joined;
  CallLua(kJoinChannelSuccess);
}

void AgoraManager::OnLeaveChannel(const RtcStats&) {
  if (!rtcEngine_) return;
  // This must come before the re-join, because Join only stores its values unless the state is
  // Idle.
  joinState_ = Idle;
  if (!channelName_.empty()) Join(channelName_, uid_, token_);
}

void AgoraManager::OnUserJoined(std::uint32_t uid, std::int32_t) {
  try {
    // A uid too large for the script or an error in Lua is logged here with the uid alone, and the
    // event handler's own guard then sees no exception.
    if (HasLuaFunction(kUserJoin)) CallLua(kUserJoin, ScriptUid(uid));
  } catch (const std::exception&) {
    engine::Console::Log("OnUserJoined:" + std::to_string(uid));
  }
}

void AgoraManager::OnUserOffline(std::uint32_t uid, UserOfflineReason) {
  try {
    if (HasLuaFunction(kUserLeave)) CallLua(kUserLeave, ScriptUid(uid));
  } catch (const std::exception&) {
    engine::Console::Log("OnUserOffline:" + std::to_string(uid));
  }
}

void AgoraManager::OnUserMutedAudio(std::uint32_t uid, bool muted) {
  // There is no catch here: an exception travels up to the guard in the event handler, which logs
  // it.
  if (!rtcEngine_ || !HasLuaFunction(kUserMutedAudio)) return;
  CallLua(kUserMutedAudio, ScriptUid(uid), muted);
}

void AgoraManager::OnUserMuteVideoHandler(std::uint32_t uid, bool muted) {
  if (!HasLuaFunction(kUserEnableVideo)) return;
  CallLua(kUserEnableVideo, ScriptUid(uid), muted);
}

void AgoraManager::OnRemoteVideoStateChangedHandler(std::uint32_t uid, RemoteVideoState state, RemoteVideoStateReason,
                                                    std::int32_t) {
  // Only these two states are reported to the script; the others end here without a call.
  if (state != RemoteVideoState::Stopped && state != RemoteVideoState::Decoding) return;
  try {
    // The flag tells that the video is off, despite the Lua function's name: Stopped passes true
    // and Decoding passes false.
    if (HasLuaFunction(kUserEnableVideo)) CallLua(kUserEnableVideo, ScriptUid(uid), state == RemoteVideoState::Stopped);
  } catch (const std::exception&) {
    engine::Console::Log("OnRemoteVideoStateChangedHandler:" + std::to_string(uid));
  }
}

void AgoraManager::OnApplicationPause(bool) {}

// HasInstance is asked first, so Instance is called only when there already is a manager.
bool AgoraManager::IsInCallRoom() { return HasInstance() && Instance()->InRoom; }

void AgoraManager::OnRelease() {
  // The hub would otherwise keep calling a manager that is gone.
  if (listening_) {
    listening_ = false;
    // The hub may have been released earlier, and then there is nothing left to remove from.
    if (!ClientEventManager::IsReleased() && ClientEventManager::HasInstance()) {
      ClientEventManager* hub = ClientEventManager::Instance();
      // The delegates are built again from the same object and methods as in InitAgora, so the two
      // places have to be changed together.
      hub->RemoveListener(ShowVideoEvent, ClientEventManager::EventDelegate(this, &AgoraManager::ShowVideo));
      hub->RemoveListener(HideVideoEvent, ClientEventManager::EventDelegate(this, &AgoraManager::HideVideo));
    }
  }
  if (!rtcEngine_) return;
  // Leaving first empties the channel name, so a leave notice that still arrives does not join
  // again. The handler is then detached before the engine is disposed of, and the manager frees it
  // only later.
  Leave();
  rtcEngine_->InitEventHandler(nullptr);
  rtcEngine_->Dispose(false);
  rtcEngine_.reset();
}

}  // namespace club
