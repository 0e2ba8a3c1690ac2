/*
 * Adds shadows and outlines to a graphic by rewriting its triangle stream. ModifyMesh takes the
 * triangles out of the helper, lets ApplyShadow grow the list, then clears the helper and puts the
 * longer list back. Triangles earlier in the list are drawn first, which is why shadows take over
 * the front and the untouched copy goes to the back. The setters mark the graphic dirty so that
 * its mesh is built again.
 */
#include "platform/engine/ui/Shadow.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine::UI {

void Shadow::SetEffectColor(const Color& color) {
  effectColor_ = color;
  MarkGraphicDirty();
}

void Shadow::SetEffectDistance(Vector2 distance) {
  distance.x = std::clamp(distance.x, -kMaxDistance, kMaxDistance);
  distance.y = std::clamp(distance.y, -kMaxDistance, kMaxDistance);
  // Compared after clamping, so asking for 700 when 600 is already held does not dirty the
  // graphic.
  if (distance == effectDistance_) return;
  effectDistance_ = distance;
  MarkGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool value) {
  useGraphicAlpha_ = value;
  MarkGraphicDirty();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& stream, Color32 color, std::size_t start, std::size_t end,
                         float x, float y, bool useGraphicAlpha) {
  // A range reaching past the stream is cut to it, and an empty or inverted one appends nothing.
  end = std::min(end, stream.size());
  // Makes room up front, so the appends below do not reallocate.
  stream.reserve(stream.size() + (end > start ? end - start : 0));
  // With 6 vertices and the range 0 to 6, the originals end up at 6 to 12 and slots 0 to 6 become
  // the shadow. The slot is overwritten last, so its own alpha can still be read: a shadow alpha
  // of 128 over a vertex alpha of 128 gives 128 * 128 / 255 = 64.
  for (std::size_t i = start; i < end; ++i) {
    UIVertex vertex = stream[i];
    stream.push_back(vertex);
    vertex.position.x += x;
    vertex.position.y += y;
    Color32 shadowColor = color;
    if (useGraphicAlpha)
      shadowColor.a = static_cast<std::uint8_t>(static_cast<unsigned>(color.a) * stream[i].color.a / 255);
    vertex.color = shadowColor;
    stream[i] = vertex;
  }
}

void Shadow::ModifyMesh(VertexHelper& helper) {
  if (!IsActiveAndEnabled()) return;
  std::vector<UIVertex> stream;
  helper.GetUIVertexStream(stream);
  ApplyShadow(stream, ToColor32(GetEffectColor()), 0, stream.size(), effectDistance_.x, effectDistance_.y,
              useGraphicAlpha_);
  helper.Clear();
  helper.AddUIVertexTriangleStream(stream);
}

void Outline::ModifyMesh(VertexHelper& helper) {
  if (!IsActiveAndEnabled()) return;
  std::vector<UIVertex> stream;
  helper.GetUIVertexStream(stream);
  const std::size_t n = stream.size();
  // Four passes append n vertices each to the first n.
  stream.reserve(n * 5);
  const Color32 color = ToColor32(GetEffectColor());
  const Vector2 d = GetEffectDistance();
  const bool alpha = GetUseGraphicAlpha();
  // Each step shadows the unchanged block the previous one appended.
  ApplyShadow(stream, color, 0, n, d.x, d.y, alpha);
  // The first pass left the originals at n to 2n, so this range moves on by n each time. After the
  // last pass they sit at 4n to 5n, in front of all four shadows.
  ApplyShadow(stream, color, n, 2 * n, d.x, -d.y, alpha);
  ApplyShadow(stream, color, 2 * n, 3 * n, -d.x, d.y, alpha);
  ApplyShadow(stream, color, 3 * n, 4 * n, -d.x, -d.y, alpha);
  helper.Clear();
  helper.AddUIVertexTriangleStream(stream);
}

void Shadow::DumpFields(nlohmann::json& fields) const {
  BaseMeshEffect::DumpFields(fields);
  fields["effectColor"] = {effectColor_.r, effectColor_.g, effectColor_.b, effectColor_.a};
  fields["effectDistance"] = {effectDistance_.x, effectDistance_.y};
  fields["useGraphicAlpha"] = useGraphicAlpha_;
}

}  // namespace engine::UI
