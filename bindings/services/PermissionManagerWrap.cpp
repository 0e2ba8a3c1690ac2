#include <memory>
#include <string>

#include "bindings/services/ServiceWraps.h"
#include "services/PermissionManager.h"

namespace club::bindings {

void PermissionManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  using bridge::Get;
  using bridge::Set;
  using Single = TessorEngine::Utility::MonoBehaviourSingle<PermissionManager>;
  using ClassHandle = std::shared_ptr<java::JavaClass>;
  using ObjectHandle = std::shared_ptr<java::JavaObject>;
  L.BeginClass<PermissionManager, Single>("PermissionManager");
  L.Function("PermissionRequestCallbackInternal", Fixed<&PermissionManager::PermissionRequestCallbackInternal>);
  L.Function("RequestNotification", Fixed<&PermissionManager::RequestNotification>);
  L.Function("OpenSetting", Fixed<&PermissionManager::OpenSetting>);
  L.Function("IsNotificationEnabled", Fixed<&PermissionManager::IsNotificationEnabled>);
  L.Function("RequestCameraPermission", Fixed<&PermissionManager::RequestCameraPermission>);
  L.Function("RequestAudioPermission", Fixed<&PermissionManager::RequestAudioPermission>);
  L.Function("RequestSendSmsPermission", Fixed<&PermissionManager::RequestSendSmsPermission>);
  L.Function("HasUserMicrophonePermission", Fixed<&PermissionManager::HasUserMicrophonePermission>);
  L.Function("HasUserCameraPermission", Fixed<&PermissionManager::HasUserCameraPermission>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // Class-wide: read and written through the class or any object alike.
  L.Variable("unityPlayer", Get<[] { return PermissionManager::unityPlayer; }>,
             Set<[](ClassHandle value) { PermissionManager::unityPlayer = std::move(value); }>);
  L.Variable("currentActivity", Get<[] { return PermissionManager::currentActivity; }>,
             Set<[](ObjectHandle value) { PermissionManager::currentActivity = std::move(value); }>);
  L.Variable("wembrelPermissionGranter", Get<[] { return PermissionManager::wembrelPermissionGranter; }>,
             Set<[](ClassHandle value) { PermissionManager::wembrelPermissionGranter = std::move(value); }>);
  L.Variable("PERMISSION_GRANTED", Get<[] { return std::string(PermissionManager::PERMISSION_GRANTED); }>,
             nullptr);
  L.Variable("PERMISSION_DENIED", Get<[] { return std::string(PermissionManager::PERMISSION_DENIED); }>, nullptr);
  L.Variable("PERMISSION_DENIED_FOREVER",
             Get<[] { return std::string(PermissionManager::PERMISSION_DENIED_FOREVER); }>, nullptr);
  L.EndClass();
}

}  // namespace club::bindings
