#include "services/PermissionManager.h"

#include "platform/java/AndroidPermissions.h"
#include "platform/java/DesktopJavaClasses.h"
#include "platform/java/JavaMessages.h"
#include "platform/java/JavaRuntime.h"

namespace club {

void PermissionManager::OnInit() {
  java::JavaMessages::AddReceiver(this, AnswerMethod,
                                  [this](const std::string& answer) { PermissionRequestCallbackInternal(answer); });
}

void PermissionManager::EnsureJavaClasses() {
  if (wembrelPermissionGranter != nullptr) return;
  auto granter = std::make_shared<java::JavaClass>(java::classes::PermissionGranter);
  auto player = std::make_shared<java::JavaClass>(java::JavaRuntime::PlayerClassName);
  auto activity = std::make_shared<java::JavaObject>(player->GetStatic<java::JavaObject>("currentActivity"));
  wembrelPermissionGranter = std::move(granter);
  unityPlayer = std::move(player);
  currentActivity = std::move(activity);
}

void PermissionManager::CallGranter(const char* method) {
  wembrelPermissionGranter->CallStatic(method);
}

void PermissionManager::RequestCameraPermission() {
  currentRequest = PERMISSION_CAMERA;
  EnsureJavaClasses();
  CallGranter("RequestCameraPermission");
}

void PermissionManager::RequestAudioPermission() {
  currentRequest = PERMISSION_AUDIO;
  EnsureJavaClasses();
  CallGranter("RequestAudioPermission");
}

void PermissionManager::RequestSendSmsPermission() {
  EnsureJavaClasses();
  currentRequest = PERMISSION_SEND_SMS;
  CallGranter("RequestSendSmsPermission");
}

void PermissionManager::OpenSetting() {
  EnsureJavaClasses();
  currentRequest = PERMISSION_CAMERA;
  CallGranter("OpenSetting");
}

void PermissionManager::PermissionRequestCallbackInternal(const std::string& answer) {
  if (answer == PERMISSION_DENIED_FOREVER) {
    OpenSetting();
    return;
  }
  if (currentRequest == PERMISSION_SEND_SMS) return;
  if (currentRequest == PERMISSION_CAMERA && answer == PERMISSION_GRANTED &&
      !java::AndroidPermissions::HasUserAuthorizedPermission(java::AndroidPermissions::Microphone)) {
    RequestAudioPermission();
  }
}

void PermissionManager::ResetForTests() {
  unityPlayer.reset();
  currentActivity.reset();
  wembrelPermissionGranter.reset();
  currentRequest.clear();
  MonoBehaviourSingle::ResetForTests();
}

}  // namespace club
