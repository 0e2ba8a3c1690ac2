#include "services/FaceUnityManager.h"

#include "platform/java/AndroidPermissions.h"
#include "script/CsToLuaCaller.h"
#include "services/PermissionManager.h"

namespace club {

bool FaceUnityManager::HasCamPermission() const {
  return java::AndroidPermissions::HasUserAuthorizedPermission(java::AndroidPermissions::Camera);
}

bool FaceUnityManager::HasMicrophonePermission() const {
  return java::AndroidPermissions::HasUserAuthorizedPermission(java::AndroidPermissions::Microphone);
}

bool FaceUnityManager::HasMicrophoneAndCam() const {
  return HasMicrophonePermission() && HasCamPermission();
}

void FaceUnityManager::RequestAuthorization() {
  if (authorization_.IsRunning()) StopCoroutine(authorization_);
  authorization_ = StartCoroutine(AuthorizationTask());
}

void FaceUnityManager::StartFaceMode() {
  CsToLuaCaller::GetInstance()->PushEvent(FaceModeEvent);
}

engine::Task FaceUnityManager::AuthorizationTask() {
  // At most one request, in the first step; a granted camera chains the microphone request in
  // the permission manager. A Java failure ends the task (logged once).
  if (!HasCamPermission()) {
    if (PermissionManager* permissions = PermissionManager::Instance()) permissions->RequestCameraPermission();
  } else if (!HasMicrophonePermission()) {
    if (PermissionManager* permissions = PermissionManager::Instance()) permissions->RequestAudioPermission();
  }
  while (!HasMicrophoneAndCam()) {
    co_await engine::WaitForSeconds{1.0f};
  }
  StartFaceMode();
}

}  // namespace club
