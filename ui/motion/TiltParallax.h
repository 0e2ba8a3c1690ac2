#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {
class Transform;
namespace UI {
class Text;
}
}  // namespace engine

namespace club {

// Shifts and turns its object a little as the phone tilts (a parallax look for backgrounds): the
// device's acceleration, filtered by `sensetive`, past a dead zone and up to a saturation, gives
// a shift of up to X_Offset / Y_Offset and a turn of up to the rotation offsets, eased in by
// `time` every frame.
class TiltParallax : public engine::MonoBehaviour {
 public:
  // Drag input, read instead of the acceleration in `showUI` mode (and only while dragging).
  float dragX = 0;
  float dragY = 0;
  bool dragging = false;
  float X_Offset = -1.25f;
  float Y_Offset = -0.75f;
  engine::Vector3 startPosition;
  engine::Vector3 startAngles;
  float deltaMinX = 0.15f;
  float deltaMaxX = 0.75f;
  float deltaMinY = 0.05f;
  float deltaMaxY = 0.9f;
  engine::Vector3 targetPosition;
  bool XInverse = false;
  bool YInverse = false;
  float time = 0.2f;
  engine::Vector3 filteredInput;
  float sensetive = 0.015f;
  float Y_RotationOffset = 1;
  float X_RotationOffset = -1;
  engine::Ref<engine::UI::Text> Xtext;
  engine::Ref<engine::UI::Text> Ytext;
  bool showUI = false;
  bool active = true;

  // Sets the active flag, forgets the filtered input and takes the current world placement as
  // the new start.
  void Reset(bool isActive);
  // The per-frame step.
  void Follow();

  // How far past the dead zone a tilt is: 0 inside it, 1 beyond the saturation. A saturation at
  // the dead zone itself steps from 0 to 1 there.
  static float TiltFactor(float tilt, float deadZone, float saturation);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void Update() override { Follow(); }

 private:
  engine::Ref<engine::Transform> moved_;
};

}  // namespace club
