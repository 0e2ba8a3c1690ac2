#pragma once

namespace club {

// The subsystems stand in one order, each including only those below it; where a lower one must
// still reach a higher one, it offers a hook and the start-up fills it here: the Lua manager's
// binding tables and stop-service notice, the host-to-Lua message dispatch, the Lua list items'
// functions, the web objects' content base, the icons' atlas look-up, the socket's connected
// address, the world map's canvas size, the purchase manager's sign-in, and the sign-in manager's
// scene change and debug flag. The core start-up installs them; its stop removes them.
class SubsystemHooks {
 public:
  static void Install();
  static void Uninstall();
};

}  // namespace club
