#pragma once

#include <exception>
#include <string>

#include "platform/engine/Console.h"

namespace club {

// Callbacks of the asset system never end their caller: an escaping error is logged with `what`.
template <class F>
void GuardedCall(const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string(what) + ": " + error.what());
  }
}

}  // namespace club
