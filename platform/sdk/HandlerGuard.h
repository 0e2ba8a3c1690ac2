#pragma once

#include <exception>
#include <string>

#include "platform/engine/Console.h"

namespace sdk {

// Runs an app handler as an SDK's dispatcher does: a failure it lets out goes no further; it is
// logged with the SDK's name and counted in `escaped`.
template <class F>
void RunHandlerGuarded(const char* sdkName, int& escaped, const F& call) {
  try {
    call();
  } catch (const std::exception& error) {
    ++escaped;
    engine::Console::LogError(std::string(sdkName) + ": a handler failed: " + error.what());
  }
}

}  // namespace sdk
