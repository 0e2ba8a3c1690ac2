// The Android tools, platform-query, share and tracking tables used from Lua as a script author
// would, wrong arguments and a missing Java side included.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/bridge/Conformance.h"
#include "platform/java/DesktopJavaClasses.h"
#include "tests/services/PlatformServicesFixture.h"

namespace club::test {
namespace {

namespace classes = java::classes;
using Names = std::vector<std::string>;
using Rows = std::vector<std::pair<std::string, std::string>>;

class PlatformToolsLuaTest : public PlatformServicesFixture {
 protected:
  void ExpectRows(const Rows& rows) {
    for (const auto& [expression, expected] : rows) EXPECT_EQ(Result(expression), expected) << expression;
  }
  bridge::LuaState& State() { return *lua->GetState(); }
};

TEST_F(PlatformToolsLuaTest, NamesInRegistrationOrder) {
  EXPECT_EQ(bridge::conformance::Names(State(), "com.Tarvos.plugin.tools.UnityPluginTools"),
            (Names{"__gc", "getDeviceId", "CopyToClipboard", "StatusBarHidden", "IsNotchScreen", "TryHideStatusBar",
                   "FreeDiskSize", "MD5", "GetMd5HashFromFilePath", "AssetFileExist", "CopyAssetsFile", "GetNetState",
                   "GetPhoneIdentifier", "GetOffsetSafeArea", "New", "__tostring"}));
  EXPECT_EQ(bridge::conformance::Names(State(), "PlatformManager"),
            (Names{"__gc", "HasAppleLogin", "ResetAudioSession", "New", "__tostring"}));
  EXPECT_EQ(bridge::conformance::Names(State(), "SingletonBase<SystemShareManager>"),
            (Names{"__gc", "GetInstance", "New", "__tostring"}));
  EXPECT_EQ(bridge::conformance::Names(State(), "SystemShareManager"),
            (Names{"__gc", "StartSystemShare", "SendMsg", "New", "__tostring", "AndroidSystemShare"}));
  EXPECT_EQ(bridge::conformance::Names(State(), "AppTrackingTransparencyRequest"),
            (Names{"__gc", "GetAuthorizationTrackingStatus", "RequestAuthorizationTracking", "New", "__tostring"}));
  EXPECT_EQ(bridge::conformance::Names(State(), "PermissionManager"),
            (Names{"__gc", "PermissionRequestCallbackInternal", "RequestNotification", "OpenSetting",
                   "IsNotificationEnabled", "RequestCameraPermission", "RequestAudioPermission",
                   "RequestSendSmsPermission", "HasUserMicrophonePermission", "HasUserCameraPermission", "__eq",
                   "__tostring", "unityPlayer", "currentActivity", "wembrelPermissionGranter", "PERMISSION_GRANTED",
                   "PERMISSION_DENIED", "PERMISSION_DENIED_FOREVER"}));
  EXPECT_EQ(bridge::conformance::Names(State(), "FaceUnityManager"),
            (Names{"__gc", "RequestAuthorization", "StartFaceMode", "HasMicrophoneAndCam", "HasMicrophonePermission",
                   "HasCamPermission", "__eq", "__tostring"}));
  EXPECT_EQ(bridge::conformance::Names(State(), "java.JavaClass"), (Names{"__gc", "__tostring"}));
  EXPECT_EQ(bridge::conformance::Names(State(), "java.JavaObject"), (Names{"__gc", "__tostring"}));
  EXPECT_EQ(bridge::conformance::BaseName(State(), "SystemShareManager"), "SingletonBase<SystemShareManager>");
  EXPECT_EQ(bridge::conformance::BaseName(State(), "PermissionManager"),
            "TessorEngine.Utility.MonoBehaviourSingle<PermissionManager>");
  EXPECT_EQ(bridge::conformance::BaseName(State(), "FaceUnityManager"),
            "TessorEngine.Utility.MonoBehaviourSingle<FaceUnityManager>");
  for (const bridge::MemberRecord& member : bridge::conformance::Members(State(), "PermissionManager")) {
    if (member.name.starts_with("PERMISSION_")) {
      EXPECT_EQ(bridge::conformance::Access(member), "r") << member.name;
    }
    if (member.name == "unityPlayer") {
      EXPECT_EQ(bridge::conformance::Access(member), "rw");
    }
  }
}

TEST_F(PlatformToolsLuaTest, AnswersOfTheHostItself) {
  const std::string path = (dataDir.Path() / "file.bin").string();
  Run("tools = com.Tarvos.plugin.tools.UnityPluginTools path = '" + path + "'");
  const std::string withoutFile = Result("tools.GetMd5HashFromFilePath(path)");
  std::ofstream(path) << "content that is not hashed";
  ExpectRows({
      {"tools.MD5('')", "d41d8cd98f00b204e9800998ecf8427e"},
      {"tools.MD5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
      {"tools.GetMd5HashFromFilePath('')", "D41D8CD98F00B204"},
      {"tools.GetMd5HashFromFilePath('abc')", "900150983CD24FB0"},
      {"tools.GetMd5HashFromFilePath(path)", withoutFile},
      {"tools.GetMd5HashFromFilePath(path) == tools.MD5(path):upper():sub(1, 16)", "true"},
      {"tools.GetPhoneIdentifier() == tools.GetPhoneIdentifier(true)", "true"},
      {"tools.GetPhoneIdentifier() == tools.GetPhoneIdentifier(false)", "true"},
      {"#tools.GetPhoneIdentifier() > 0", "true"},
      {"select('#', tools.TryHideStatusBar(true))", "0"},
      {"PlatformManager.HasAppleLogin()", "false"},
      {"select('#', PlatformManager.ResetAudioSession())", "0"},
      {"AppTrackingTransparencyRequest.GetAuthorizationTrackingStatus()", "false"},
      {"select('#', AppTrackingTransparencyRequest.RequestAuthorizationTracking())", "0"},
      {"rawequal(PlatformManager.New(), PlatformManager.New())", "false"},
      {"tostring(tools.New()) ~= nil and tostring(AppTrackingTransparencyRequest.New()) ~= nil", "true"},
  });
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "RequestAuthorizationTracking"), 1u);
  EXPECT_TRUE(java::JavaCallRecorder::Calls().empty()) << "none of these reaches the Java side";

  const Rows misuse = {
      {"tools.MD5(nil)", "UnityPluginTools.MD5: Value cannot be null. Parameter name: text"},
      {"tools.GetMd5HashFromFilePath(nil)",
       "UnityPluginTools.GetMd5HashFromFilePath: Value cannot be null. Parameter name: text"},
      {"tools.MD5()", "no overload for method takes '0' arguments"},
      {"tools.GetPhoneIdentifier(true, false)",
       "invalid arguments to method: com.Tarvos.plugin.tools.UnityPluginTools.GetPhoneIdentifier"},
      {"tools.New(1)", "invalid arguments to ctor method: com.Tarvos.plugin.tools.UnityPluginTools.New"},
      {"PlatformManager.New(1)", "invalid arguments to ctor method: PlatformManager.New"},
      {"PlatformManager.HasAppleLogin(1)", "no overload for method takes '1' arguments"},
      {"AppTrackingTransparencyRequest.New({})", "invalid arguments to ctor method: AppTrackingTransparencyRequest.New"},
      {"SystemShareManager.New(1)", "invalid arguments to ctor method: SystemShareManager.New"},
      {"SingletonBase_SystemShareManager.New(1)",
       "invalid arguments to ctor method: SingletonBase<SystemShareManager>.New"},
      {"SingletonBase_SystemShareManager.GetInstance(1)", "no overload for method takes '1' arguments"},
  };
  for (const auto& [code, text] : misuse) EXPECT_NE(ErrorOf(code).find(text), std::string::npos) << code << ": " << ErrorOf(code);
}

TEST_F(PlatformToolsLuaTest, NotchAnswerWhateverTheHideFlag) {
  for (bool notch : {false, true}) {
    Settings({{"HasNotch", notch}});
    com::Tarvos::plugin::tools::UnityPluginTools::ResetForTests();
    const std::string expected = notch ? "true" : "false";
    Run("tools = com.Tarvos.plugin.tools.UnityPluginTools");
    ExpectRows({{"tools.IsNotchScreen()", expected},
                {"tools.StatusBarHidden(true)", expected},
                {"tools.StatusBarHidden(false)", expected}});
  }
}

TEST_F(PlatformToolsLuaTest, TheShareSingletonAndItsJavaClass) {
  ExpectRows({
      {"rawequal(SingletonBase_SystemShareManager.GetInstance(), SingletonBase_SystemShareManager.GetInstance())",
       "true"},
      {"rawequal(SystemShareManager.GetInstance(), SingletonBase_SystemShareManager.GetInstance())", "true"},
      {"rawequal(SystemShareManager.New(), SystemShareManager.New())", "false"},
      {"rawequal(SystemShareManager.New(), SystemShareManager.GetInstance())", "false"},
      {"rawequal(SingletonBase_SystemShareManager.New(), SystemShareManager.GetInstance())", "false"},
      {"bridge.typeof(SystemShareManager.New()) == SystemShareManager", "true"},
      {"SystemShareManager.AndroidSystemShare", "nil"},
  });
  Run("share = SystemShareManager.GetInstance() share:StartSystemShare('subject', 'text') "
      "first = SystemShareManager.AndroidSystemShare SystemShareManager.New():SendMsg('5550100', 'hello')");
  ExpectRows({{"bridge.typeof(first) == engine.JavaClass", "true"},
              {"rawequal(first, SystemShareManager.AndroidSystemShare)", "true"},
              {"rawequal(first, share.AndroidSystemShare)", "true"}});
  const java::JavaCall* shared = java::JavaCallRecorder::Last(classes::SystemShare, "StartSystemShare");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->arguments, (std::vector<std::string>{"\"subject\"", "\"text\""}));
  const java::JavaCall* sms = java::JavaCallRecorder::Last(classes::SystemShare, "SendSMS");
  ASSERT_NE(sms, nullptr);
  EXPECT_EQ(sms->arguments, (std::vector<std::string>{"\"5550100\"", "\"hello\""}));
  // Set to nil, the next share makes it again; a value of another kind is refused.
  Run("SystemShareManager.AndroidSystemShare = nil share:SendMsg('a', 'b') "
      "again = not rawequal(first, SystemShareManager.AndroidSystemShare)");
  EXPECT_EQ(Result("again"), "true");
  EXPECT_EQ(ErrorOf("SystemShareManager.AndroidSystemShare = 'com.Tarvos.Vellicor.share.VideoAndroidSystemShare'"),
            "bad argument #2 to 'AndroidSystemShare' (java.JavaClass expected, got string)");
  EXPECT_EQ(ErrorOf("SystemShareManager.AndroidSystemShare = share"),
            "bad argument #2 to 'AndroidSystemShare' (java.JavaClass expected, got SystemShareManager)");
  // Count and self checks come first: nothing reaches the Java side.
  java::JavaCallRecorder::Clear();
  EXPECT_EQ(ErrorOf("share:SendMsg('a')"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("SystemShareManager.StartSystemShare(nil, 'a', 'b')"), bridge::texts::kNullReference);
  EXPECT_TRUE(java::JavaCallRecorder::Calls().empty());
}

TEST_F(PlatformToolsLuaTest, JavaReachingMembersTakeTheActivityFirst) {
  Run("tools = com.Tarvos.plugin.tools.UnityPluginTools");
  const Rows calls = {
      {"tools.getDeviceId()", "getDeviceId"},
      {"tools.CopyToClipboard('hi')", "copyToClipboard"},
      {"tools.StatusBarHidden(true)", "hasNotchInScreen"},
      {"tools.IsNotchScreen()", "hasNotchInScreen"},
      {"tools.AssetFileExist('a.bin')", "checkAssetsFileExist"},
      {"tools.CopyAssetsFile('a.bin', 'b.bin')", "copyAssetsFile"},
      {"tools.GetNetState()", "getNetState"},
      {"tools.GetOffsetSafeArea()", "getOffsetSafeArea"},
  };
  for (const auto& [code, member] : calls) {
    SCOPED_TRACE(code);
    java::JavaCallRecorder::Clear();
    ErrorOf(code);  // a missing packaged file is a Java failure, which is fine here
    const std::vector<java::JavaCall> recorded = java::JavaCallRecorder::Calls();
    ASSERT_FALSE(recorded.empty());
    const java::JavaCall& last = recorded.back();
    EXPECT_EQ(last.member, member);
    ASSERT_FALSE(last.arguments.empty());
    EXPECT_EQ(last.arguments.front().rfind("Object(" + std::string(java::JavaRuntime::ActivityClassName), 0), 0u)
        << last.arguments.front();
  }
  java::JavaCallRecorder::Clear();
  Run("size = tools.FreeDiskSize()");
  EXPECT_EQ(Result("type(size)"), "userdata");
  ASSERT_NE(java::JavaCallRecorder::Last(classes::NativeTools, "getFreeDiskSpace"), nullptr);
  EXPECT_TRUE(java::JavaCallRecorder::Last(classes::NativeTools, "getFreeDiskSpace")->arguments.empty());
  // A Java failure is named by the member, not by the Java exception's class alone.
  EXPECT_EQ(ErrorOf("tools.CopyAssetsFile('a.bin', 'b.bin')"),
            "UnityPluginTools.CopyAssetsFile: cannot copy 'a.bin' to 'b.bin': java.io.FileNotFoundException: "
            "copyAssetsFile: no packaged files (setting PackagedFilesDir)");
  // The text crosses to Lua as a C string: a zero byte in a name shows escaped, not as the end of
  // the text, in the host's part and in the Java side's.
  EXPECT_EQ(ErrorOf("tools.CopyAssetsFile('a\\0b', 'c\\0d')"),
            "UnityPluginTools.CopyAssetsFile: cannot copy 'a\\0b' to 'c\\0d': java.io.FileNotFoundException: "
            "copyAssetsFile: no packaged files (setting PackagedFilesDir)");
  Settings({{"PackagedFilesDir", "/nonexistent-packaged"}});
  EXPECT_EQ(
      ErrorOf("tools.CopyAssetsFile('a\\0b', 'c')"),
      "UnityPluginTools.CopyAssetsFile: cannot copy 'a\\0b' to 'c': java.io.FileNotFoundException: a\\0b is "
      "not a packaged file name");
  Settings(nlohmann::json::object());
  // Empty paths copy nothing.
  java::JavaCallRecorder::Clear();
  Run("tools.CopyAssetsFile('', 'b.bin') tools.CopyAssetsFile('a.bin', nil)");
  EXPECT_EQ(java::JavaCallRecorder::Count(classes::NativeTools, "copyAssetsFile"), 0u);
}

TEST_F(PlatformToolsLuaTest, WithoutAJavaSideEachJavaMemberRaises) {
  java::JavaRuntime::SetAvailable(false);
  Run("tools = com.Tarvos.plugin.tools.UnityPluginTools share = SystemShareManager.GetInstance()");
  const std::string tools = "no Java side: cannot reach com.Tarvos.Vellicor.tools.AndroidNativeTools";
  const std::string share = "no Java side: cannot reach com.Tarvos.Vellicor.share.VideoAndroidSystemShare";
  const std::pair<const char*, std::string> calls[] = {
      {"tools.getDeviceId()", tools},
      {"tools.CopyToClipboard('x')", tools},
      {"tools.StatusBarHidden(false)", tools},
      {"tools.IsNotchScreen()", tools},
      {"tools.FreeDiskSize()", tools},
      {"tools.AssetFileExist('a')", tools},
      {"tools.CopyAssetsFile('a', 'b')", "UnityPluginTools.CopyAssetsFile: cannot copy 'a' to 'b': " + tools},
      {"tools.GetNetState()", tools},
      {"tools.GetOffsetSafeArea()", tools},
      {"share:StartSystemShare('a', 'b')", share},
      {"share:SendMsg('a', 'b')", share},
  };
  for (const auto& [code, error] : calls) EXPECT_EQ(ErrorOf(code), error) << code;
  EXPECT_EQ(Result("SystemShareManager.AndroidSystemShare"), "nil");
  // The host's own answers still work.
  EXPECT_EQ(Result("tools.MD5('abc')"), "900150983cd24fb0d6963f7d28e17f72");
  java::JavaRuntime::SetAvailable(true);
}

}  // namespace
}  // namespace club::test
