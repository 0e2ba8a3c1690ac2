/*
 * Exposes AgoraManager and the call SDK's enums to Lua scripts. RegisterSdkTypes publishes the
 * enum values under their SDK names, and Register binds the manager's calls and event handlers.
 * Most entries go straight to a member; lambdas adapt those where an argument may be left out, may
 * be nil or is ignored. The two video calls share EventOf, which decides from the state of the
 * engine whether a nil event is acceptable.
 */
#include "bindings/framework/MonoBehaviourSingleWrap.h"
#include "bindings/services/ServiceWraps.h"
#include "platform/bridge/Texts.h"
#include "services/AgoraManager.h"

namespace club::bindings {

void AgoraManagerWrap::RegisterSdkTypes(bridge::LuaState& L) {
  using State = sdk::CallSdk::RemoteVideoState;
  using Reason = sdk::CallSdk::RemoteVideoStateReason;
  using Offline = sdk::CallSdk::UserOfflineReason;
  // Scripts see the long SDK names on the left, while the C++ side uses the short enumerators; a
  // state added to the enum needs a pair here before scripts can name it.
  L.RegisterEnum<State>("Agora.Rtc.REMOTE_VIDEO_STATE",
                        {{"REMOTE_VIDEO_STATE_STOPPED", State::Stopped},
                         {"REMOTE_VIDEO_STATE_STARTING", State::Starting},
                         {"REMOTE_VIDEO_STATE_DECODING", State::Decoding},
                         {"REMOTE_VIDEO_STATE_FROZEN", State::Frozen},
                         {"REMOTE_VIDEO_STATE_FAILED", State::Failed}});
  L.RegisterEnum<Reason>("Agora.Rtc.REMOTE_VIDEO_STATE_REASON",
                         {{"REMOTE_VIDEO_STATE_REASON_INTERNAL", Reason::Internal},
                          {"REMOTE_VIDEO_STATE_REASON_NETWORK_CONGESTION", Reason::NetworkCongestion},
                          {"REMOTE_VIDEO_STATE_REASON_NETWORK_RECOVERY", Reason::NetworkRecovery},
                          {"REMOTE_VIDEO_STATE_REASON_LOCAL_MUTED", Reason::LocalMuted},
                          {"REMOTE_VIDEO_STATE_REASON_LOCAL_UNMUTED", Reason::LocalUnmuted},
                          {"REMOTE_VIDEO_STATE_REASON_REMOTE_MUTED", Reason::RemoteMuted},
                          {"REMOTE_VIDEO_STATE_REASON_REMOTE_UNMUTED", Reason::RemoteUnmuted},
                          {"REMOTE_VIDEO_STATE_REASON_REMOTE_OFFLINE", Reason::RemoteOffline}});
  L.RegisterEnum<Offline>("Agora.Rtc.USER_OFFLINE_REASON_TYPE",
                          {{"USER_OFFLINE_QUIT", Offline::Quit},
                           {"USER_OFFLINE_DROPPED", Offline::Dropped},
                           {"USER_OFFLINE_BECOME_AUDIENCE", Offline::BecomeAudience}});
}

namespace {

// The event a script hands ShowVideo or HideVideo: without an engine the event is never read, so
// nil then does nothing; with one, nil is a null reference.
TessorEngine::ClientEvents::ClientEvent& EventOf(AgoraManager* manager,
                                                 TessorEngine::ClientEvents::ClientEvent* event) {
  // The members take a reference, so something must exist to bind it to when the script gives nil.
  // Being static, this object outlives the call; it is shared by later calls, so it has to stay
  // untouched.
  static TessorEngine::ClientEvents::ClientEvent unread;
  // A given event is returned as it is, whether or not there is an engine; the checks below
  // concern nil alone.
  if (event != nullptr) return *event;
  // With an engine the event would be read, so nil has to fail here rather than let the shared
  // placeholder pass for a real event.
  if (manager->GetEngine() != nullptr) throw bridge::HostFailure(std::string(bridge::texts::kNullReference));
  return unread;
}

}  // namespace

void AgoraManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using bridge::Fixed;
  using M = AgoraManager;
  using ClientEvent = TessorEngine::ClientEvents::ClientEvent;
  L.BeginClass<M, TessorEngine::Utility::MonoBehaviourSingle<M>>("AgoraManager");
  L.Function("InitAgora", Fixed<&M::InitAgora>);
  L.Function("StartPreview", Fixed<&M::StartPreview>);
  L.Function("StopPreview", Fixed<&M::StopPreview>);
  L.Function("HasPermissions", Fixed<&M::HasPermissions>);
  // Without a token the channel is joined with an empty one, so Join("room", 7) becomes
  // Join("room", 7, "").
  L.Function("Join", bridge::Overloads<
                         Case<[](M* m, const std::string& channel, std::int32_t uid) { m->Join(channel, uid, ""); }>,
                         Case<[](M* m, const std::string& channel, std::int32_t uid, const std::string& token) {
                           m->Join(channel, uid, token);
                         }>>);
  L.Function("SwitchToAudience", Fixed<&M::SwitchToAudience>);
  L.Function("OnError", Fixed<&M::OnError>);
  L.Function("OnUserOffline", Fixed<&M::OnUserOffline>);
  L.Function("OnUserJoined", Fixed<&M::OnUserJoined>);
  L.Function("OnRemoteVideoStateChangedHandler", Fixed<&M::OnRemoteVideoStateChangedHandler>);
  L.Function("OnUserMuteVideoHandler", Fixed<&M::OnUserMuteVideoHandler>);
  L.Function("MuteRemoteVideoStream", Fixed<&M::MuteRemoteVideoStream>);
  // EventOf runs before HideVideo is entered, so a nil event with an engine present throws before
  // the manager changes anything.
  L.Function("HideVideo", Fixed<[](M* m, ClientEvent* event) { m->HideVideo(EventOf(m, event)); }>);
  L.Function("MuteLocalAudioStream", Fixed<&M::MuteLocalAudioStream>);
  L.Function("MuteRemoteAudioStream", Fixed<&M::MuteRemoteAudioStream>);
  L.Function("OnUserMutedAudio", Fixed<&M::OnUserMutedAudio>);
  // Follows the same nil rule as HideVideo, so the two calls have to keep sharing EventOf.
  L.Function("ShowVideo", Fixed<[](M* m, ClientEvent* event) { m->ShowVideo(EventOf(m, event)); }>);
  L.Function("OnJoinChannelSuccess", Fixed<&M::OnJoinChannelSuccess>);
  // The statistics are not read: nil (or any record the SDK handed out) is fine.
  L.Function("OnLeaveChannel", Fixed<[](M* m, bridge::Variant) { m->OnLeaveChannel(M::RtcStats{}); }>);
  L.Function("Leave", Fixed<&M::Leave>);
  // The lambda settles the signature as one bool, which is what the script has to pass.
  L.Function("OnApplicationPause", Fixed<[](M* m, bool paused) { m->OnApplicationPause(paused); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // Bound as a field, so scripts work on the member InRoom itself and no manager function runs in
  // between.
  L.Variable("InRoom", bridge::Field<&M::InRoom>);
  L.EndClass();
}

}  // namespace club::bindings
