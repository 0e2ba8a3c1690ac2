/*
 * Builds the disc's mesh around the pivot, which is the origin of the vertex positions.
 * OnPopulateMesh takes the capped wedge count from DrawnSegmentCount, steps an angle along the rim
 * and joins each rim point to the previous one and the pivot. SetSegmentCount marks the vertices
 * dirty so that a new count reaches the mesh.
 */
#include "ui/effects/CircleImage.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/assets/Sprite.h"

namespace club {

using engine::Vector2;

void CircleImage::SetSegmentCount(int count) {
  if (count == segmentCount) return;
  segmentCount = count;
  SetVerticesDirty();
}

int CircleImage::DrawnSegmentCount() {
  if (segmentCount <= kMaxSegmentCount) return segmentCount;
  if (loggedClampOf_ != segmentCount) {
    loggedClampOf_ = segmentCount;
    engine::Console::LogWarning("CircleImage segmentCount " + std::to_string(segmentCount) + " clamped to " +
                                    std::to_string(kMaxSegmentCount),
                                this);
  }
  return kMaxSegmentCount;
}

void CircleImage::OnPopulateMesh(engine::UI::VertexHelper& helper) {
  helper.Clear();
  const engine::RectTransform* transform = GetRectTransform();
  if (transform == nullptr) return;
  const float px = transform->GetPivot().x;
  const engine::Rect rect = transform->GetRect();
  const float w = rect.width;
  const float h = rect.height;
  const engine::Sprite* sprite = GetActiveSprite();
  const engine::Vector4 uv = sprite != nullptr ? sprite->GetOuterUV() : engine::Vector4{};
  const float uc = (uv.x + uv.z) * 0.5f;
  const float vc = (uv.y + uv.w) * 0.5f;
  // A rectangle of no width or height maps every point to the sprite's centre on that axis.
  const float su = w != 0 ? (uv.z - uv.x) / w : 0.0f;
  const float sv = h != 0 ? (uv.w - uv.y) / h : 0.0f;
  // Negative for a pivot right of the left edge, so the fan starts on the left: pivot 0.5 and
  // width 100 give -50, and angle 0 puts the first rim point at x = -50.
  const float r = -px * w;
  const int segments = DrawnSegmentCount();
  // A full disc of 36 segments advances 10 degrees, about 0.1745 radians, per wedge; a fillPercent
  // of 50 halves that.
  const float step = segments != 0
                         ? (static_cast<float>(fillPercent) / 100) * 6.2831855f / static_cast<float>(segments)
                         : 0.0f;
  const engine::Color32 color = engine::ToColor32(GetColor());
  auto vertex = [&](Vector2 p) {
    engine::UI::UIVertex v;
    v.position = {p.x, p.y, 0};
    v.color = color;
    v.uv0 = {uc + su * p.x, vc + sv * p.y};
    return v;
  };
  // One quad more than there are wedges, because the first runs from the pivot to the first rim
  // point and has no area. A count of 0 leaves just that quad, and a negative count draws none.
  const std::int64_t quads = static_cast<std::int64_t>(segments) + 1;
  Vector2 previous;
  float angle = 0;
  for (std::int64_t i = 1; i <= quads; ++i) {
    const Vector2 rim(r * std::cos(angle), r * std::sin(angle));
    // The last two corners both lie on the pivot, which folds the quad into a triangle.
    const engine::UI::UIVertex quad[4] = {vertex(previous), vertex(rim), vertex({}), vertex({})};
    helper.AddUIVertexQuad(quad);
    previous = rim;
    angle += step;
  }
}

}  // namespace club
