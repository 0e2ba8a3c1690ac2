#include "bindings/net/NetWraps.h"
#include "net/NetManagertoLua.h"

namespace club::bindings {

void NetManagertoLuaWrap::Register(bridge::LuaState& L) {
  using M = club::NetManagertoLua;
  using bridge::Defaults;
  using bridge::Fixed;
  using bridge::Overloads;
  L.BeginClass<M, engine::MonoBehaviour>("NetManagertoLua");
  // Sign-in and account.
  L.Function("SetUserName", Fixed<&M::SetUserName>);
  L.Function("SetKelmidLogin", Fixed<&M::SetKelmidLogin>);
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
  // Connection, messages and server time.
  L.Function("SetServerAddrIp", Fixed<&M::SetServerAddrIp>);
  L.Function("DoConnectServer", Overloads<Defaults<&M::DoConnectServer, false>>);
  L.Function("DisconnectServer", Fixed<&M::DisconnectServer>);
  L.Function("SendEmty", Fixed<&M::SendEmty>);
  L.Function("SendFromLua", Overloads<Defaults<&M::SendFromLua, true>>);
  L.Function("Register", Fixed<&M::Register>);
  L.Function("RegisterCsToLua", Fixed<&M::RegisterCsToLua>);
  L.Function("HttpSend", Fixed<&M::HttpSend>);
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
  // Client events.
  L.Function("SendEventByLua", Fixed<&M::SendEventByLua>);
  L.Function("CallBackAddStepSelect", Fixed<&M::CallBackAddStepSelect>);
  L.Function("ShowMatch3Camera", Fixed<&M::ShowMatch3Camera>);
  L.Function("ResetTypewriter", Fixed<&M::ResetTypewriter>);
  L.Function("HideUpdataUI", Fixed<&M::HideUpdataUI>);
  L.Function("SkipTurnTest", Fixed<&M::SkipTurnTest>);
  // Metamethods and properties.
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("Kelmid", bridge::Field<&M::Kelmid>);
  L.Variable("groupId", bridge::Field<&M::groupId>);
  L.Variable("yqPassportResult", bridge::Field<&M::yqPassportResult>);
  L.EndClass();
}

}  // namespace club::bindings
