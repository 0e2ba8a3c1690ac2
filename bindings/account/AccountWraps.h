#pragma once

#include <memory>
#include <tuple>
#include <type_traits>

#include "platform/bridge/Bridge.h"
#include "platform/bridge/Containers.h"

#include "services/account/AccountCallbacks.h"
#include "services/account/CustomSDK_Passport.h"
#include "services/account/YQGameParams.h"

// The binding tables of the account SDK's facade, its records and the store product record
// (global module).
namespace club::bindings {

struct CustomSDKWrap {
  static void Register(bridge::LuaState& L);
};
struct YQPassportResultWrap {
  static void Register(bridge::LuaState& L);
};
struct YQUserWrap {
  static void Register(bridge::LuaState& L);
};
struct YQSocialUserWrap {
  static void Register(bridge::LuaState& L);
};
struct AccountSdkEnumWrap {
  static void Register(bridge::LuaState& L);
};
struct YQPlayerWrap {
  static void Register(bridge::LuaState& L);
};
struct YQKVObjectWrap {
  static void Register(bridge::LuaState& L);
};
struct YQResultWrap {
  static void Register(bridge::LuaState& L);
};
struct CustomProductWrap {
  static void Register(bridge::LuaState& L);
};
// The account SDK's static faces (static libraries) and its Facebook class.
struct CustomSDK_UtilsWrap {
  static void Register(bridge::LuaState& L);
};
struct CustomSDK_PassportWrap {
  static void Register(bridge::LuaState& L);
};
struct CustomSDK_PushWrap {
  static void Register(bridge::LuaState& L);
};
struct CustomSDK_EventWrap {
  static void Register(bridge::LuaState& L);
};
struct CustomSDK_facebookWrap {
  static void Register(bridge::LuaState& L);
};

// The passport handler a script's callback stands for (empty for no callback).
CustomSDK_Passport::PassportHandler PassportHandlerOf(System::Action_YQPassportHandlerType_YQPassportResult callback);

// Records without a script table of their own: scripts see them as their nearest bound base.
template <class R>
inline constexpr bool kHasScriptTable = true;
template <>
inline constexpr bool kHasScriptTable<YQGameParams> = false;

namespace detail {

template <class T>
struct UnboundRecord : std::false_type {};
template <class R>
struct UnboundRecord<std::shared_ptr<R>> : std::bool_constant<!kHasScriptTable<R>> {
  using Type = R;
};

// The writer of a property holding a record of a type without a table: the value comes as a
// YQKVObject proxy and must be one of that type; nil empties the property.
template <auto M>
int UnboundRecordWriter(lua_State* L, bridge::LuaState& state) {
  using C = typename bridge::detail::PointerToMember<decltype(M)>::Class;
  using R = typename UnboundRecord<typename bridge::detail::PointerToMember<decltype(M)>::Type>::Type;
  return bridge::detail::InstanceAccess<C, true>(L, state, [&](C* self) {
    std::shared_ptr<R> record;
    if (lua_type(L, 2) != LUA_TNIL) {
      bool ok = false;
      bridge::detail::CastObject<YQKVObject>(L, state, 2, nullptr, ok);
      if (ok) record = std::dynamic_pointer_cast<R>(bridge::Stack<std::shared_ptr<YQKVObject>>::Get(L, state, 2));
      if (!record) bridge::ThrowExpected(L, state, 2, bridge::detail::ExpectedName<R>(state));
    }
    self->*M = std::move(record);
    return 0;
  });
}

template <auto M>
void BindProperty(bridge::LuaState& L, std::string_view name) {
  using C = typename bridge::detail::PointerToMember<decltype(M)>::Class;
  using V = typename bridge::detail::PointerToMember<decltype(M)>::Type;
  if constexpr (UnboundRecord<V>::value) {
    // Pushed as the base, so that the proxy gets the nearest bound class (and the one warning).
    L.Variable(name, bridge::Get<[](C& self) -> std::shared_ptr<YQKVObject> { return self.*M; }>,
               bridge::BoundFunction(&bridge::Guarded<&UnboundRecordWriter<M>>, true, nullptr));
  } else {
    L.Variable(name, bridge::Field<M>);
  }
}

}  // namespace detail

// One read-write variable per property of the record's description, in its order.
template <class Record>
void BindProperties(bridge::LuaState& L) {
  std::apply(
      [&L](const auto&... property) {
        (detail::BindProperty<std::remove_cvref_t<decltype(property)>::member>(L, property.name), ...);
      },
      Record::Properties());
}

// The record's dictionary form as scripts see it: a Dictionary_string_object in the record's
// order, nested records as nested dictionaries, 64-bit integers as the bridge's 64-bit values.
std::shared_ptr<bridge::ObjectDictionary> ScriptKeyValues(const YQKVObject& record);

}  // namespace club::bindings
