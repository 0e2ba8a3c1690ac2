#pragma once

#include <string>
#include <vector>

#include "platform/java/AndroidPermissions.h"
#include "platform/java/JavaCallRecorder.h"
#include "platform/java/JavaRuntime.h"
#include "services/FaceUnityManager.h"
#include "services/OrvaneAppLinkObject.h"
#include "services/PermissionManager.h"
#include "services/SystemShareManager.h"
#include "core/native/UnityPluginTools.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {

// A started Lua manager with the real bindings, whose Main.lua records the script events the host
// raises ("events"), and fresh class-wide state of the permission, face-mode, share and link
// classes and of the Java side.
class PlatformServicesFixture : public ScriptFixture {
 protected:
  PlatformServicesFixture() { ResetState(); }
  ~PlatformServicesFixture() override { ResetState(); }

  void SetUp() override {
    ScriptFixture::SetUp();
    WriteScript("Main.lua", R"(
      events = {}
      CsToLuaManager = {PushEvent = function(id) events[#events + 1] = tostring(id) end}
      function Main() end
    )");
    Start();
  }

  // The settings of this run (the Java side reads them when called); grants made so far are
  // forgotten.
  void Settings(const nlohmann::json& settings) {
    engine::LaunchSettings::SetSettings(settings);
    java::AndroidPermissions::Reset();
  }
  std::string Events() { return Result("table.concat(events, ' ')"); }
  // The members called on a Java class, in order, from the `from`-th call on.
  static std::vector<std::string> CallsOf(const std::string& className, std::size_t from = 0) {
    std::vector<std::string> calls;
    for (const java::JavaCall& call : java::JavaCallRecorder::Calls()) {
      if (call.className == className) calls.push_back(call.member.empty() ? "<init>" : call.member);
    }
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())));
    return calls;
  }

 private:
  static void ResetState() {
    PermissionManager::ResetForTests();
    FaceUnityManager::ResetForTests();
    OrvaneAppLinkObject::ResetForTests();
    SystemShareManager::AndroidSystemShare.reset();
    com::Tarvos::plugin::tools::UnityPluginTools::ResetForTests();
    java::JavaRuntime::Reset();
  }
};

}  // namespace club::test
