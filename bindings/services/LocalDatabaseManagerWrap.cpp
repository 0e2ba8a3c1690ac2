#include <cstdint>
#include <string>

#include "bindings/services/StoreWraps.h"
#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/PlayerPrefs.h"

namespace club::bindings {

namespace {

using M = LocalDatabaseManager;

// The getters' second argument is a placeholder for the output value.
void GetString(const std::string& key, std::string& value) { M::GetStringDatabase(key, value); }
void GetInt(const std::string& key, std::int32_t& value) { M::GetIntDatabase(key, value); }
void GetBool(const std::string& key, bool& value) { M::GetBoolDatabase(key, value); }

// Every Lua value but nil and false stores 1.
void SetBool(const std::string& key, const bridge::Variant& value) {
  engine::PlayerPrefs::CheckSizes("LocalDatabaseManager.SetBoolDatabase", key);
  const bool* flag = value.GetIf<bool>();
  M::SetBoolDatabase(key, !value.IsNull() && (flag == nullptr || *flag));
}

}  // namespace

void LocalDatabaseManagerWrap::Register(bridge::LuaState& L) {
  L.BeginClass<M, engine::Component>("LocalDatabaseManager");
  L.Function("SetStringDatabase", bridge::Fixed<[](std::string key, std::string value) {
               engine::PlayerPrefs::CheckSizes("LocalDatabaseManager.SetStringDatabase", key, value);
               M::SetStringDatabase(key, value);
             }>);
  L.Function("GetStringDatabase",
             bridge::Overloads<bridge::Case<[](std::string key) { return M::GetStringDatabase(key); }>,
                               bridge::Case<&GetString>>);
  L.Function("SetIntDatabase", bridge::Fixed<[](std::string key, std::int32_t value) {
               engine::PlayerPrefs::CheckSizes("LocalDatabaseManager.SetIntDatabase", key);
               M::SetIntDatabase(key, value);
             }>);
  L.Function("GetIntDatabase", bridge::Fixed<&GetInt>);
  L.Function("SetBoolDatabase", bridge::Fixed<&SetBool>);
  L.Function("GetBoolDatabase", bridge::Fixed<&GetBool>);
  L.Function("ExistKey", bridge::Fixed<[](std::string key) { return M::ExistKey(key); }>);
  L.Function("DeleteKey", bridge::Fixed<[](std::string key) { M::DeleteKey(key); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
