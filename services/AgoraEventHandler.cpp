/*
 * Forwards the call engine's notices to the manager, cutting the connection details down to the
 * values the manager takes. The methods share one guard, which runs the forwarded call at once on
 * the same thread and turns an exception into a log line. The manager is held as a plain pointer,
 * so it has to outlive the engine's use of this handler; its OnRelease detaches the handler before
 * it disposes of the engine.
 */
#include "services/AgoraEventHandler.h"

#include <exception>

#include "platform/engine/Console.h"
#include "services/AgoraManager.h"

namespace club {

namespace {

// The SDK dispatches its notices from its own frame callback: a failure ends here, logged with
// the notice's prefix and its number (a uid or an error code), never its text.
template <class F>
void Guarded(const char* prefix, std::int64_t number, const F& call) {
  // Only exceptions derived from std::exception end here. The call finishes before the return,
  // which is why the lambdas can capture the notice's arguments by reference.
  try {
    call();
  } catch (const std::exception&) {
    engine::Console::Log(prefix + std::to_string(number));
  }
}

}  // namespace

void AgoraEventHandler::OnError(std::int32_t code, const std::string& message) {
  Guarded("OnError:", code, [&] { manager_->OnError(code, message); });
}

void AgoraEventHandler::OnJoinChannelSuccess(const Connection& connection, std::int32_t elapsed) {
  Guarded("OnJoinChannelSuccess:", connection.localUid,
          [&] { manager_->OnJoinChannelSuccess(connection.channelId, connection.localUid, elapsed); });
}

void AgoraEventHandler::OnLeaveChannel(const Connection& connection, const sdk::CallSdk::RtcStats& stats) {
  Guarded("OnLeaveChannel:", connection.localUid, [&] { manager_->OnLeaveChannel(stats); });
}

void AgoraEventHandler::OnUserJoined(const Connection&, std::uint32_t uid, std::int32_t elapsed) {
  Guarded("OnUserJoined:", uid, [&] { manager_->OnUserJoined(uid, elapsed); });
}

void AgoraEventHandler::OnUserOffline(const Connection&, std::uint32_t uid, sdk::CallSdk::UserOfflineReason reason) {
  Guarded("OnUserOffline:", uid, [&] { manager_->OnUserOffline(uid, reason); });
}

void AgoraEventHandler::OnUserMuteAudio(const Connection&, std::uint32_t remoteUid, bool muted) {
  // The log prefix follows the manager's method name, which differs from the name of this notice.
  Guarded("OnUserMutedAudio:", remoteUid, [&] { manager_->OnUserMutedAudio(remoteUid, muted); });
}

void AgoraEventHandler::OnRemoteVideoStateChanged(const Connection&, std::uint32_t remoteUid,
                                                  sdk::CallSdk::RemoteVideoState state,
                                                  sdk::CallSdk::RemoteVideoStateReason reason, std::int32_t elapsed) {
  Guarded("OnRemoteVideoStateChangedHandler:", remoteUid,
          [&] { manager_->OnRemoteVideoStateChangedHandler(remoteUid, state, reason, elapsed); });
}

}  // namespace club
