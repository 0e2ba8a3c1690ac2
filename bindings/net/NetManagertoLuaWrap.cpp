/*
 * Exposes club::NetManagertoLua to Lua scripts. Register opens one class table, adds functions and
 * properties to it and closes it again. Functions with a settled argument list are bound straight
 * from member pointers, while those with an optional last argument go through Overloads.
 * GetStringFormat accepts a varying number of values, so its hand-written body reads the Lua stack
 * itself and converts the values through FormatValue. No state is kept here between calls.
 */
#include "bindings/net/NetWraps.h"
#include "bindings/net/NetManagertoLua.h"

namespace club::bindings {

namespace {

// A script value as the composite formatter takes it: numbers stay numbers for "{0:N2}".
club::CompositeFormat::Value FormatValue(lua_State* L, int idx) {
  // Switching on lua_type rather than asking lua_isnumber keeps a numeric string as text: the
  // string "12" reports LUA_TSTRING although Lua could convert it to a number.
  switch (lua_type(L, idx)) {
    case LUA_TNUMBER: return lua_tonumber(L, idx);
    case LUA_TBOOLEAN: return lua_toboolean(L, idx) != 0;
    // The length comes from Lua and not from a terminator, so a string with embedded zero bytes is
    // copied whole.
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, idx, &length);
      return std::string(text, length);
    }
    // nil becomes an empty value that still fills its place, so the values after it keep their
    // numbers. LUA_TNONE means an index past the top of the stack.
    case LUA_TNIL:
    case LUA_TNONE: return std::monostate{};
    // Tables, functions, userdata and threads are not turned into text by content; their type name
    // stands in, so a table argument gives "table".
    default: return std::string(lua_typename(L, lua_type(L, idx)));
  }
}

// (self, format, values...): the values from the third argument on.
int GetStringFormatBody(lua_State* L, bridge::LuaState& state) {
  // The count includes self at index 1, which is counted but not read. With the format "{0}-{1}"
  // and the values 5 and nil it is 4, and the loop below collects two values: the number 5 and an
  // empty one.
  const int given = lua_gettop(L);
  // This check has to come before index 2 is fetched, because a call with self alone has no format
  // there.
  if (given < 2) throw bridge::MisuseError();
  const std::string format = bridge::Stack<std::string>::Get(L, state, 2);
  std::vector<club::CompositeFormat::Value> values;
  for (int i = 3; i <= given; ++i) values.push_back(FormatValue(L, i));
  // A call with a format alone passes a null pointer, not an empty list, so GetStringFormat can
  // tell that no values were given. The pointer refers to a local vector and must not be kept
  // after the call.
  const std::string text = club::NetManagertoLua::GetStringFormat(format, given > 2 ? &values : nullptr);
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

}  // namespace

void NetManagertoLuaWrap::Register(bridge::LuaState& L) {
  using M = club::NetManagertoLua;
  using bridge::Defaults;
  using bridge::Fixed;
  using bridge::Overloads;
  L.BeginClass<M, engine::MonoBehaviour>("NetManagertoLua");
  // Sign-in and account.
  L.Function("SetUserName", Fixed<&M::SetUserName>);
  L.Function("SetKelmidLogin", Fixed<&M::SetKelmidLogin>);
  // Defaults supplies the last argument when the script leaves it out, here as null; the SDK
  // sign-in calls and SDKPay below do the same.
  L.Function("KelmidLogin", Overloads<Defaults<&M::KelmidLogin, nullptr>>);
  L.Function("TestLogin", Overloads<Defaults<&M::TestLogin, nullptr>>);
  L.Function("ConnectInternetTestServer", Fixed<&M::ConnectInternetTestServer>);
  L.Function("OnLoginSucceed", Fixed<&M::OnLoginSucceed>);
  L.Function("LuaLogout", Fixed<&M::LuaLogout>);
  L.Function("GetUID", Fixed<&M::GetUID>);
  L.Function("GetSDKLoginStatus", Fixed<&M::GetSDKLoginStatus>);
  L.Function("SDKLoginAuto", Overloads<Defaults<&M::SDKLoginAuto, nullptr>>);
  L.Function("SDKLoginGuest", Overloads<Defaults<&M::SDKLoginGuest, nullptr>>);
  L.Function("SDKLoginFacebook", Overloads<Defaults<&M::SDKLoginFacebook, nullptr>>);
  L.Function("SDKLoginApple", Overloads<Defaults<&M::SDKLoginApple, nullptr>>);
  L.Function("BindAccount", Fixed<&M::BindAccount>);
  L.Function("NeedBindPanel", Fixed<&M::NeedBindPanel>);
  L.Function("SDKLogout", Fixed<&M::SDKLogout>);
  L.Function("SDKSwitchAccount", Fixed<&M::SDKSwitchAccount>);
  L.Function("SDKPay", Overloads<Defaults<&M::SDKPay, nullptr>>);
  L.Function("FirebaseToken", Fixed<&M::FirebaseToken>);
  // A member pointer carries no C++ default arguments, so the form that takes a step alone needs a
  // lambda calling the member by name. The second case binds the full parameter list.
  L.Function("SetLoginProcessBI",
             Overloads<bridge::Case<[](M* m, const std::string& step) { return m->SetLoginProcessBI(step); }>,
                       bridge::Case<&M::SetLoginProcessBI>>);
  // Connection, messages and server time.
  L.Function("SetServerAddrIp", Fixed<&M::SetServerAddrIp>);
  L.Function("DoConnectServer", Overloads<Defaults<&M::DoConnectServer, false>>);
  L.Function("DisconnectServer", Fixed<&M::DisconnectServer>);
  L.Function("SendEmty", Fixed<&M::SendEmty>);
  L.Function("SendFromLua", Overloads<Defaults<&M::SendFromLua, true>>);
  L.Function("Register", Fixed<&M::Register>);
  L.Function("RegisterCsToLua", Fixed<&M::RegisterCsToLua>);
  L.Function("HttpSend", Fixed<&M::HttpSend>);
  L.Function("RegisteHttp", Fixed<&M::RegisteHttp>);
  L.Function("AddWaitResponseFunc", Fixed<&M::AddWaitResponseFunc>);
  L.Function("DoWaitResponseFuncs", Fixed<&M::DoWaitResponseFuncs>);
  L.Function("GetLastSelectIpPort", Fixed<&M::GetLastSelectIpPort>);
  L.Function("UpdateDefultTimeout", Fixed<&M::UpdateDefultTimeout>);
  L.Function("SetTimeDiff", Fixed<&M::SetTimeDiff>);
  L.Function("GetServerZone", Fixed<&M::GetServerZone>);
  L.Function("TimeSync", Fixed<&M::TimeSync>);
  L.Function("GetRealTimeFromServerTime", Fixed<&M::GetRealTimeFromServerTime>);
  L.Function("GetRealtimeSinceStartup", Fixed<&M::GetRealtimeSinceStartup>);
  L.Function("GetCurServerTime", Fixed<&M::GetCurServerTime>);
  // Scenes, scene objects and screens.
  L.Function("LoadLevel", Fixed<&M::LoadLevel>);
  L.Function("LauncherGameScene", Fixed<&M::LauncherGameScene>);
  L.Function("MatchReset", Fixed<&M::MatchReset>);
  L.Function("GetCurrenScene", Fixed<&M::GetCurrenScene>);
  L.Function("AddGameObject", Fixed<&M::AddGameObject>);
  L.Function("AddGameObjectByName", Fixed<&M::AddGameObjectByName>);
  L.Function("GetGameObjectById", Fixed<&M::GetGameObjectById>);
  L.Function("ClearAllGameObject", Fixed<&M::ClearAllGameObject>);
  L.Function("SetPortrait", Fixed<&M::SetPortrait>);
  L.Function("GetPortrait", Fixed<&M::GetPortrait>);
  L.Function("Modify_Face", Fixed<&M::Modify_Face>);
  L.Function("ShowWebView", Fixed<&M::ShowWebView>);
  L.Function("SetTimeScale", Fixed<&M::SetTimeScale>);
  L.Function("ChangeTimeScale", Fixed<&M::ChangeTimeScale>);
  L.Function("ChangeTargetFrameRate", Fixed<&M::ChangeTargetFrameRate>);
  // Client events.
  L.Function("SendEventByLua", Fixed<&M::SendEventByLua>);
  L.Function("CallBackAddStepSelect", Fixed<&M::CallBackAddStepSelect>);
  L.Function("ShowMatch3Camera", Fixed<&M::ShowMatch3Camera>);
  L.Function("ResetTypewriter", Fixed<&M::ResetTypewriter>);
  L.Function("HideUpdataUI", Fixed<&M::HideUpdataUI>);
  L.Function("SkipTurnTest", Fixed<&M::SkipTurnTest>);
  L.Function("SetCurrentLanguage", Fixed<&M::SetCurrentLanguage>);
  L.Function("ChangeSFXVolume", Fixed<&M::ChangeSFXVolume>);
  L.Function("GetMusicVolume", Fixed<&M::GetMusicVolume>);
  L.Function("GetSFXVolume", Fixed<&M::GetSFXVolume>);
  L.Function("ToggleLog", Fixed<&M::ToggleLog>);
  L.Function("GetLogSetting", Fixed<&M::GetLogSetting>);
  L.Function("GetDebugConfig", Fixed<&M::GetDebugConfig>);
  L.Function("CheatDragonMin", Fixed<&M::CheatDragonMin>);
  L.Function("RegisterWidgetActiveNotice", Fixed<&M::RegisterWidgetActiveNotice>);
  L.Function("UnregisterWidgetActiveNotice", Fixed<&M::UnregisterWidgetActiveNotice>);
  L.Function("RegisterImageGrayNotice", Fixed<&M::RegisterImageGrayNotice>);
  L.Function("UnregisterImageGrayNotice", Fixed<&M::UnregisterImageGrayNotice>);
  // Bound as a raw Lua function because the number of values varies from call to call; Guarded
  // wraps the body, which can throw MisuseError.
  L.Function("GetStringFormat", &bridge::Guarded<&GetStringFormatBody>);
  L.Function("ParseUrlScheme", Fixed<&M::ParseUrlScheme>);
  L.Function("RestartApp", Fixed<&M::RestartApp>);
  // BI events.
  L.Function("BILogGuid", Fixed<&M::BILogGuid>);
  L.Function("BILogPlot", Fixed<&M::BILogPlot>);
  L.Function("BILogMapTaskClick", Fixed<&M::BILogMapTaskClick>);
  L.Function("BILogNaming", Fixed<&M::BILogNaming>);
  L.Function("BIPushMessage", Fixed<&M::BIPushMessage>);
  // Metamethods and properties.
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("Kelmid", bridge::LiveField<&M::Kelmid>);
  L.Variable("groupId", bridge::LiveField<&M::groupId>);
  L.Variable("yqPassportResult", bridge::LiveField<&M::yqPassportResult>);
  L.EndClass();
}

}  // namespace club::bindings
