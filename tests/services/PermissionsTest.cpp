// The permission manager's answers (from the Java side's message and from a script) and the face
// mode's authorization task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/java/DesktopJavaClasses.h"
#include "tests/services/PlatformServicesFixture.h"

namespace club::test {
namespace {

namespace classes = java::classes;
using java::AndroidPermissions;
using Calls = std::vector<std::string>;

class PermissionsTest : public PlatformServicesFixture {
 protected:
  // The manager as the start-up places it: on the manager container's object "GameManager".
  PermissionManager* AddPermissionManager() {
    auto* manager = AppFacade::Instance().Root()->AddComponent<PermissionManager>();
    SetGlobal("pm", manager);
    return manager;
  }
  FaceUnityManager* AddFaceUnityManager() {
    auto* manager = AppFacade::Instance().Root()->AddComponent<FaceUnityManager>();
    SetGlobal("face", manager);
    return manager;
  }
};

// One answer after one request: what the manager asks of the granter next, and the kind it keeps.
struct AnswerCase {
  const char* request;  // "camera", "audio" or "sms"
  const char* answer;
  bool microphoneGranted;
  Calls follows;
  const char* currentRequest;
};

const std::vector<AnswerCase>& AnswerCases() {
  static const std::vector<AnswerCase> cases = {
      {"camera", "PERMISSION_GRANTED", false, {"RequestAudioPermission"}, "PERMISSION_AUDIO"},
      {"camera", "PERMISSION_GRANTED", true, {}, "PERMISSION_CAMERA"},
      {"audio", "PERMISSION_GRANTED", false, {}, "PERMISSION_AUDIO"},
      {"camera", "PERMISSION_DENIED_FOREVER", false, {"OpenSetting"}, "PERMISSION_CAMERA"},
      {"audio", "PERMISSION_DENIED_FOREVER", false, {"OpenSetting"}, "PERMISSION_CAMERA"},
      {"sms", "PERMISSION_DENIED_FOREVER", false, {"OpenSetting"}, "PERMISSION_CAMERA"},
      {"sms", "PERMISSION_DENIED", false, {}, "PERMISSION_SEND_SMS"},
      {"sms", "PERMISSION_GRANTED", false, {}, "PERMISSION_SEND_SMS"},
      {"camera", "PERMISSION_DENIED", false, {}, "PERMISSION_CAMERA"},
      {"camera", "permission_granted", false, {}, "PERMISSION_CAMERA"},
      {"camera", "", false, {}, "PERMISSION_CAMERA"},
  };
  return cases;
}

std::string RequestCall(const std::string& kind) {
  if (kind == "camera") return "pm:RequestCameraPermission()";
  if (kind == "audio") return "pm:RequestAudioPermission()";
  return "pm:RequestSendSmsPermission()";
}

std::string Describe(const AnswerCase& c) {
  return std::string(c.answer) + " after " + c.request + (c.microphoneGranted ? " (microphone granted)" : "");
}

TEST_F(PermissionsTest, AnswersDeliveredByTheJavaSide) {
  for (const AnswerCase& c : AnswerCases()) {
    SCOPED_TRACE(Describe(c));
    PermissionManager::ResetForTests();
    java::JavaRuntime::Reset();
    nlohmann::json answers = {{"camera", "PERMISSION_DENIED"}, {"audio", "PERMISSION_DENIED"}, {"sms", "PERMISSION_DENIED"}};
    answers[c.request] = c.answer;
    nlohmann::json granted = nlohmann::json::array();
    if (c.microphoneGranted) granted.push_back(AndroidPermissions::Microphone);
    Settings({{"PermissionAnswerTarget", "GameManager"}, {"PermissionAnswer", answers}, {"GrantedPermissions", granted}});
    PermissionManager* manager = AddPermissionManager();
    Run(RequestCall(c.request));
    player.Tick(1);  // the answer
    EXPECT_EQ(CallsOf(classes::PermissionGranter, 1), c.follows);
    EXPECT_EQ(PermissionManager::currentRequest, c.currentRequest);
    player.Tick(1);  // a chained request's own answer (a denial) adds nothing
    EXPECT_EQ(CallsOf(classes::PermissionGranter, 1), c.follows);
    engine::DestroyImmediate(manager);
  }
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "no receiver"), 0u);
}

TEST_F(PermissionsTest, AnswersPassedByAScript) {
  // No answer comes from the Java side here: the script passes the text.
  Settings({{"PermissionAnswer", "PERMISSION_DENIED"}});
  AddPermissionManager();
  for (const AnswerCase& c : AnswerCases()) {
    SCOPED_TRACE(Describe(c));
    if (c.microphoneGranted) {
      AndroidPermissions::Grant(AndroidPermissions::Microphone);
    } else {
      AndroidPermissions::Revoke(AndroidPermissions::Microphone);
    }
    Run(RequestCall(c.request));
    java::JavaCallRecorder::Clear();
    Run("pm:PermissionRequestCallbackInternal('" + std::string(c.answer) + "')");
    EXPECT_EQ(CallsOf(classes::PermissionGranter), c.follows);
    EXPECT_EQ(PermissionManager::currentRequest, c.currentRequest);
  }
  // After a permanent denial the next granted answer is taken as a camera answer.
  AndroidPermissions::Revoke(AndroidPermissions::Microphone);
  Run("pm:RequestSendSmsPermission() pm:PermissionRequestCallbackInternal(PermissionManager.PERMISSION_DENIED_FOREVER)");
  java::JavaCallRecorder::Clear();
  Run("pm:PermissionRequestCallbackInternal(PermissionManager.PERMISSION_GRANTED)");
  EXPECT_EQ(CallsOf(classes::PermissionGranter), Calls{"RequestAudioPermission"});
}

TEST_F(PermissionsTest, TableConstantsCountsAndJavaHandles) {
  AddPermissionManager();
  // The family base gives scripts the instance.
  EXPECT_EQ(Result("rawequal(PermissionManager.GetInstance(), pm) and rawequal(PermissionManager.Instance, pm)"),
            "true");
  EXPECT_EQ(Result("PermissionManager.PERMISSION_GRANTED .. ' ' .. pm.PERMISSION_DENIED .. ' ' .. "
                   "PermissionManager.PERMISSION_DENIED_FOREVER"),
            "PERMISSION_GRANTED PERMISSION_DENIED PERMISSION_DENIED_FOREVER");
  EXPECT_NE(ErrorOf("PermissionManager.PERMISSION_GRANTED = 'x'"), "");
  EXPECT_NE(ErrorOf("pm.PERMISSION_DENIED = 'x'"), "");
  EXPECT_EQ(Result("PermissionManager.PERMISSION_GRANTED"), "PERMISSION_GRANTED");

  // A wrong count is refused before anything is asked of the Java side.
  EXPECT_EQ(ErrorOf("pm:RequestCameraPermission(true)"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("pm:PermissionRequestCallbackInternal()"), "no overload for method takes '1' arguments");
  EXPECT_EQ(ErrorOf("PermissionManager.OpenSetting(nil)"), bridge::texts::kNullReference);
  EXPECT_EQ(java::JavaCallRecorder::Calls().size(), 0u);
  EXPECT_EQ(PermissionManager::currentRequest, "");

  // The Java handles: nil until the first request, then made once, read through the class or any object.
  EXPECT_EQ(Result("tostring(PermissionManager.wembrelPermissionGranter) .. tostring(pm.unityPlayer) .. "
                   "tostring(pm.currentActivity)"),
            "nilnilnil");
  Run("pm:OpenSetting() pm:RequestCameraPermission() granter = PermissionManager.wembrelPermissionGranter");
  EXPECT_EQ(CallsOf(classes::PermissionGranter), (Calls{"OpenSetting", "RequestCameraPermission"}));
  EXPECT_EQ(java::JavaCallRecorder::Count(java::JavaRuntime::PlayerClassName, "currentActivity"), 1u);
  EXPECT_EQ(Result("rawequal(granter, pm.wembrelPermissionGranter)"), "true");
  EXPECT_EQ(Result("rawequal(granter, PermissionManager.GetInstance().wembrelPermissionGranter)"), "true");
  EXPECT_EQ(Result("bridge.typeof(pm.currentActivity) == engine.JavaObject"), "true");
  EXPECT_EQ(Result("bridge.typeof(PermissionManager.unityPlayer) == engine.JavaClass"), "true");
  // A handle of another kind is refused; written nil stores null (made again by the next request).
  EXPECT_NE(ErrorOf("pm.unityPlayer = pm.currentActivity"), "");
  EXPECT_NE(ErrorOf("PermissionManager.wembrelPermissionGranter = 5"), "");
  EXPECT_NE(ErrorOf("PermissionManager.currentActivity = PermissionManager.unityPlayer"), "");
  Run("PermissionManager.currentActivity = nil");
  EXPECT_EQ(PermissionManager::currentActivity, nullptr);
  Run("local other = PermissionManager.unityPlayer pm.wembrelPermissionGranter = nil "
      "pm:RequestAudioPermission() moved = not rawequal(other, PermissionManager.unityPlayer)");
  EXPECT_EQ(Result("moved"), "true");
  EXPECT_NE(PermissionManager::currentActivity, nullptr);
  // A replaced granter of the wrong class: the Java failure reaches the script.
  Run("PermissionManager.wembrelPermissionGranter = PermissionManager.unityPlayer");
  EXPECT_NE(ErrorOf("pm:RequestCameraPermission()"), "");
}

TEST_F(PermissionsTest, JavaFailuresBecomeScriptErrors) {
  AddPermissionManager();
  java::JavaRuntime::SetAvailable(false);
  for (const char* call : {"pm:RequestCameraPermission()", "pm:RequestAudioPermission()",
                           "pm:RequestSendSmsPermission()", "pm:OpenSetting()",
                           "pm:PermissionRequestCallbackInternal('PERMISSION_DENIED_FOREVER')"}) {
    EXPECT_NE(ErrorOf(call), "") << call;
  }
  // Nothing half-made stays behind.
  EXPECT_EQ(PermissionManager::wembrelPermissionGranter, nullptr);
  EXPECT_EQ(Result("pm:HasUserCameraPermission() or pm:HasUserMicrophonePermission() or pm:IsNotificationEnabled()"),
            "false");
  Run("pm:RequestNotification()");
  java::JavaRuntime::SetAvailable(true);
}

class FaceModeTest : public PermissionsTest {
 protected:
  void SetUp() override {
    PermissionsTest::SetUp();
    // Requests are denied unless a case grants more; no answer reaches the manager.
    Settings({{"PermissionAnswer", "PERMISSION_DENIED"}});
    AddPermissionManager();
    face = AddFaceUnityManager();
  }
  static void GrantBoth() {
    AndroidPermissions::Grant(AndroidPermissions::Camera);
    AndroidPermissions::Grant(AndroidPermissions::Microphone);
  }
  FaceUnityManager* face = nullptr;
};

TEST_F(FaceModeTest, BothGrantedStartsInTheFirstStep) {
  GrantBoth();
  Run("face:RequestAuthorization()");
  EXPECT_EQ(Events(), "100021");  // inside the call
  EXPECT_TRUE(CallsOf(classes::PermissionGranter).empty());
  EXPECT_EQ(Result("face:HasMicrophoneAndCam()"), "true");
  player.Tick(3, 1.0);
  EXPECT_EQ(Events(), "100021");
}

TEST_F(FaceModeTest, RequestsWhatIsMissingOnce) {
  Run("face:RequestAuthorization()");
  EXPECT_EQ(CallsOf(classes::PermissionGranter), Calls{"RequestCameraPermission"});
  player.Tick(4, 1.0);
  EXPECT_EQ(CallsOf(classes::PermissionGranter), Calls{"RequestCameraPermission"});  // only in the first step
  AndroidPermissions::Grant(AndroidPermissions::Camera);
  java::JavaCallRecorder::Clear();
  Run("face:RequestAuthorization()");
  EXPECT_EQ(CallsOf(classes::PermissionGranter), Calls{"RequestAudioPermission"});
  EXPECT_EQ(Result("face:HasCamPermission() and not face:HasMicrophonePermission() and not face:HasMicrophoneAndCam()"),
            "true");
  EXPECT_EQ(Events(), "");
}

TEST_F(FaceModeTest, TwoRequestsLeaveOneTask) {
  Run("face:RequestAuthorization() face:RequestAuthorization()");
  player.Tick(3, 0.25);
  GrantBoth();
  player.Tick(8, 0.25);
  EXPECT_EQ(Events(), "100021");
  player.Tick(8, 0.25);
  EXPECT_EQ(Events(), "100021");
}

TEST_F(FaceModeTest, LaterGrantsAreSeenAtTheNextCheck) {
  face->RequestAuthorization();
  player.Tick(5, 0.25);  // a check has failed by now
  GrantBoth();           // as from the settings page
  player.Tick(2, 0.25);
  EXPECT_EQ(Events(), "");  // the wait of one second is not over
  player.Tick(3, 0.25);
  EXPECT_EQ(Events(), "100021");
}

TEST_F(FaceModeTest, StoppedGameTimeHoldsTheWait) {
  face->RequestAuthorization();
  GrantBoth();
  engine::Time::SetTimeScale(0);
  player.Tick(40, 0.25);
  EXPECT_EQ(Events(), "");
  engine::Time::SetTimeScale(1);
  player.Tick(6, 0.25);
  EXPECT_EQ(Events(), "100021");
}

TEST_F(FaceModeTest, DestroyedManagerEndsTheTask) {
  face->RequestAuthorization();
  engine::DestroyImmediate(face);
  GrantBoth();
  player.Tick(12, 0.25);
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

TEST_F(FaceModeTest, JavaFailureEndsTheTaskWithOneError) {
  java::JavaRuntime::SetAvailable(false);
  face->RequestAuthorization();
  java::JavaRuntime::SetAvailable(true);
  GrantBoth();
  player.Tick(12, 0.25);
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(console.Count(engine::LogType::Exception), 1u);
  // A new request works again.
  face->RequestAuthorization();
  EXPECT_EQ(Events(), "100021");
}

TEST_F(FaceModeTest, StartFaceModeAndCountsFromLua) {
  EXPECT_EQ(Result("rawequal(FaceUnityManager.GetInstance(), face)"), "true");
  Run("FaceUnityManager.GetInstance():StartFaceMode()");
  EXPECT_EQ(Events(), "100021");
  EXPECT_EQ(ErrorOf("face:RequestAuthorization(1)"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("FaceUnityManager.HasCamPermission(nil)"), bridge::texts::kNullReference);
  EXPECT_EQ(Result("face == face"), "true");
  EXPECT_EQ(Events(), "100021");
}

}  // namespace
}  // namespace club::test
