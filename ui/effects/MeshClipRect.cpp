/*
 * Walks the hierarchy afresh each frame and hands the object's world rectangle to the materials
 * found, so children added, removed or moved need no registration.
 */
#include "ui/effects/MeshClipRect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/media/MeshRenderers.h"

namespace club {

// Adds a child before its own children. The starting object is not added, which keeps its own
// renderer out of the clipping.
void MeshClipRect::Collect(engine::Transform& parent) {
  for (std::size_t i = 0; i < parent.GetChildCount(); ++i) {
    engine::Transform* child = parent.GetChild(i);
    if (child == nullptr) continue;
    descendants_.push_back(child);
    Collect(*child);
  }
}

void MeshClipRect::Update() {
  descendants_.clear();
  engine::Transform* own = GetTransform();
  if (own == nullptr) return;
  Collect(*own);
  const auto* rect = dynamic_cast<engine::RectTransform*>(own);
  if (rect == nullptr) return;
  const auto corners = rect->GetWorldCorners();
  // Corners 0 and 2 are opposite ends of the diagonal, enough to describe an upright rectangle.
  const engine::Vector4 clip(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
  for (engine::Transform* transform : descendants_) {
    auto* renderer = transform->GetGameObject()->GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) continue;
    for (engine::Material* material : renderer->GetMaterials()) {
      if (material != nullptr) material->SetVector("_ClipRect", clip);
    }
  }
}

}  // namespace club
