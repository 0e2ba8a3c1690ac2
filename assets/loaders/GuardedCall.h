#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Console.h"

namespace club {

// Callbacks of the asset system never end their caller: an escaping error is logged at the level
// as `what` + ": " + its text (the exception level logs it as a std::runtime_error). `what` is
// text, or a function giving the text, called only after the call failed.
template <class What, class F>
void GuardedCall(engine::LogType level, const What& what, F&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    std::string text;
    if constexpr (std::is_invocable_v<const What&>) {
      text = what();
    } else {
      text = std::string_view(what);
    }
    text += ": ";
    text += error.what();
    if (level == engine::LogType::Exception) {
      engine::Console::LogException(std::runtime_error(text));
    } else {
      engine::Console::Write(level, text);
    }
  }
}

// Logged as an error.
template <class F>
void GuardedCall(const char* what, F&& call) {
  GuardedCall(engine::LogType::Error, what, std::forward<F>(call));
}

}  // namespace club
