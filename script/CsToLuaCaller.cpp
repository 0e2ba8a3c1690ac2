/*
 * Looks up Lua functions by fixed names and calls them with the host's arguments. Most methods go
 * through CallIfPresent, which drops the call when Find returns null; GetGroupId and AutoLogin use
 * Find themselves, as one needs a result and the other logs the absence. DispatchToMessageHandler
 * bypasses Lua lookup and uses the static callback instead.
 */
#include "script/CsToLuaCaller.h"

#include "core/app/AppContainer.h"
#include "core/app/ManagerNames.h"
#include "platform/engine/Console.h"
#include "script/LuaManager.h"

namespace club {

namespace {

// Null stands for no app container, no Lua manager, no running Lua state or a global that is not a
// function. The container is tested before AppContainer() is used.
bridge::FunctionHolder Find(const std::string& name) {
  if (!AppContainerExists()) return nullptr;
  auto* lua = AppContainer().CachedManager<ClubFramework::LuaManager>(ManagerNames::Lua);
  return lua != nullptr ? lua->GetFunction(name) : nullptr;
}

// Absence alone is tolerated here: what Call throws reaches the caller.
template <class... A>
void CallIfPresent(const std::string& name, A&&... args) {
  if (bridge::FunctionHolder function = Find(name)) function->Call(std::forward<A>(args)...);
}

}  // namespace

void CsToLuaCaller::ShowPanel(const std::string& panelName) {
  CallIfPresent("ShowPanel", panelName);
}
void CsToLuaCaller::ShowLoginPanel() {
  CallIfPresent("ShowPanel", std::string("p_loginPanel"));
}
void CsToLuaCaller::ClosePanel(const std::string& panelName) {
  CallIfPresent("ClosePanel", panelName);
}

void CsToLuaCaller::SetLoadUIPanelName(std::int32_t a, const std::string& b, std::int32_t c,
                                       const std::string& d) {
  CallIfPresent("SetLoadUIPanelName", a, b, c, d);
}

void CsToLuaCaller::PushEvent(std::int32_t eventId) {
  CallIfPresent("CsToLuaManager.PushEvent", eventId);
}

void CsToLuaCaller::NotifyPause(bool paused) {
  // The existence test has to stay first, since IsStarted is asked of the container itself.
  if (!AppContainerExists() || !AppContainer().IsStarted()) return;
  CallIfPresent("Game.OnApplicationPause", paused);
}

// The caller cannot tell a missing function from one that returned empty text.
std::string CsToLuaCaller::GetGroupId() {
  bridge::FunctionHolder function = Find("PlayerDataManager.GetGroupId");
  if (!function) return {};
  return function->Call<std::string>();
}

void CsToLuaCaller::ErrorHandle(std::int32_t code) {
  CallIfPresent("ErrorCodeHandle.ErrorHandle", code);
}

void CsToLuaCaller::OnLoginRequest(bool flag, std::int32_t utcOffset, std::int32_t resVersion,
                                   std::int32_t loginType, const std::string& accountKey,
                                   const std::string& androidVersion, const std::string& language,
                                   const std::string& region, const std::string& ip,
                                   const std::string& deviceId) {
  CallIfPresent("PlayerDataManager.OnLoginRequest", flag, utcOffset, resVersion, loginType, accountKey,
                androidVersion, language, region, ip, deviceId);
}

// Negative start values also start the count-down, and `seconds` is ignored when start is 0. A
// float holds every whole number exactly only up to 16777216, so 16777217 arrives as 16777216.
void CsToLuaCaller::CountDown(std::int64_t start, std::int64_t seconds) {
  if (start != 0) {
    CallIfPresent("CountDownManager.StartCountDown", static_cast<float>(start), static_cast<float>(seconds));
  } else {
    CallIfPresent("CountDownManager.StopTimer");
  }
}

void CsToLuaCaller::AccountDeleteNotice(const std::string& text) {
  CallIfPresent("AccountManager.AccountDeleteNotice", text);
}

void CsToLuaCaller::AutoLogin() {
  bridge::FunctionHolder function = Find("LoginManager.AutoLogin");
  if (!function) {
    engine::Console::Log("AutoLogin is null");
    return;
  }
  function->Call();
}

void CsToLuaCaller::ShowTipsText(const std::string& text) {
  CallIfPresent("p_TipsCtrl.MsgText", text);
}

void CsToLuaCaller::DispatchToMessageHandler(const google::protobuf::MessageLite& value,
                                             const std::string& handlerName) {
  // Calling an empty std::function would throw, hence the test.
  if (messageDispatcher) messageDispatcher(value, handlerName);
}

}  // namespace club
