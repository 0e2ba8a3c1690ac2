#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "startup/CoreStartUp.h"
#include "core/crypto/CryptoUtil.h"
#include "core/log/LogManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/java/DesktopJavaClasses.h"
#include "platform/java/JavaCallRecorder.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "core/native/UnityPluginTools.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

using com::Tarvos::plugin::tools::UnityPluginTools;
using java::JavaCallRecorder;
namespace classes = java::classes;

class AndroidBridgesTest : public ::testing::Test {
 protected:
  AndroidBridgesTest() {
    engine::LaunchSettings::SetDataDir(dataDir.Path());
    Settings(nlohmann::json::object());
    LogManager::ResetForTests();
    CoreStartUp::Run();  // the host's log reaches the console
  }
  ~AndroidBridgesTest() override {
    CoreStartUp::Stop();
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
    UnityPluginTools::ResetForTests();
  }
  void Settings(nlohmann::json settings) {
    engine::LaunchSettings::SetSettings(std::move(settings));
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
    UnityPluginTools::ResetForTests();
  }
  // "member(arguments)" of every recorded call of the class.
  static std::vector<std::string> CallsOf(const std::string& className) {
    std::vector<std::string> calls;
    for (const java::JavaCall& call : JavaCallRecorder::Calls()) {
      if (call.className != className) continue;
      std::string text = call.member.empty() ? "<init>" : call.member;
      text += "(";
      for (std::size_t i = 0; i < call.arguments.size(); ++i) text += (i ? ", " : "") + call.arguments[i];
      calls.push_back(text + ")" + (call.failed ? " failed" : ""));
    }
    return calls;
  }

  test_support::TempDir dataDir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(AndroidBridgesTest, TheBridgeMakesItsHelperOnceAndPassesTheCipherKey) {
  AndroidNativeToolsBridge& bridge = AndroidNativeToolsBridge::Instance();
  EXPECT_EQ(&AndroidNativeToolsBridge::Instance(), &bridge);
  EXPECT_EQ(bridge.GetNetState(), 1);
  EXPECT_TRUE(bridge.AppIsExist("com.anything"));
  bridge.CopyAndDecryptFile("", "dest");
  bridge.CopyAndDecryptFile("androidBundle.7z", "");
  bridge.DecryptAndWriteFile("", "");
  bridge.CopyAFile("a", "");
  bridge.CopyTextToClipboard("");
  bridge.CopyTextToClipboard("invite code");
  EXPECT_EQ(engine::Clipboard::GetText(), "invite code");
  EXPECT_FALSE(bridge.FileExist("missing.txt"));
  const std::string key = "byte[" + std::to_string(CryptoUtil::Key().size()) + "]";
  EXPECT_THROW(
      bridge.DecryptAndWriteFile((dataDir.Path() / "none").string(), (dataDir.Path() / "out").string()),
      java::JavaException);
  const std::vector<std::string> expected = {
      "<init>()",
      "Init()",
      "GetNetState()",
      "CopyTextToClipboard(\"invite code\")",
      "FileExist(\"missing.txt\")",
      "DecryptAndWriteFile(\"" + (dataDir.Path() / "none").string() + "\", \"" +
          (dataDir.Path() / "out").string() + "\", " + key + ", byte[16]) failed",
  };
  EXPECT_EQ(CallsOf(classes::NativeTools), expected);
}

TEST_F(AndroidBridgesTest, FailuresOfNetStateAndClipboardAreLoggedNotRaised) {
  java::JavaClassDefinition broken;
  broken.name = classes::NativeTools;
  broken.constructor = [](java::JavaClassDefinition::Arguments) { return std::make_shared<int>(0); };
  broken.methods["Init"] = [](java::JavaInstance&, java::JavaClassDefinition::Arguments) -> java::JavaValue {
    return true;
  };
  java::JavaRuntime::RegisterClass(broken);
  AndroidNativeToolsBridge& bridge = AndroidNativeToolsBridge::Instance();
  EXPECT_EQ(bridge.GetNetState(), -1);
  bridge.CopyTextToClipboard("x");
  EXPECT_EQ(console.Count(engine::LogType::Error), 2u);
  EXPECT_THROW(bridge.FileExist("a"), java::JavaException);
}

TEST_F(AndroidBridgesTest, WithoutAJavaSideTheBridgeStillComesUpAndTriesAgainLater) {
  java::JavaRuntime::SetAvailable(false);
  AndroidNativeToolsBridge& bridge = AndroidNativeToolsBridge::Instance();
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "AndroidNativeToolsBridge: "), 1u);
  EXPECT_EQ(bridge.GetNetState(), -1);
  java::JavaRuntime::SetAvailable(true);
  EXPECT_EQ(bridge.GetNetState(), 1);
}

TEST_F(AndroidBridgesTest, PluginToolsCallWithTheActivity) {
  Settings({{"HasNotch", true},
            {"SafeAreaOffset", 88},
            {"NetState", 2},
            {"DeviceId", "device-42"},
            {"FreeDiskMegabytes", 2048}});
  EXPECT_EQ(UnityPluginTools::getDeviceId(), "device-42");
  // The phone identifier is the engine's device id, not the Java helper's.
  EXPECT_EQ(UnityPluginTools::GetPhoneIdentifier(true), engine::SystemInfo::GetDeviceUniqueIdentifier());
  EXPECT_NE(UnityPluginTools::GetPhoneIdentifier(true), "device-42");
  EXPECT_TRUE(UnityPluginTools::IsNotchScreen());
  EXPECT_EQ(UnityPluginTools::StatusBarHidden(true), UnityPluginTools::StatusBarHidden(false));
  EXPECT_EQ(UnityPluginTools::GetOffsetSafeArea(), 88);
  EXPECT_EQ(UnityPluginTools::GetNetState(), 2);
  EXPECT_EQ(UnityPluginTools::FreeDiskSize(), 2048);
  UnityPluginTools::CopyAssetsFile("", "x");
  UnityPluginTools::CopyToClipboard("hi");
  EXPECT_EQ(engine::Clipboard::GetText(), "hi");
  EXPECT_FALSE(UnityPluginTools::AssetFileExist("nothing.bin"));

  const std::vector<std::string> tools = CallsOf(classes::NativeTools);
  ASSERT_FALSE(tools.empty());
  EXPECT_EQ(tools.front(), "<init>()") << "made with no arguments, not initialised";
  EXPECT_EQ(tools[1].rfind("hasNotchInScreen(", 0), 0u);
  for (std::size_t i = 1; i < tools.size(); ++i) {
    if (tools[i].rfind("getFreeDiskSpace", 0) == 0) {
      EXPECT_EQ(tools[i], "getFreeDiskSpace()");
    } else {
      EXPECT_NE(tools[i].find("(" + std::string("android.app.Activity")), std::string::npos) << tools[i];
    }
  }
  EXPECT_EQ(JavaCallRecorder::Count(classes::VideoCommonTools, "getDeviceId"), 1u);
  EXPECT_EQ(JavaCallRecorder::Count(classes::NativeTools, "Init"), 0u);
}

TEST(UnityPluginToolsTest, Digests) {
  const struct {
    std::string text;
    std::string md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"\xE4\xB8\xAD", "aed1dfbc31703955e64806b799b67645"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnityPluginTools::MD5(c.text), c.md5);
    std::string upperHalf = c.md5.substr(0, 16);
    for (char& ch : upperHalf) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(UnityPluginTools::GetMd5HashFromFilePath(c.text), upperHalf);
  }
}

}  // namespace
}  // namespace club::test
