// The tables of the system share, its singleton base and the two platform-query classes.
#include <memory>

#include "bindings/services/ServiceWraps.h"
#include "services/AppTrackingTransparencyRequest.h"
#include "services/PlatformManager.h"
#include "services/SystemShareManager.h"

namespace club::bindings {

void AppTrackingTransparencyRequestWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  L.BeginClass<AppTrackingTransparencyRequest>("AppTrackingTransparencyRequest");
  L.Function("GetAuthorizationTrackingStatus", Fixed<&AppTrackingTransparencyRequest::GetAuthorizationTrackingStatus>);
  L.Function("RequestAuthorizationTracking", Fixed<&AppTrackingTransparencyRequest::RequestAuthorizationTracking>);
  L.Function("New", bridge::New<AppTrackingTransparencyRequest>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void SystemShareManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  L.BeginClass<SystemShareManager, SingletonBase<SystemShareManager>>("SystemShareManager");
  L.Function("StartSystemShare", Fixed<&SystemShareManager::StartSystemShare>);
  L.Function("SendMsg", Fixed<&SystemShareManager::SendMsg>);
  L.Function("New", bridge::New<SystemShareManager>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("AndroidSystemShare", bridge::Get<[] { return SystemShareManager::AndroidSystemShare; }>,
             bridge::Set<[](std::shared_ptr<java::JavaClass> value) {
               SystemShareManager::AndroidSystemShare = std::move(value);
             }>);
  L.EndClass();
}

void PlatformManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  L.BeginClass<PlatformManager>("PlatformManager");
  L.Function("HasAppleLogin", Fixed<&PlatformManager::HasAppleLogin>);
  L.Function("ResetAudioSession", Fixed<&PlatformManager::ResetAudioSession>);
  L.Function("New", bridge::New<PlatformManager>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void SingletonBase_SystemShareManagerWrap::Register(bridge::LuaState& L) {
  using Single = SingletonBase<SystemShareManager>;
  L.BeginClass<Single>("SingletonBase_SystemShareManager", "SingletonBase<SystemShareManager>");
  L.Function("GetInstance", bridge::Fixed<[] { return SystemShareManager::GetInstance(); }>);
  L.Function("New", bridge::New<Single>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
