#pragma once

#include <cstdint>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

namespace club {

// Keeps a UI element over an object of the 3D world (a bar above a character): every frame the
// target's position plus the offset is projected with the world camera and placed in the canvas
// rectangle through the UI camera. It stands still while nothing is set, and once the target, the
// canvas rectangle or a camera it was given has been destroyed.
class UIFollowTarget : public engine::MonoBehaviour {
 public:
  UIFollowTarget() = default;
  // Targets are set at run time: a copy follows nothing.
  UIFollowTarget(const UIFollowTarget& other) : engine::MonoBehaviour(other) {}

  // uiCamera: the camera that draws the canvas (a UI screen camera), null for an overlay canvas.
  void SetTarget(engine::Transform* target, engine::Vector3 offset, engine::RectTransform* canvasRect,
                 engine::Component* uiCamera, engine::Camera* worldCamera);
  // Kept for the panel manager's item-id operation; it has no effect.
  void SetFollowItem(std::int32_t itemId);
  // Forgets target, canvas rectangle and cameras; the offset becomes zero; the element stays.
  void Clear();
  // The per-frame step.
  virtual void Follow();

  engine::Vector2 GetLastLocalPoint() const noexcept { return lastLocal_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void LateUpdate() override { Follow(); }

 private:
  engine::Ref<engine::Transform> target_;
  engine::Vector3 offset_;
  engine::Ref<engine::RectTransform> canvasRect_;
  engine::Ref<engine::Component> uiCamera_;
  bool hasUiCamera_ = false;
  engine::Ref<engine::Camera> worldCamera_;
  engine::Vector2 lastLocal_;
};

}  // namespace club
