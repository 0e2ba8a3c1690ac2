#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace club {

// On the card-table screen: forwards the app's pause and resume notices to the table's Lua
// controller ("p_PokerDeskCtrl.OnApplicationPause"), whether or not the app's start-up has
// finished. Nothing happens when the function is missing.
class OrvaneApplicationTablePause : public engine::MonoBehaviour {
 public:
  // Into the engine's type and template registries (screen templates carry it); again does nothing.
  static void RegisterType();

 protected:
  void OnApplicationPause(bool paused) override;
};

}  // namespace club
