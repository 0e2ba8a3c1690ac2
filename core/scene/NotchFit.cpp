/*
 * Holds the notch library and moves a UI element down the screen by a notch height. AdjustPosition
 * takes that height as an argument rather than asking the library, so the caller reads
 * GetNotchHeight first. The move converts the element's world position to screen pixels, lowers it
 * there, and converts it back to a local position through a short-lived camera adapter.
 */
#include "core/scene/NotchFit.h"

#include "platform/engine/Console.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/ScreenCamera.h"

namespace club {

namespace {

// The world camera as the UI's screen conversions see it.
class CameraProjection : public engine::UI::ScreenCamera {
 public:
  // Keeps a reference, not a copy, so the camera must outlive this adapter.
  explicit CameraProjection(const engine::Camera& camera) : camera_(camera) {}
  engine::Vector3 WorldToScreenPoint(const engine::Vector3& world) const override {
    return camera_.WorldToScreenPoint(world);
  }
  engine::Vector3 ScreenToWorldPoint(const engine::Vector3& screen) const override {
    return camera_.ScreenToWorldPoint(screen);
  }
  engine::Quaternion GetViewRotation() const override { return camera_.GetTransform()->GetRotation(); }

 private:
  const engine::Camera& camera_;
};

}  // namespace

// A second call destroys the earlier library, and pointers obtained from Library() die with it.
void NotchFit::Init() {
  library_ = std::make_unique<NotchLibrary>();
  library_->Init();
}

std::int32_t NotchFit::GetNotchHeight() { return library_ == nullptr ? 0 : library_->GetNotchHeight(); }

void NotchFit::AdjustPosition(engine::RectTransform* element, engine::Camera* camera, std::int32_t notchHeight) {
  if (!engine::IsAlive(element) || !engine::IsAlive(camera)) {
    engine::Console::LogWarning("NotchFit.AdjustPosition: no element or camera");
    return;
  }
  const engine::Vector3 screen = camera->WorldToScreenPoint(element->GetPosition());
  // Screen y grows upwards, so a point at y 1800 with a notch height of 80 goes to 1720.
  const engine::Vector2 lowered{screen.x, screen.y - static_cast<float>(notchHeight)};
  // A local position is measured from the parent, so the lowered point is converted in the
  // parent's rectangle.
  auto* parent = dynamic_cast<engine::RectTransform*>(element->GetParent());
  const engine::RectTransform& area = parent != nullptr ? *parent : *element;
  const CameraProjection projection(*camera);
  engine::Vector2 local;
  // When the conversion fails the element stays where it was.
  if (!engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, lowered, &projection, local)) return;
  const engine::Vector3 position = element->GetLocalPosition();
  element->SetLocalPosition({position.x, local.y, position.z});
}

}  // namespace club
