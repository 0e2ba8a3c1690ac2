#pragma once

#include <any>
#include <memory>

#include "core/events/ClientEvent.h"
#include "core/events/ClientEventManager.h"
#include "platform/bridge/Bridge.h"

// The binding tables of the client events (module "TessorEngine.ClientEvents"): scripts listen to
// and raise numbered events of the application's event hub.
namespace club::bindings {

// "TessorEngine.ClientEvents.ClientEvent", the event a listener receives.
struct TessorEngine_ClientEvents_ClientEventWrap {
  static void Register(bridge::LuaState& L);
};
// "TessorEngine.ClientEvents.ClientEventHelper": RegisterEvent, UnRegisterEvent, PushEvent.
struct TessorEngine_ClientEvents_ClientEventHelperWrap {
  static void Register(bridge::LuaState& L);
};
// The sub-table "ClientEventManager" of the module with the listener type's constructor.
struct TessorEngine_ClientEvents_ClientEventManagerWrap {
  static void RegisterDelegates(bridge::LuaState& L);
};

// A listener as scripts build it, "TessorEngine.ClientEvents.ClientEventManager.EventDelegate":
// a Lua function (with or without a self table) that receives the event.
struct ScriptEventDelegate : bridge::Callback<void(std::shared_ptr<TessorEngine::ClientEvents::ClientEvent>)> {
  using Callback::Callback;
};

// The hub's listener for a script's: bound to the script function's one wrapper (and its self
// variant) as target and method, so that the same function registered again, or removed, meets an
// equal listener. Empty for an empty callback.
TessorEngine::ClientEvents::ClientEventManager::EventDelegate ToHubListener(const ScriptEventDelegate& listener);

// An event argument as scripts receive it: the kinds the host raises by the variant push,
// anything else as a plain host object that goes back to the host unchanged.
bridge::Variant ArgumentToScript(const std::any& value);
// A script value as an event argument: numbers as double, strings, booleans, table and function
// holders, an engine object's pointer, nil as an empty element.
std::any ArgumentFromScript(lua_State* L, bridge::LuaState& state, int index);
// The same for a value already read from Lua (an element a script wrote into a host array).
std::any ArgumentFromVariant(const bridge::Variant& value);

}  // namespace club::bindings
