#pragma once

#include <memory>

#include "core/NotchFit.h"
#include "platform/engine/MonoBehaviour.h"

namespace ClubFramework {

// The component that keeps the app's heart beating (frame tick, pause notices, quit). This holds
// the members scripts see; the start-up and the tick grow here.
class GameManager : public engine::MonoBehaviour {
 public:
  // True once the game script's start function has run (or failed); false again when destroyed.
  static inline bool initialize = false;
  // Shows the debug button.
  bool isDebug = false;
  std::shared_ptr<club::NotchFit> m_notchFit = std::make_shared<club::NotchFit>();

  // Frames per second of the last measuring interval; 0 until the first has passed.
  float GetFPS() const { return fps_; }
  bool IsQuitting() const { return quitting_; }

  // The quit handling; the engine calls it at quit and scripts may call it too.
  void OnApplicationQuit() override;

 protected:
  void OnDestroy() override { initialize = false; }

 private:
  float fps_ = 0;
  bool quitting_ = false;
};

}  // namespace ClubFramework
