#pragma once

#include <cstdint>
#include <string>

#include "platform/sdk/CallSdk.h"

namespace club {

class AgoraManager;

// The call engine's notice handler that the call manager installs: each notice the manager cares
// for is forwarded to it, the rest do nothing. Nothing a forwarded call throws reaches the SDK's
// dispatch: it is logged with the notice's name and the uid, as the manager's guarded handlers do.
class AgoraEventHandler : public sdk::CallSdk::EventHandler {
 public:
  using Connection = sdk::CallSdk::Connection;

  explicit AgoraEventHandler(AgoraManager* manager) : manager_(manager) {}

  void OnError(std::int32_t code, const std::string& message) override;
  void OnJoinChannelSuccess(const Connection& connection, std::int32_t elapsed) override;
  void OnLeaveChannel(const Connection& connection, const sdk::CallSdk::RtcStats& stats) override;
  void OnUserJoined(const Connection& connection, std::uint32_t uid, std::int32_t elapsed) override;
  void OnUserOffline(const Connection& connection, std::uint32_t uid,
                     sdk::CallSdk::UserOfflineReason reason) override;
  void OnUserMuteAudio(const Connection& connection, std::uint32_t remoteUid, bool muted) override;
  void OnRemoteVideoStateChanged(const Connection& connection, std::uint32_t remoteUid,
                                 sdk::CallSdk::RemoteVideoState state, sdk::CallSdk::RemoteVideoStateReason reason,
                                 std::int32_t elapsed) override;

 private:
  AgoraManager* manager_;
};

}  // namespace club
