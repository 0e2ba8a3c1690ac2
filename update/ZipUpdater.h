#pragma once

#include <functional>

#include "platform/engine/MonoBehaviour.h"

namespace club {

// The package road for the step the update control offers (readme, download, size and CRC check,
// unpacking, the new local list and "ResVersionKey"). It calls the handler with (true, 0) after a
// package has been installed, or with (false, code) on failure. This least form fails with -22512
// (no package road yet) on the next frame; tests script the outcome through `Outcome`.
class ZipUpdater : public engine::MonoBehaviour {
 public:
  using UpdateCheckHandler = std::function<void(bool ok, int code)>;

  UpdateCheckHandler mUpdateCheck;

  void StartUpdate(UpdateCheckHandler handler);

  // Replaces what StartUpdate does after storing the handler (tests).
  static inline std::function<void(ZipUpdater&)> Outcome;

  // Calls the stored handler once (it may start the next road, so a copy runs).
  void Report(bool ok, int code);

 private:
  engine::Task UpdateTask();
};

}  // namespace club
