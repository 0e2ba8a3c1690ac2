#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/ClientEvent.h"
#include "core/app/MonoBehaviourSingle.h"
#include "platform/sdk/CallSdk.h"

namespace club {

class AgoraEventHandler;

// The voice and video call manager (single instance): creates and configures the call engine
// when a script first asks, joins and leaves the table's channel (joining the kept channel again
// after an SDK error), mutes streams, runs the camera preview, and turns the engine's notices into
// calls of the table screen's Lua functions. Nothing exists of the engine until InitAgora. Main
// thread only.
class AgoraManager : public TessorEngine::Utility::MonoBehaviourSingle<AgoraManager> {
 public:
  using ClientEvent = TessorEngine::ClientEvents::ClientEvent;
  using RemoteVideoState = sdk::CallSdk::RemoteVideoState;
  using RemoteVideoStateReason = sdk::CallSdk::RemoteVideoStateReason;
  using UserOfflineReason = sdk::CallSdk::UserOfflineReason;
  using RtcStats = sdk::CallSdk::RtcStats;

  enum JoinState : std::int32_t { Idle = 0, Joining = 1, Joined = 2, Leaving = 3 };

  // The client events whose first argument names the uid whose video is shown or hidden.
  static constexpr std::int32_t ShowVideoEvent = 10001;
  static constexpr std::int32_t HideVideoEvent = 10002;
  // The SDK parameter that keeps the audio session across joins.
  static constexpr const char* KeepAudioSessionParameter = "\"che.audio.keep.audiosession\": true";

  AgoraManager();
  ~AgoraManager() override;

  void InitAgora();
  // Throws std::overflow_error for a uid below 0, before anything changes.
  void Join(const std::string& channelName, std::int32_t uid, const std::string& token = {});
  void Leave();
  bool SwitchToAudience(std::int32_t role);
  std::int32_t MuteLocalAudioStream(std::uint32_t uid, bool mute);
  std::int32_t MuteRemoteAudioStream(std::uint32_t uid, bool mute);
  // Stops or resumes sending the local camera stream; the uid plays no part.
  std::int32_t MuteRemoteVideoStream(std::uint32_t uid, bool mute);
  void StartPreview();
  void StopPreview();
  bool HasPermissions();

  // Client event handlers (10001, 10002).
  void ShowVideo(ClientEvent& event);
  void HideVideo(ClientEvent& event);

  // The engine's notices; scripts may replay them. Uids above 2147483647 cannot reach the scripts:
  // OnUserJoined, OnUserOffline and OnRemoteVideoStateChangedHandler log them, the others throw
  // std::overflow_error.
  void OnError(std::int32_t code, const std::string& message);
  void OnJoinChannelSuccess(const std::string& channelName, std::uint32_t uid, std::int32_t elapsed);
  void OnLeaveChannel(const RtcStats& stats);
  void OnUserJoined(std::uint32_t uid, std::int32_t elapsed);
  void OnUserOffline(std::uint32_t uid, UserOfflineReason reason);
  void OnUserMutedAudio(std::uint32_t uid, bool muted);
  void OnUserMuteVideoHandler(std::uint32_t uid, bool muted);
  void OnRemoteVideoStateChangedHandler(std::uint32_t uid, RemoteVideoState state, RemoteVideoStateReason reason,
                                        std::int32_t elapsed);

  // The uid of a client event's first argument: a number of any kind whose value is a whole
  // number in 0..4294967295 (scripts push doubles), else 0.
  static std::uint32_t EventUid(const ClientEvent& event);
  // The signed uid the scripts receive; throws std::overflow_error above 2147483647.
  static std::int32_t ScriptUid(std::uint32_t uid);

  void OnApplicationPause(bool paused) override;

  // Whether the user is in a call now (the sound manager's hook): a released or never made call
  // manager counts as no call.
  static bool IsInCallRoom();

  // Scripts read and write it; the sound manager raises effects while it is true.
  bool InRoom = false;

  sdk::CallSdk::Engine* GetEngine() const { return rtcEngine_.get(); }
  std::int32_t GetJoinState() const { return joinState_; }
  const std::string& GetChannelName() const { return channelName_; }
  std::int32_t GetUid() const { return uid_; }
  std::int32_t GetLastErrorCode() const { return lastErrorCode_; }
  const std::vector<std::string>& GetPermissionList() const { return permissionList_; }

 protected:
  void OnRelease() override;

 private:
  // Calls the Lua function of the dotted name; a missing one (or no Lua manager) is skipped.
  template <class... A>
  void CallLua(const std::string& name, const A&... args);
  bool HasLuaFunction(const std::string& name) const;

  std::shared_ptr<sdk::CallSdk::Engine> rtcEngine_;
  std::unique_ptr<AgoraEventHandler> handler_;
  std::vector<std::string> permissionList_;
  std::string channelName_;
  std::int32_t uid_ = 0;
  std::string token_;
  std::int32_t joinState_ = Idle;
  std::int32_t lastErrorCode_ = 0;
  bool listening_ = false;
};

}  // namespace club
