#include "bindings/events/ClientEventWraps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/events/ClientEventHelper.h"
#include "core/app/TypeNames.h"
#include "platform/bridge/ObjectTable.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace club::bindings {

namespace {

using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventHelper;
using TessorEngine::ClientEvents::ClientEventManager;

// An event argument of a kind scripts have no form for (a protocol record, say): scripts hold it
// as a plain object and may hand it back to the host, which gets the value unchanged.
struct HostValue {
  std::any value;
  std::string ToString() const { return FullTypeName(value.type()); }
};

template <class... T>
std::optional<bridge::Variant> AsAnyOf(const std::any& value) {
  std::optional<bridge::Variant> result;
  ((result ? void() : [&] {
     if (const T* held = std::any_cast<T>(&value)) result.emplace(*held);
   }()),
   ...);
  return result;
}

// The event the listener receives, keeping the hub that owns it alive while scripts hold it: a
// script may keep the event after its listener returned (it reads the reset state then).
std::shared_ptr<ClientEvent> Shared(ClientEvent& event) {
  if (!ClientEventManager::IsReleased() && ClientEventManager::HasInstance()) {
    if (std::shared_ptr<engine::Object> hub = ClientEventManager::Instance()->weak_from_this().lock()) {
      return std::shared_ptr<ClientEvent>(hub, &event);
    }
  }
  return std::shared_ptr<ClientEvent>(std::shared_ptr<void>(), &event);
}

int PushEventBody(lua_State* L, bridge::LuaState& state) {
  const std::int32_t id = bridge::Stack<std::int32_t>::Get(L, state, 1);
  std::optional<ClientEvent::Args> args;
  const int top = lua_gettop(L);
  if (top > 1) {
    args.emplace();
    args->reserve(static_cast<std::size_t>(top - 1));
    for (int index = 2; index <= top; ++index) args->push_back(ArgumentFromScript(L, state, index));
  }
  ClientEventHelper::PushEvent(id, std::move(args));
  return 0;
}

// The event's own parameter array for scripts: made on the first call of a delivery, the same
// object on every later one. A script's write goes on to the event, so that GetParameter and the
// listeners after it read what the script wrote; once the delivery is over (the record reset or
// reused, or the hub gone) the array is the script's alone.
std::shared_ptr<bridge::ObjectArray> Params(const std::shared_ptr<ClientEvent>& event) {
  if (const std::shared_ptr<void>& held = event->GetScriptParams()) {
    return std::static_pointer_cast<bridge::ObjectArray>(held);
  }
  const std::optional<ClientEvent::Args>& args = event->GetParams();
  if (!args) return nullptr;
  auto array = std::make_shared<bridge::ObjectArray>();
  array->items.reserve(args->size());
  for (const std::any& value : *args) array->items.push_back(ArgumentToScript(value));
  array->onWrite = [delivery = std::weak_ptr<ClientEvent>(event), self = array.get()](std::size_t index) {
    const std::shared_ptr<ClientEvent> owner = delivery.lock();
    if (owner == nullptr || owner->GetScriptParams().get() != self) return;
    owner->SetParameter(static_cast<std::int32_t>(index), ArgumentFromVariant(self->items[index]));
  };
  event->SetScriptParams(array);
  return array;
}

}  // namespace

ClientEventManager::EventDelegate ToHubListener(const ScriptEventDelegate& listener) {
  if (!listener) return {};
  return ClientEventManager::EventDelegate(listener.GetIdentity(), static_cast<std::uintptr_t>(listener.GetVariant()),
                                           [listener](ClientEvent& event) { listener(Shared(event)); });
}

bridge::Variant ArgumentToScript(const std::any& value) {
  if (!value.has_value()) return {};
  if (auto known = AsAnyOf<bool, double, float, std::int32_t, std::uint32_t, std::int16_t, std::uint16_t,
                           std::int8_t, std::uint8_t, std::int64_t, std::uint64_t, long long, unsigned long long,
                           std::string, std::string_view, const char*, bridge::Bytes, bridge::FunctionHolder,
                           bridge::TableHolder, bridge::Variant, engine::Vector2, engine::Vector3, engine::Vector4,
                           engine::Quaternion, engine::Color, engine::Object*, engine::GameObject*,
                           engine::Component*>(value)) {
    return *std::move(known);
  }
  return bridge::Variant(std::make_shared<HostValue>(HostValue{value}));
}

std::any ArgumentFromScript(lua_State* L, bridge::LuaState& state, int index) {
  return ArgumentFromVariant(bridge::Variant::Read(L, state, index));
}

std::any ArgumentFromVariant(const bridge::Variant& read) {
  return std::visit(
      [&read](const auto& held) -> std::any {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, bridge::Variant::Boxed>) {
          if (*held.type == typeid(bridge::ObjectSlot)) {
            const auto& slot = *static_cast<const bridge::ObjectSlot*>(held.value.get());
            if (slot.hostType != nullptr && *slot.hostType == typeid(HostValue))
              return static_cast<const HostValue*>(slot.hostPtr)->value;
            if (slot.engineObject != nullptr) return slot.engineObject;
          }
          // Other host objects and enumeration values go back to scripts as they came.
          return read;
        } else {
          return held;
        }
      },
      read.GetStorage());
}

void TessorEngine_ClientEvents_ClientEventWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  L.BeginClass<ClientEvent>("ClientEvent", "TessorEngine.ClientEvents.ClientEvent");
  L.Function("GetParameter", Fixed<[](ClientEvent* event, std::int32_t index) {
               return ArgumentToScript(event->GetParameter(index));
             }>);
  L.Function("GetParams", Fixed<&Params>);
  L.Function("GetLength", Fixed<&ClientEvent::GetLength>);
  L.Function("New", bridge::New<ClientEvent>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("eventId", bridge::Get<&ClientEvent::eventId>, nullptr);
  L.EndClass();
}

void TessorEngine_ClientEvents_ClientEventHelperWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  L.BeginClass<ClientEventHelper>("ClientEventHelper", "TessorEngine.ClientEvents.ClientEventHelper");
  L.Function("RegisterEvent", Fixed<[](std::int32_t id, const ScriptEventDelegate& listener) {
               ClientEventHelper::RegisterEvent(id, ToHubListener(listener));
             }>);
  L.Function("UnRegisterEvent", Fixed<[](std::int32_t id, const ScriptEventDelegate& listener) {
               ClientEventHelper::UnRegisterEvent(id, ToHubListener(listener));
             }>);
  L.Function("PushEvent", &bridge::Guarded<&PushEventBody>);
  L.Function("New", bridge::New<ClientEventHelper>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void TessorEngine_ClientEvents_ClientEventManagerWrap::RegisterDelegates(bridge::LuaState& L) {
  L.RegisterDelegate<ScriptEventDelegate>("TessorEngine.ClientEvents.ClientEventManager.EventDelegate");
  L.BeginStaticLibrary("ClientEventManager");
  L.Function("EventDelegate", bridge::DelegateConstructor<ScriptEventDelegate>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
