#include "platform/bridge/Variant.h"

#include "platform/bridge/Int64Value.h"
#include "platform/bridge/LuaState.h"

namespace bridge {

namespace {

struct EnumValue {
  const ClassInfo* cls;
  std::int64_t value;
};

template <class T>
Variant FromValueType(lua_State* L, LuaState& state, int idx) {
  return Variant(Stack<T>::Get(L, state, idx));
}

}  // namespace

bool operator==(const Variant& a, const Variant& b) {
  if (a.storage_.index() != b.storage_.index()) return false;
  return std::visit(
      [&b](const auto& left) -> bool {
        using T = std::decay_t<decltype(left)>;
        const T& right = std::get<T>(b.storage_);
        if constexpr (std::is_same_v<T, Variant::Boxed>) {
          return *left.type == *right.type && left.identity == right.identity;
        } else if constexpr (std::is_same_v<T, engine::Ray> || std::is_same_v<T, engine::Bounds> ||
                             std::is_same_v<T, engine::RaycastHit> || std::is_same_v<T, engine::Touch>) {
          return &left == &right;
        } else if constexpr (std::is_same_v<T, FunctionHolder> || std::is_same_v<T, TableHolder> ||
                             std::is_same_v<T, std::shared_ptr<LuaThread>>) {
          return left && right ? left->GetPointer() == right->GetPointer() : left == right;
        } else {
          return left == right;
        }
      },
      a.storage_);
}

void Variant::Push(lua_State* L, LuaState& state) const {
  std::visit(
      [L, &state](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          lua_pushnil(L);
        } else if constexpr (std::is_same_v<T, Boxed>) {
          value.push(L, state, value.value.get());
        } else {
          Stack<T>::Push(L, state, value);
        }
      },
      storage_);
}

Variant Variant::Read(lua_State* L, LuaState& state, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN:
      return Variant(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER:
      return Variant(static_cast<double>(lua_tonumber(L, idx)));
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, idx, &length);
      return Variant(std::string(text, length));
    }
    case LUA_TTABLE:
      switch (state.GetValueTypes().TagOf(L, idx)) {
        case ValueTag::Vector2:
          return FromValueType<engine::Vector2>(L, state, idx);
        case ValueTag::Vector3:
          return FromValueType<engine::Vector3>(L, state, idx);
        case ValueTag::Vector4:
          return FromValueType<engine::Vector4>(L, state, idx);
        case ValueTag::Quaternion:
          return FromValueType<engine::Quaternion>(L, state, idx);
        case ValueTag::Color:
          return FromValueType<engine::Color>(L, state, idx);
        case ValueTag::Ray:
          return FromValueType<engine::Ray>(L, state, idx);
        case ValueTag::Bounds:
          return FromValueType<engine::Bounds>(L, state, idx);
        case ValueTag::LayerMask:
          return FromValueType<engine::LayerMask>(L, state, idx);
        case ValueTag::RaycastHit:
          return FromValueType<engine::RaycastHit>(L, state, idx);
        case ValueTag::Touch:
          return FromValueType<engine::Touch>(L, state, idx);
        case ValueTag::Rect:
          return FromValueType<engine::Rect>(L, state, idx);
        case ValueTag::None:
          break;
      }
      return Variant(state.MakeTable(L, idx));
    case LUA_TFUNCTION:
      return Variant(state.MakeFunction(L, idx));
    case LUA_TTHREAD:
      return Variant(state.MakeThread(L, idx));
    case LUA_TUSERDATA: {
      if (std::optional<Int64Value> wide = Int64Value::Get(L, idx)) {
        if (wide->IsUnsigned()) return Variant(static_cast<std::uint64_t>(wide->Bits()));
        return Variant(wide->AsSigned());
      }
      if (ObjectSlot* slot = state.SlotAt(L, idx)) {
        Variant result;
        Boxed boxed;
        auto copy = std::make_shared<const ObjectSlot>(*slot);
        boxed.identity = copy->key;
        boxed.value = copy;
        boxed.push = [](lua_State* to, LuaState& owner, const void* p) {
          owner.PushSlot(to, *static_cast<const ObjectSlot*>(p));
        };
        boxed.type = &typeid(ObjectSlot);
        result.storage_ = std::move(boxed);
        return result;
      }
      if (const ClassInfo* cls = state.ClassOfValue(L, idx);
          cls != nullptr && cls->kind == ClassKind::Enumeration) {
        Variant result;
        Boxed boxed;
        auto copy = std::make_shared<const EnumValue>(
            EnumValue{cls, static_cast<const EnumBox*>(lua_touserdata(L, idx))->value});
        boxed.value = copy;
        boxed.identity = lua_touserdata(L, idx);  // enumeration proxies are cached per value
        boxed.push = [](lua_State* to, LuaState& owner, const void* p) {
          const auto* e = static_cast<const EnumValue*>(p);
          owner.PushEnum(to, e->cls, e->value);
        };
        boxed.type = &typeid(EnumValue);
        result.storage_ = std::move(boxed);
        return result;
      }
      return Variant();
    }
    default:
      return Variant();
  }
}

}  // namespace bridge
