#include "bindings/services/ServiceWraps.h"
#include "services/FaceUnityManager.h"

namespace club::bindings {

void FaceUnityManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  L.BeginClass<FaceUnityManager, TessorEngine::Utility::MonoBehaviourSingle<FaceUnityManager>>("FaceUnityManager");
  L.Function("RequestAuthorization", Fixed<&FaceUnityManager::RequestAuthorization>);
  L.Function("StartFaceMode", Fixed<&FaceUnityManager::StartFaceMode>);
  L.Function("HasMicrophoneAndCam", Fixed<&FaceUnityManager::HasMicrophoneAndCam>);
  L.Function("HasMicrophonePermission", Fixed<&FaceUnityManager::HasMicrophonePermission>);
  L.Function("HasCamPermission", Fixed<&FaceUnityManager::HasCamPermission>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
