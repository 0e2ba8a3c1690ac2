#pragma once

#include <cstdint>
#include <memory>

#include "core/scene/NotchLibrary.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace club {

// The screen cut-out fitting that the game manager holds: the notch library (made by Init; until
// then the height reads 0) and the move of a UI element below the notch band.
class NotchFit {
 public:
  void Init();
  std::int32_t GetNotchHeight();
  // Lowers the element by `notchHeight` screen pixels as seen through the camera, keeping its x
  // and z. Nothing for a missing element or camera.
  void AdjustPosition(engine::RectTransform* element, engine::Camera* camera, std::int32_t notchHeight);

  NotchLibrary* Library() const noexcept { return library_.get(); }

 private:
  std::unique_ptr<NotchLibrary> library_;
};

}  // namespace club
