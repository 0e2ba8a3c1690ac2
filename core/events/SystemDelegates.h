#pragma once

#include <cstdint>
#include <string>

#include "platform/bridge/Action.h"
#include "platform/bridge/Callback.h"
#include "platform/engine/GameObject.h"

// The host's general callback types, named by their shape (what the callback returns, then its
// argument types), so that scripts can make one from a function: System.Action_int(f). The plain
// System::Action lives in the bridge (platform/bridge/Action.h), shared with the host packages.
namespace System {

#define CLUB_DELEGATE(Name, Signature)        \
  struct Name : bridge::Callback<Signature> { \
    using Callback::Callback;                 \
  }

CLUB_DELEGATE(Action_int, void(std::int32_t));
CLUB_DELEGATE(Action_float, void(float));
CLUB_DELEGATE(Action_bool, void(bool));
CLUB_DELEGATE(Action_string, void(std::string));
CLUB_DELEGATE(Action_int_int, void(std::int32_t, std::int32_t));
CLUB_DELEGATE(Action_int_int_int, void(std::int32_t, std::int32_t, std::int32_t));
CLUB_DELEGATE(Action_float_float, void(float, float));
CLUB_DELEGATE(Action_int_string, void(std::int32_t, std::string));
CLUB_DELEGATE(Action_string_string, void(std::string, std::string));
CLUB_DELEGATE(Action_GameObject, void(engine::GameObject*));
CLUB_DELEGATE(Func_bool, bool());
CLUB_DELEGATE(Func_int, std::int32_t());
CLUB_DELEGATE(Func_float, float());
CLUB_DELEGATE(Func_string, std::string());

#undef CLUB_DELEGATE

}  // namespace System
