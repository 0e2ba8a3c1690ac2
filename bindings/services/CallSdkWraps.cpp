#include <memory>

#include "bindings/services/ServiceWraps.h"
#include "platform/sdk/CallSdk.h"

namespace club::bindings {

using bridge::Fixed;
using Engine = sdk::CallSdk::Engine;

void agora_gaming_rtc_IRtcEngineWrap::Register(bridge::LuaState& L) {
  L.BeginClass<Engine, void>("IRtcEngine", "agora_gaming_rtc.IRtcEngine");
  // The engine the voice-call manager made; nil before one is made and once it is disposed of.
  L.Function("QueryEngine", Fixed<[]() -> std::shared_ptr<Engine> {
               std::shared_ptr<Engine> engine = sdk::CallSdk::LastEngine();
               return engine && !engine->IsDisposed() ? engine : nullptr;
             }>);
  L.Function("StartPreview", Fixed<&Engine::StartPreview>);
  L.Function("StopPreview", Fixed<&Engine::StopPreview>);
  L.Function("MuteLocalAudioStream", Fixed<&Engine::MuteLocalAudioStream>);
  L.Function("MuteLocalVideoStream", Fixed<&Engine::MuteLocalVideoStream>);
  L.Function("MuteRemoteAudioStream", Fixed<&Engine::MuteRemoteAudioStream>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void agora_gaming_rtc_VideoSurfaceWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("VideoSurface");
  L.Variable("ChannelId", bridge::Get<[] { return sdk::CallSdk::VideoSurfaceChannelId(); }>, nullptr);
  L.EndStaticLibrary();
}

void agora_gaming_rtc_VideoSurfaceWrap::RegisterDelegates(bridge::LuaState& L) {
  using agora_gaming_rtc::OnTextureSizeModifyHandler;
  L.RegisterDelegate<OnTextureSizeModifyHandler>("agora_gaming_rtc.OnTextureSizeModifyHandler");
  L.Function("OnTextureSizeModifyHandler", bridge::DelegateConstructor<OnTextureSizeModifyHandler>);
}

}  // namespace club::bindings
