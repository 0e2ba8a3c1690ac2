/*
 * Switches a clip keyword on a raw image's material and sends it the clip rectangle. OnEnable
 * reads the canvas scale and raises a flag, Update measures once and lowers it, and OnDisable
 * takes the keyword off again.
 */
#include "ui/effects/RTMaterialClip.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/Material.h"

namespace club {

void RTMaterialClip::RemapReferences(const engine::CloneMap& map) {
  m_rectTrans = map.Remap(m_rectTrans);
  m_image = map.Remap(m_image);
}

engine::Material* RTMaterialClip::ClippedMaterial() const {
  engine::UI::RawImage* image = m_image.Get();
  return image != nullptr ? image->GetMaterialOverride() : nullptr;
}

void RTMaterialClip::OnEnable() {
  // Without a "Canvas" object the rectangle is taken at its own size.
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  canvas_ = canvas != nullptr ? canvas->GetTransform() : nullptr;
  canvasScale_ = canvas_ != nullptr ? canvas_->GetLocalScale().x : 1.0f;
  if (engine::Material* material = ClippedMaterial()) material->EnableKeyword(ClipKeyword);
  update_ = true;
}

void RTMaterialClip::Update() {
  if (!update_) return;
  // Lowered before the null test, so a missing rectangle is not tried again until the next
  // enabling.
  update_ = false;
  engine::RectTransform* rect = m_rectTrans.Get();
  if (rect == nullptr) return;
  // With a scale of 0.01, a 200 by 100 rectangle at (3, 2) has halves 1 and 0.5, giving the area
  // (2, 1.5, 4, 2.5).
  halfWidth_ = canvasScale_ * (rect->GetSizeDelta().x * 0.5f);
  halfHeight_ = canvasScale_ * (rect->GetSizeDelta().y * 0.5f);
  const engine::Vector3 p = rect->GetPosition();
  if (engine::Material* material = ClippedMaterial()) material->SetVector("_Area", GetArea(p.x, p.y));
}

void RTMaterialClip::OnDisable() {
  if (engine::Material* material = ClippedMaterial()) material->DisableKeyword(ClipKeyword);
}

}  // namespace club
