#include "platform/sdk/CallSdk.h"

#include <deque>
#include <map>
#include <utility>

#include "platform/sdk/HandlerGuard.h"
#include "platform/sdk/LaterCompletion.h"

namespace sdk {

namespace {

struct State {
  std::weak_ptr<CallSdk::Engine> last;
  int created = 0;
  std::string surfaceChannelId;
  std::deque<std::string> calls;
  std::map<std::string, std::int32_t> results;
  bool autoNotices = true;
  int escaped = 0;
  // Notices of a reset SDK are dropped.
  std::shared_ptr<int> generation = std::make_shared<int>(0);
};

State& Sdk() {
  static State state;
  return state;
}

std::string Flag(bool on) { return on ? "true" : "false"; }
std::string Number(std::int64_t value) { return std::to_string(value); }
template <class E>
std::string Number(E value) requires std::is_enum_v<E> {
  return std::to_string(static_cast<std::int64_t>(value));
}

void Deliver(const CallSdk::Notice& notice, const CallSdk::Connection& connection) {
  std::shared_ptr<CallSdk::Engine> engine = Sdk().last.lock();
  if (!engine || engine->IsDisposed() || engine->GetHandler() == nullptr) return;
  RunHandlerGuarded("call SDK", Sdk().escaped, [&] { notice(*engine->GetHandler(), connection); });
}

void Post(CallSdk::Notice notice, CallSdk::Connection connection) {
  PostLater(Sdk().generation, [notice = std::move(notice), connection = std::move(connection)] {
    Deliver(notice, connection);
  });
}

}  // namespace

std::int32_t CallSdk::Engine::Record(const std::string& name, const std::string& arguments) {
  State& sdk = Sdk();
  sdk.calls.push_back(name + "(" + arguments + ")");
  while (sdk.calls.size() > MaxKeptCalls) sdk.calls.pop_front();
  const auto found = sdk.results.find(name);
  return found == sdk.results.end() ? 0 : found->second;
}

std::int32_t CallSdk::Engine::Initialize(const EngineContext& context) {
  context_ = context;
  // The app id is a credential: kept, never written out.
  return Record("Initialize", "****, " + Number(context.channelProfile) + ", " + Number(context.audioScenario) +
                                  ", " + Number(static_cast<std::int64_t>(context.areaCode)));
}

std::int32_t CallSdk::Engine::InitEventHandler(EventHandler* handler) {
  handler_ = handler;
  return Record("InitEventHandler", handler != nullptr ? "handler" : "null");
}

std::int32_t CallSdk::Engine::SetVideoEncoderConfiguration(const VideoEncoderConfiguration& configuration) {
  return Record("SetVideoEncoderConfiguration", Number(configuration.width) + "x" + Number(configuration.height) +
                                                    ", " + Number(configuration.frameRate) + ", " +
                                                    Number(configuration.bitrate));
}

std::int32_t CallSdk::Engine::SetChannelProfile(ChannelProfile profile) {
  return Record("SetChannelProfile", Number(profile));
}
std::int32_t CallSdk::Engine::SetClientRole(ClientRole role) { return Record("SetClientRole", Number(role)); }
std::int32_t CallSdk::Engine::EnableAudio() { return Record("EnableAudio", ""); }
std::int32_t CallSdk::Engine::EnableVideo() { return Record("EnableVideo", ""); }
std::int32_t CallSdk::Engine::SetAudioProfile(AudioProfile profile) {
  return Record("SetAudioProfile", Number(profile));
}
std::int32_t CallSdk::Engine::SetAudioScenario(AudioScenario scenario) {
  return Record("SetAudioScenario", Number(scenario));
}
std::int32_t CallSdk::Engine::SetParameters(const std::string& parameters) {
  return Record("SetParameters", parameters);
}

std::int32_t CallSdk::Engine::JoinChannel(const std::string& token, const std::string& channelId,
                                          const std::string& info, std::uint32_t uid) {
  const std::int32_t result =
      Record("JoinChannel", std::string(token.empty() ? "" : "****") + ", " + channelId + ", " + info + ", " +
                                Number(static_cast<std::int64_t>(uid)));
  if (result == 0 && Sdk().autoNotices) {
    connection_ = Connection{channelId, uid};
    Post([](EventHandler& handler, const Connection& connection) { handler.OnJoinChannelSuccess(connection, 0); },
         connection_);
  }
  return result;
}

std::int32_t CallSdk::Engine::LeaveChannel() {
  const std::int32_t result = Record("LeaveChannel", "");
  if (result == 0 && Sdk().autoNotices) {
    Post([](EventHandler& handler, const Connection& connection) { handler.OnLeaveChannel(connection, RtcStats{}); },
         connection_);
  }
  return result;
}

std::int32_t CallSdk::Engine::StartPreview() { return Record("StartPreview", ""); }
std::int32_t CallSdk::Engine::StopPreview() { return Record("StopPreview", ""); }
std::int32_t CallSdk::Engine::MuteLocalAudioStream(bool mute) { return Record("MuteLocalAudioStream", Flag(mute)); }
std::int32_t CallSdk::Engine::MuteLocalVideoStream(bool mute) { return Record("MuteLocalVideoStream", Flag(mute)); }
std::int32_t CallSdk::Engine::MuteRemoteAudioStream(std::uint32_t uid, bool mute) {
  return Record("MuteRemoteAudioStream", Number(static_cast<std::int64_t>(uid)) + ", " + Flag(mute));
}

void CallSdk::Engine::Dispose(bool sync) {
  Record("Dispose", Flag(sync));
  disposed_ = true;
  handler_ = nullptr;
}

std::shared_ptr<CallSdk::Engine> CallSdk::CreateEngine() {
  auto engine = std::make_shared<Engine>();
  Sdk().last = engine;
  ++Sdk().created;
  Sdk().calls.push_back("CreateEngine()");
  return engine;
}

std::shared_ptr<CallSdk::Engine> CallSdk::LastEngine() { return Sdk().last.lock(); }
int CallSdk::EnginesCreated() { return Sdk().created; }

std::string CallSdk::VideoSurfaceChannelId() { return Sdk().surfaceChannelId; }
void CallSdk::SetVideoSurfaceChannelId(const std::string& channelId) { Sdk().surfaceChannelId = channelId; }

std::vector<std::string> CallSdk::Calls() { return {Sdk().calls.begin(), Sdk().calls.end()}; }
void CallSdk::ClearCalls() { Sdk().calls.clear(); }
void CallSdk::SetResult(const std::string& operation, std::int32_t result) { Sdk().results[operation] = result; }
void CallSdk::SetAutoNotices(bool on) { Sdk().autoNotices = on; }

void CallSdk::Raise(Notice notice) {
  Post(std::move(notice), Connection{Sdk().surfaceChannelId, 0});
}

int CallSdk::EscapedFailures() { return Sdk().escaped; }

void CallSdk::Reset() { Sdk() = State{}; }

}  // namespace sdk
