#pragma once

#include "platform/bridge/Callback.h"

namespace System {

// The plain callback (no arguments, no result). Host packages take it for their notifications, so
// that the object a script makes with System.Action(f) is accepted wherever one is wanted.
struct Action : bridge::Callback<void()> {
  using Callback::Callback;
};

}  // namespace System
