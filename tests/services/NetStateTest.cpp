// The network state from the Android side, the network type names and the clipboard.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/app/ClipboardUtil.h"
#include "core/app/DeviceNetInfo.h"
#include "services/NetStateWatcher.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

class NetStateTest : public CoreFixture {
 protected:
  ~NetStateTest() override { UseJava(nlohmann::json::object()); }
  static void UseJava(nlohmann::json settings) {
    engine::LaunchSettings::SetSettings(std::move(settings));
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
  }
};

TEST_F(NetStateTest, TheJavaAnswerMapsToReachability) {
  struct Case {
    int javaState;
    int reachability;
  };
  for (const Case c : {Case{1, 2}, Case{2, 1}, Case{0, 0}, Case{7, 0}}) {
    UseJava({{"NetState", c.javaState}});
    EXPECT_EQ(NetStateWatcher::ReadNetState(), c.reachability) << c.javaState;
    EXPECT_EQ(NetStateWatcher().State(), c.reachability);
  }
  UseJava({{"NetState", 1}});
  java::JavaRuntime::SetAvailable(false);
  EXPECT_EQ(NetStateWatcher::ReadNetState(), 0);
  java::JavaRuntime::SetAvailable(true);
}

void OnChange(std::int32_t, std::int32_t) {}
void OnOtherChange(std::int32_t, std::int32_t) {}

TEST_F(NetStateTest, ListenersComeAndGoFromAnyThread) {
  NetStateWatcher watcher;
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&watcher] {
      for (int i = 0; i < 200; ++i) {
        watcher.AddStateChanged(&OnChange);
        watcher.RemoveStateChanged(&OnChange);
      }
    });
  }
  threads.clear();
  EXPECT_EQ(watcher.StateChangedCount(), 0u);
  watcher.AddStateChanged(&OnChange);
  watcher.AddStateChanged(&OnOtherChange);
  watcher.RemoveStateChanged(&OnChange);
  EXPECT_EQ(watcher.StateChangedCount(), 1u);
}

TEST_F(NetStateTest, TypeNamesAndTheEngineReachability) {
  using R = engine::NetworkReachability;
  struct Case {
    R reachability;
    const char* name;
  };
  for (const Case c : {Case{R::NotReachable, "None"}, Case{R::ReachableViaCarrierDataNetwork, "23G"},
                       Case{R::ReachableViaLocalAreaNetwork, "WIFI"}}) {
    engine::Application::SetInternetReachability(c.reachability);
    EXPECT_EQ(DeviceNetInfo::Instance().GetNetTypeName(), c.name);
    EXPECT_EQ(DeviceNetInfo::Instance().GetReachability(), static_cast<int>(c.reachability));
    EXPECT_EQ(NetworkCheck::Reachability(), static_cast<int>(c.reachability));
    EXPECT_EQ(NetworkCheck::IsOffline(), c.reachability == R::NotReachable);
  }
  EXPECT_EQ(DeviceNetInfo::NetTypeNameOf(-1), "None");
}

TEST_F(NetStateTest, ClipboardReadsWhatWasWritten) {
  ClipboardUtil::SetText("room 4821 \xE2\x9C\x93");
  EXPECT_EQ(ClipboardUtil::GetText(), "room 4821 \xE2\x9C\x93");
  AndroidNativeToolsBridge::Instance().CopyTextToClipboard("from java");
  EXPECT_EQ(ClipboardUtil::GetText(), "from java");
  ClipboardUtil::SetText("");
  EXPECT_EQ(ClipboardUtil::GetText(), "");
}

}  // namespace
}  // namespace club::test
