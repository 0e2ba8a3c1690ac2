#pragma once

#include <memory>
#include <string>

#include "core/app/MonoBehaviourSingle.h"
#include "platform/java/JavaObject.h"

namespace club {

// The run-time permissions that calls, video and the face mode need (camera, microphone) and the
// one the share features need (SMS), asked of the app's Java permission granter. Its answer comes
// back later as PermissionRequestCallbackInternal: by the engine's message to the object the
// manager is on (received from OnInit on), or from a script. A granted camera chains the
// microphone request; a permanent denial opens the app's settings page. All state is class-wide.
// Java failures reach the caller. Main thread only.
class PermissionManager : public TessorEngine::Utility::MonoBehaviourSingle<PermissionManager> {
 public:
  // The granter's answers.
  static constexpr const char* PERMISSION_GRANTED = "PERMISSION_GRANTED";
  static constexpr const char* PERMISSION_DENIED = "PERMISSION_DENIED";
  static constexpr const char* PERMISSION_DENIED_FOREVER = "PERMISSION_DENIED_FOREVER";
  // The kinds of request.
  static constexpr const char* PERMISSION_CAMERA = "PERMISSION_CAMERA";
  static constexpr const char* PERMISSION_AUDIO = "PERMISSION_AUDIO";
  static constexpr const char* PERMISSION_SEND_SMS = "PERMISSION_SEND_SMS";
  // The name of the answer message.
  static constexpr const char* AnswerMethod = "PermissionRequestCallbackInternal";

  // The Java handles, made together on the first request (null until then; scripts may replace them).
  static inline std::shared_ptr<java::JavaClass> unityPlayer;
  static inline std::shared_ptr<java::JavaObject> currentActivity;
  static inline std::shared_ptr<java::JavaClass> wembrelPermissionGranter;
  // The kind of the last request; the answer reads it and leaves it.
  static inline std::string currentRequest;

  void RequestCameraPermission();
  void RequestAudioPermission();
  void RequestSendSmsPermission();
  // The app's page in the system settings; counts as a camera request.
  void OpenSetting();
  void PermissionRequestCallbackInternal(const std::string& answer);
  // No answer on Android.
  bool HasUserMicrophonePermission() const { return false; }
  bool HasUserCameraPermission() const { return false; }
  bool IsNotificationEnabled() const { return false; }
  void RequestNotification() {}

  static void ResetForTests();

 protected:
  void OnInit() override;

 private:
  // Only while the granter is missing: the granter, the player class and its activity, all made
  // before any is kept, so a failure leaves none.
  static void EnsureJavaClasses();
  static void CallGranter(const char* method);
};

}  // namespace club
