#pragma once

#include <functional>

#include "platform/engine/MonoBehaviour.h"

namespace club {

// The first install: puts the packaged content into the persistent bundle folder, stores the two
// version keys and calls OnInstallComplete once. This least form stores the keys and completes on
// the next frame; tests script the outcome through `Outcome`.
class LocalResInstaller : public engine::MonoBehaviour {
 public:
  std::function<void()> OnInstallComplete;

  void StartInstall();

  // Replaces what StartInstall does (tests); the installer is passed in.
  static inline std::function<void(LocalResInstaller&)> Outcome;

 private:
  engine::Task InstallTask();
};

}  // namespace club
