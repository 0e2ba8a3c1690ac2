#include "assets/objects/ObjectManager.h"
#include "bindings/framework/FrameworkWraps.h"
#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/media/Animation.h"
#include "bindings/framework/Lua2CsBridge.h"
#include "services/IAPManager.h"

namespace club::bindings {

namespace {

using bridge::Fixed;

// A byte string: nil (none), a Lua string, or a bridge byte-array object.
bool ReadBytes(lua_State* L, bridge::LuaState& state, int idx, bridge::Bytes& bytes) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
      return false;
    case LUA_TSTRING:
      bytes = bridge::Stack<bridge::Bytes>::Get(L, state, idx);
      return true;
    default:
      throw bridge::ArgumentError(idx, bridge::texts::Expected("string or byte[]", luaL_typename(L, idx)));
  }
}

int OnCallLuaFuncBody(lua_State* L, bridge::LuaState& state) {
  if (lua_gettop(L) != 2) throw bridge::HostFailure(bridge::texts::NoOverload(lua_gettop(L)));
  bridge::Bytes bytes;
  const bool hasBytes = ReadBytes(L, state, 1, bytes);
  bridge::FunctionHolder function = bridge::Stack<bridge::FunctionHolder>::Get(L, state, 2);
  Lua2CsBridge::OnCallLuaFunc(hasBytes ? &bytes : nullptr, function);
  return 0;
}

// The raw reads' two results, the record's type name and bytes, pushed straight from where the
// record lies (its view is gone once the read returns). The read may hand the record over twice
// (read again after the file changed under it): the second replaces the first. Nothing read gives
// two empty strings, as the out values of the host call would.
class PushedRecord {
 public:
  explicit PushedRecord(lua_State* L) : L_(L), base_(lua_gettop(L)) {}

  void operator()(std::string_view body, std::string_view typeName) const {
    lua_settop(L_, base_);
    lua_pushlstring(L_, typeName.data(), typeName.size());
    lua_pushlstring(L_, body.data(), body.size());
  }

  int Results(bool read) const {
    if (!read) {
      lua_settop(L_, base_);
      lua_pushlstring(L_, "", 0);
      lua_pushlstring(L_, "", 0);
    }
    return 2;
  }

 private:
  lua_State* L_;
  int base_;
};

// A raw read takes its keys alone, or its keys and the two out placeholders.
void CheckCount(lua_State* L, int keys) {
  const int count = lua_gettop(L);
  if (count != keys && count != keys + 2) throw bridge::HostFailure(bridge::texts::NoOverload(count));
}

// A raw read of one key (position 1).
template <class Key, auto Read>
int OneKeyReadBody(lua_State* L, bridge::LuaState& state) {
  CheckCount(L, 1);
  const Key key = bridge::Stack<Key>::Get(L, state, 1);
  PushedRecord pushed(L);
  return pushed.Results(Read(key, pushed));
}

int GetISheetDataBody(lua_State* L, bridge::LuaState& state) {
  CheckCount(L, 2);
  const auto key = bridge::Stack<std::uint32_t>::Get(L, state, 1);
  const bool flag = bridge::Stack<bool>::Get(L, state, 2);
  PushedRecord pushed(L);
  return pushed.Results(Lua2CsBridge::ReadISheetData(key, flag, pushed));
}

// The localised text takes its key alone, or its key and the out placeholder, as the raw reads do.
int GetLocalizationTextBody(lua_State* L, bridge::LuaState& state) {
  const int count = lua_gettop(L);
  if (count != 1 && count != 2) throw bridge::HostFailure(bridge::texts::NoOverload(count));
  const auto key = bridge::Stack<std::string>::Get(L, state, 1);
  std::string text;
  Lua2CsBridge::GetLocalizationText(key, text);
  bridge::Stack<std::string>::Push(L, state, text);
  return 1;
}

}  // namespace

void Lua2CsBridgeWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("Lua2CsBridge");
  L.Function("GetIapManger", Fixed<&Lua2CsBridge::GetIapManger>);
  L.Function("ClubObjectMgr", Fixed<&Lua2CsBridge::ClubObjectMgr>);
  L.Function("GetType", Fixed<&Lua2CsBridge::GetType>);
  L.Function("GetPanelManager", Fixed<&Lua2CsBridge::GetPanelManager>);
  L.Function("GetNetManager", Fixed<&Lua2CsBridge::GetNetManager>);
  L.Function("GetLocalDatabaseMgrManager", Fixed<&Lua2CsBridge::GetLocalDatabaseMgrManager>);
  L.Function("OnCallLuaFunc", &bridge::Guarded<&OnCallLuaFuncBody>);
  L.Function("OnJsonCallFunc", Fixed<&Lua2CsBridge::OnJsonCallFunc>);
  L.Function("SetNoticeGranted", Fixed<&Lua2CsBridge::SetNoticeGranted>);
  L.Function("InitLocalPushMessage", Fixed<&Lua2CsBridge::InitLocalPushMessage>);
  L.Function("CancelAllNotifications", Fixed<&Lua2CsBridge::CancelAllNotifications>);
  L.Function("GetXMLData", &bridge::Guarded<&OneKeyReadBody<std::string, &Lua2CsBridge::ReadXMLData>>);
  L.Function("GetISheetData", &bridge::Guarded<&GetISheetDataBody>);
  L.Function("GetSSheetData", &bridge::Guarded<&OneKeyReadBody<std::string, &Lua2CsBridge::ReadSSheetData>>);
  L.Function("GetLocalizationText", &bridge::Guarded<&GetLocalizationTextBody>);
  L.Function("GetMessageCodeData",
             &bridge::Guarded<&OneKeyReadBody<std::int32_t, &Lua2CsBridge::ReadMessageCodeData>>);
  L.Function("RestSheetDataByBlockName", Fixed<&Lua2CsBridge::RestSheetDataByBlockName>);
  L.Function("ResetAni", Fixed<&Lua2CsBridge::ResetAni>);
  L.Function("Push", Fixed<&Lua2CsBridge::Push>);
  L.Function("GetPlatform", Fixed<&Lua2CsBridge::GetPlatform>);
  L.Function("TraceEvent", Fixed<&Lua2CsBridge::TraceEvent>);
  L.Function("TraceBIEvent", Fixed<&Lua2CsBridge::TraceBIEvent>);
  L.Function("TraceTDEvent", Fixed<&Lua2CsBridge::TraceTDEvent>);
  L.Function("TraceTDUserSetEvent", Fixed<&Lua2CsBridge::TraceTDUserSetEvent>);
  L.Function("AddDeepLinkHandler", Fixed<&Lua2CsBridge::AddDeepLinkHandler>);
  L.Function("EscapeURL", Fixed<&Lua2CsBridge::EscapeURL>);
  L.Function("HasAd", Fixed<&Lua2CsBridge::HasAd>);
  L.Variable("IsDebug", bridge::Get<&Lua2CsBridge::IsDebug>, nullptr);
  L.Variable("ResVersion", bridge::Get<&Lua2CsBridge::ResVersion>, nullptr);
  L.Variable("DeleteAccountUrl", bridge::Get<&Lua2CsBridge::DeleteAccountUrl>, nullptr);
  L.Variable("GameToken", bridge::Get<&Lua2CsBridge::GetGameToken>, bridge::Set<&Lua2CsBridge::SetGameToken>);
  L.Variable("Ticks", bridge::Get<&Lua2CsBridge::GetTicks>, bridge::Set<&Lua2CsBridge::SetTicks>);
  L.Variable("ServerId", bridge::Get<&Lua2CsBridge::ServerId>, nullptr);
  L.Variable("AFConversionData", bridge::Get<&Lua2CsBridge::AFConversionData>, nullptr);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
