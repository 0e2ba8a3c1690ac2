#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace club {

// The launcher stage on the scene object "LauncherGame": runs the app facade's start-up sequence,
// then asks the scripts to sign in automatically. Main thread only.
class LauncherGame : public engine::MonoBehaviour {
 public:
  static constexpr const char* ObjectName = "LauncherGame";

  // The facade's ShutdownAllAsync (on a first run: the start-up sequence), then the auto-login.
  engine::Task Run();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  engine::Task AutoLogin();
};

}  // namespace club
