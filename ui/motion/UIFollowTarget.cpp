/*
 * Places a UI element over a world object by going from world to screen to canvas coordinates.
 * SetTarget stores the references and Follow looks them up again on each LateUpdate, so an object
 * destroyed in between stops the movement.
 */
#include "ui/motion/UIFollowTarget.h"

#include <nlohmann/json.hpp>

#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/ScreenCamera.h"

namespace club {

void UIFollowTarget::SetTarget(engine::Transform* target, engine::Vector3 offset, engine::RectTransform* canvasRect,
                               engine::Component* uiCamera, engine::Camera* worldCamera) {
  target_ = target;
  offset_ = offset;
  canvasRect_ = canvasRect;
  uiCamera_ = uiCamera;
  // Remembers that a camera was given. Once that camera is destroyed its reference reads as null,
  // which would otherwise look like an overlay canvas and give a wrong place.
  hasUiCamera_ = uiCamera != nullptr;
  worldCamera_ = worldCamera;
}

void UIFollowTarget::SetFollowItem(std::int32_t) {}

void UIFollowTarget::Clear() {
  target_ = nullptr;
  canvasRect_ = nullptr;
  uiCamera_ = nullptr;
  hasUiCamera_ = false;
  worldCamera_ = nullptr;
  offset_ = {};
}

void UIFollowTarget::Follow() {
  engine::Transform* target = target_.Get();
  engine::RectTransform* canvas = canvasRect_.Get();
  engine::Camera* world = worldCamera_.Get();
  engine::Transform* own = GetTransform();
  if (target == nullptr || canvas == nullptr || world == nullptr || own == nullptr) return;
  const engine::UI::ScreenCamera* ui = nullptr;
  if (hasUiCamera_) {
    ui = dynamic_cast<const engine::UI::ScreenCamera*>(uiCamera_.Get());
    if (ui == nullptr) return;
  }
  const engine::Vector3 screen = world->WorldToScreenPoint(target->GetPosition() + offset_);
  engine::Vector2 local;
  if (!engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas, {screen.x, screen.y}, ui, local))
    return;
  lastLocal_ = local;
  // The point is in canvasRect_'s local space but is written as the element's own local position,
  // so the element's parent has to share that space.
  own->SetLocalPosition({local.x, local.y, 0});
}

void UIFollowTarget::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  fields["target"] = target_ ? nlohmann::json(target_->GetName()) : nlohmann::json(nullptr);
  fields["offset"] = {offset_.x, offset_.y, offset_.z};
}

}  // namespace club
