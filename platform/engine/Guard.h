#pragma once

#include <exception>
#include <utility>

#include "platform/engine/Console.h"

namespace engine {

// The guard around every call from the engine into a component: an exception is logged at the
// exception level with its context object and the caller goes on. Exceptions that are not
// std::exception are logged and passed on (a catch-all must not swallow foreign unwinding).
template <class F>
bool Guarded(const Object* context, F&& call) {
  try {
    std::forward<F>(call)();
    return true;
  } catch (const std::exception& error) {
    Console::LogException(error, context);
  } catch (...) {
    Console::Write(LogType::Exception, "unknown exception", context, "exception");
    throw;
  }
  return false;
}

}  // namespace engine
