#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// The voice and video call SDK as the app sees it: an engine object with its configuration,
// channel and stream calls, and an event handler for its notices. Nothing leaves the machine:
// every engine call is kept in order as text with its arguments (the token as "****"), and each
// call answers the result set for it (default 0). By default a JoinChannel answering 0 is followed
// by the join-success notice and a LeaveChannel answering 0 by the leave notice, in the completion
// phase of a later frame; tests raise any notice the same way. A notice handler that throws is
// logged and counted, never passed on. Main thread only.
class CallSdk {
 public:
  // The SDK's values that reach the app's handlers.
  enum class RemoteVideoState : std::int32_t { Stopped = 0, Starting = 1, Decoding = 2, Frozen = 3, Failed = 4 };
  enum class RemoteVideoStateReason : std::int32_t {
    Internal = 0,
    NetworkCongestion = 1,
    NetworkRecovery = 2,
    LocalMuted = 3,
    LocalUnmuted = 4,
    RemoteMuted = 5,
    RemoteUnmuted = 6,
    RemoteOffline = 7,
  };
  enum class UserOfflineReason : std::int32_t { Quit = 0, Dropped = 1, BecomeAudience = 2 };

  enum class ChannelProfile : std::int32_t { Communication = 0, LiveBroadcasting = 1 };
  enum class ClientRole : std::int32_t { Broadcaster = 1, Audience = 2 };
  enum class AudioProfile : std::int32_t { Default = 0 };
  enum class AudioScenario : std::int32_t { Default = 0, GameStreaming = 3 };
  static constexpr std::uint32_t AreaCodeGlobal = 0xFFFFFFFFu;

  // The call statistics of a left channel (a plain record).
  struct RtcStats {
    std::uint32_t duration = 0;
    std::uint32_t txBytes = 0;
    std::uint32_t rxBytes = 0;
    std::uint32_t userCount = 0;
  };
  struct Connection {
    std::string channelId;
    std::uint32_t localUid = 0;
  };
  struct EngineContext {
    std::string appId;
    ChannelProfile channelProfile = ChannelProfile::Communication;
    AudioScenario audioScenario = AudioScenario::Default;
    std::uint32_t areaCode = AreaCodeGlobal;
  };
  struct VideoEncoderConfiguration {
    std::int32_t width = 640;
    std::int32_t height = 360;
    std::int32_t frameRate = 15;
    std::int32_t bitrate = 0;
  };

  // The engine's notices; every one does nothing unless overridden.
  class EventHandler {
   public:
    virtual ~EventHandler() = default;
    virtual void OnError(std::int32_t, const std::string&) {}
    virtual void OnJoinChannelSuccess(const Connection&, std::int32_t) {}
    virtual void OnLeaveChannel(const Connection&, const RtcStats&) {}
    virtual void OnUserJoined(const Connection&, std::uint32_t, std::int32_t) {}
    virtual void OnUserOffline(const Connection&, std::uint32_t, UserOfflineReason) {}
    virtual void OnUserMuteAudio(const Connection&, std::uint32_t, bool) {}
    virtual void OnRemoteVideoStateChanged(const Connection&, std::uint32_t, RemoteVideoState,
                                           RemoteVideoStateReason, std::int32_t) {}
    virtual void OnRejoinChannelSuccess(const Connection&, std::int32_t) {}
    virtual void OnClientRoleChanged(const Connection&, ClientRole, ClientRole) {}
    virtual void OnTokenPrivilegeWillExpire(const Connection&, const std::string&) {}
    virtual void OnConnectionStateChanged(const Connection&, std::int32_t, std::int32_t) {}
    virtual void OnConnectionLost(const Connection&) {}
  };

  // The engine object. The handler is not owned: the app keeps it alive while it is installed.
  class Engine {
   public:
    std::int32_t Initialize(const EngineContext& context);
    std::int32_t InitEventHandler(EventHandler* handler);
    std::int32_t SetVideoEncoderConfiguration(const VideoEncoderConfiguration& configuration);
    std::int32_t SetChannelProfile(ChannelProfile profile);
    std::int32_t SetClientRole(ClientRole role);
    std::int32_t EnableAudio();
    std::int32_t EnableVideo();
    std::int32_t SetAudioProfile(AudioProfile profile);
    std::int32_t SetAudioScenario(AudioScenario scenario);
    std::int32_t SetParameters(const std::string& parameters);
    std::int32_t JoinChannel(const std::string& token, const std::string& channelId, const std::string& info,
                             std::uint32_t uid);
    std::int32_t LeaveChannel();
    std::int32_t StartPreview();
    std::int32_t StopPreview();
    std::int32_t MuteLocalAudioStream(bool mute);
    std::int32_t MuteLocalVideoStream(bool mute);
    std::int32_t MuteRemoteAudioStream(std::uint32_t uid, bool mute);
    void Dispose(bool sync);

    EventHandler* GetHandler() const { return handler_; }
    const EngineContext& GetContext() const { return context_; }
    bool IsDisposed() const { return disposed_; }

   private:
    std::int32_t Record(const std::string& name, const std::string& arguments);

    EventHandler* handler_ = nullptr;
    EngineContext context_;
    Connection connection_;
    bool disposed_ = false;
  };

  // A new engine; the stand-in keeps track of the last one made.
  static std::shared_ptr<Engine> CreateEngine();
  static std::shared_ptr<Engine> LastEngine();
  static int EnginesCreated();

  // The channel id that every video surface reads.
  static std::string VideoSurfaceChannelId();
  static void SetVideoSurfaceChannelId(const std::string& channelId);

  // Engine calls in order, e.g. "JoinChannel(****, A, , 5)"; the oldest go beyond MaxKeptCalls.
  static std::vector<std::string> Calls();
  static void ClearCalls();
  static constexpr std::size_t MaxKeptCalls = 4096;
  // The result that every later call of the named operation answers.
  static void SetResult(const std::string& operation, std::int32_t result);
  // Whether JoinChannel and LeaveChannel answering 0 are followed by their notices (default on).
  static void SetAutoNotices(bool on);

  // A notice to the last engine's installed handler, in the completion phase of a later frame
  // (nothing when no handler is installed then).
  using Notice = std::function<void(EventHandler& handler, const Connection& connection)>;
  static void Raise(Notice notice);
  // Failures that handlers let out of a notice.
  static int EscapedFailures();

  // Everything back to the start (tests); notices on their way are dropped.
  static void Reset();
};

}  // namespace sdk
