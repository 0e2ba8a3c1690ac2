/*
 * Holds a canvas's draw settings and, for a root, fits its rect transform to the screen or in
 * front of a camera. Nested canvases take scale factor, render mode and camera from the topmost
 * enabled canvas, found by walking up the parents on each call, so nothing needs refreshing when
 * the hierarchy changes. Enabling registers the canvas with the UI system and asks for a layout at
 * once; disabling unregisters it.
 */
#include "platform/engine/ui/Canvas.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/engine/ui/SortingLayer.h"
#include "platform/engine/ui/UISystem.h"

namespace engine::UI {

// Fields are copied by hand: one added to the class but not to this list would silently have its
// default value in clones.
Canvas::Canvas(const Canvas& other)
    : MonoBehaviour(other),
      renderMode_(other.renderMode_),
      worldCamera_(other.worldCamera_),
      planeDistance_(other.planeDistance_),
      sortingOrder_(other.sortingOrder_),
      overrideSorting_(other.overrideSorting_),
      sortingLayerID_(other.sortingLayerID_),
      scaleFactor_(other.scaleFactor_),
      referencePixelsPerUnit_(other.referencePixelsPerUnit_),
      pixelPerfect_(other.pixelPerfect_),
      additionalShaderChannels_(other.additionalShaderChannels_) {}

std::string Canvas::GetSortingLayerName() const {
  return SortingLayer::IDToName(sortingLayerID_);
}

void Canvas::SetSortingLayerName(std::string_view name) {
  const int id = SortingLayer::NameToID(name);
  if (id >= 0) sortingLayerID_ = id;
}

float Canvas::GetScaleFactor() const {
  const Canvas* root = GetRootCanvas();
  // A nested canvas keeps its own factor but reports the root's: with 2 on the root and 1 here,
  // the answer is 2.
  return root != nullptr && root != this ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  // Written as a negation so that NaN is refused as well. LayOutRoot divides by the factor, so it
  // must stay finite and above zero.
  if (!(factor > 0 && std::isfinite(factor))) return;
  // Texts measure themselves in scaled units: their preferred sizes follow the factor.
  if (factor != scaleFactor_) LayoutMarks::Mark(GetTransform());
  scaleFactor_ = factor;
}

void Canvas::SetReferencePixelsPerUnit(float value) {
  // Only a changed value marks the layout; CanvasScaler sets this on every Apply, usually to the
  // same number.
  if (!(value == referencePixelsPerUnit_)) LayoutMarks::Mark(GetTransform());
  referencePixelsPerUnit_ = value;
}

bool Canvas::IsRootCanvas() const {
  const GameObject* object = GetGameObject();
  if (object == nullptr) return true;
  // The search starts at the parent, so a second canvas on the same object does not make this one
  // nested.
  for (const GameObject* at = object->GetParent(); at != nullptr; at = at->GetParent()) {
    for (const Canvas* canvas : at->GetComponents<Canvas>()) {
      if (canvas->IsEnabled()) return false;
    }
  }
  return true;
}

Canvas* Canvas::GetRootCanvas() const {
  const Canvas* root = this;
  const GameObject* object = GetGameObject();
  if (object == nullptr) return const_cast<Canvas*>(this);
  for (const GameObject* at = object->GetParent(); at != nullptr; at = at->GetParent()) {
    for (const Canvas* canvas : at->GetComponents<Canvas>()) {
      // There is no early exit: each enabled canvas further up replaces the last, which leaves the
      // topmost. With none above, the result is this canvas, even if it is disabled, and never
      // null.
      if (canvas->IsEnabled()) root = canvas;
    }
  }
  return const_cast<Canvas*>(root);
}

const ScreenCamera* Canvas::GetRenderCamera() const {
  const Canvas* root = GetRootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  // The cast also gives null when the assigned component does not implement ScreenCamera, and
  // LayOutRoot then places the canvas like an overlay.
  return dynamic_cast<const ScreenCamera*>(root->worldCamera_.Get());
}

RectTransform* Canvas::GetRectTransform() const {
  return dynamic_cast<RectTransform*>(GetTransform());
}

void Canvas::ForceUpdateCanvases() {
  UISystem::Get().Layout();
}

void Canvas::RemapReferences(const CloneMap& map) {
  worldCamera_ = map.Remap(worldCamera_);
}

void Canvas::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["renderMode"] = static_cast<int>(renderMode_);
  fields["sortingOrder"] = sortingOrder_;
  fields["overrideSorting"] = overrideSorting_;
  fields["pixelPerfect"] = pixelPerfect_;
  fields["sortingLayer"] = GetSortingLayerName();
  fields["scaleFactor"] = scaleFactor_;
  fields["planeDistance"] = planeDistance_;
  fields["worldCamera"] = worldCamera_ ? worldCamera_->GetName() : "";
}

void Canvas::Awake() {
  // LayOutRoot does nothing on an object whose transform is not a RectTransform, so one is ensured
  // before the canvas is first enabled.
  GetGameObject()->GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  UISystem& system = UISystem::Get();
  system.Register(this);
  system.LayOutRootCanvas(*this);
}

void Canvas::OnDisable() {
  // Unlike Get in OnEnable, Find may return null, and then there is nothing to unregister from.
  if (UISystem* system = UISystem::Find()) system->Unregister(this);
}

void Canvas::LayOutRoot(int screenWidth, int screenHeight) {
  RectTransform* rect = GetRectTransform();
  if (rect == nullptr) return;
  const float scale = scaleFactor_;
  const float width = static_cast<float>(screenWidth);
  const float height = static_cast<float>(screenHeight);
  // With both anchors on one point, the size delta is the rect's whole size. A 1920x1080 screen at
  // scale 2 gives 960x540 units, centred on pixel (960, 540) and scaled by 2 to cover the screen
  // again.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta({width / scale, height / scale});
  const ScreenCamera* camera = GetRenderCamera();
  if (camera == nullptr) {
    rect->SetPositionAndRotation({width / 2, height / 2, 0}, Quaternion::Identity());
    rect->SetLocalScale({scale, scale, scale});
    return;
  }
  // In front of the camera at the plane distance, one canvas unit per scaled screen pixel.
  const Vector3 center = camera->ScreenToWorldPoint({width / 2, height / 2, planeDistance_});
  // The world distance between neighbouring pixels at the plane distance converts pixels to world
  // units. If it is 0.01 and the scale is 2, the world scale is 0.02, so 960 units span 19.2 world
  // units, which is 1920 pixels.
  const Vector3 nextPixel = camera->ScreenToWorldPoint({width / 2 + 1, height / 2, planeDistance_});
  const float pixel = Vector3::Distance(center, nextPixel);
  rect->SetPositionAndRotation(center, camera->GetViewRotation());
  const float worldScale = pixel * scale;
  rect->SetLocalScale({worldScale, worldScale, worldScale});
}

}  // namespace engine::UI
