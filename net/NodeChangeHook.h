#pragma once

#include <functional>
#include <utility>

namespace club {

// The network manager asks for fresh server addresses here when the game server tells the client
// to change node; the service manager installs the handler (a new server-address request whose
// reply replaces the addresses, then `onDone`). Main thread only.
class NodeChangeHook {
 public:
  using Continuation = std::function<void()>;
  using Handler = std::function<void(Continuation onDone)>;

  static void Install(Handler handler) { Slot() = std::move(handler); }
  static bool IsInstalled() { return static_cast<bool>(Slot()); }
  // False when nothing is installed (the continuation is not called then).
  static bool Request(Continuation onDone) {
    if (!Slot()) return false;
    Handler handler = Slot();
    handler(std::move(onDone));
    return true;
  }

 private:
  static Handler& Slot() {
    static Handler handler;
    return handler;
  }
};

}  // namespace club
