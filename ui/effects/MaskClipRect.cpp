/*
 * Start finds the renderer, and Update carries the mask's world corners into it, doing nothing
 * while either one is absent.
 */
#include "ui/effects/MaskClipRect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/media/Renderer.h"

namespace club {

// Without this a cloned object would go on following the mask of its source.
void MaskClipRect::RemapReferences(const engine::CloneMap& map) {
  mask = map.Remap(mask);
}

void MaskClipRect::Start() {
  renderer_ = GetComponent<engine::Renderer>();
}

void MaskClipRect::Update() {
  engine::UI::Mask* clip = mask.Get();
  engine::Renderer* renderer = renderer_.Get();
  if (clip == nullptr || renderer == nullptr) return;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(clip->GetTransform());
  if (rect == nullptr) return;
  const auto corners = rect->GetWorldCorners();
  clipRect_ = {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  // The block is read back before writing, so that properties set on the renderer elsewhere
  // survive.
  renderer->GetPropertyBlock(block_);
  block_.SetVector("_ClipRect", clipRect_);
  renderer->SetPropertyBlock(block_);
}

}  // namespace club
