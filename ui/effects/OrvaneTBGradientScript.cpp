/*
 * Recolours a mesh by vertex height in two passes, the first finding the lowest and highest vertex
 * and the second blending between the two colours. The ramp spans the whole mesh, so a text of
 * several lines gets one ramp and not one per character.
 */
#include "ui/effects/OrvaneTBGradientScript.h"

#include <algorithm>

#include "assets/pools/ListPool.h"

namespace club {

using engine::UI::UIVertex;

void OrvaneTBGradientScript::ApplyRamp(std::vector<UIVertex>& stream, std::size_t start, std::size_t end,
                                       engine::Color32 top, engine::Color32 bottom) {
  end = std::min(end, stream.size());
  // Leaves before stream[start] is read, which covers an empty stream and a start past the end.
  if (start >= end) return;
  float min = stream[start].position.y;
  float max = min;
  for (std::size_t i = start; i < end; ++i) {
    const float y = stream[i].position.y;
    if (y > max) {
      max = y;
    } else if (y < min) {
      min = y;
    }
  }
  const float height = max - min;
  // The blend is cut down to a whole number, not rounded: halfway from 0 to 255 is 127.5 and is
  // stored as 127. Alpha is blended like the other channels.
  auto channel = [](std::uint8_t from, std::uint8_t to, float t) {
    return static_cast<std::uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
  };
  for (std::size_t i = start; i < end; ++i) {
    float t = height > 0 ? (stream[i].position.y - min) / height : 0.0f;
    // Also holds a NaN position at the bottom colour.
    t = t > 0 ? std::min(t, 1.0f) : 0.0f;
    stream[i].color = {channel(bottom.r, top.r, t), channel(bottom.g, top.g, t), channel(bottom.b, top.b, t),
                       channel(bottom.a, top.a, t)};
  }
}

void OrvaneTBGradientScript::ModifyMesh(engine::UI::VertexHelper& helper) {
  if (!IsActiveAndEnabled()) return;
  std::shared_ptr<std::vector<UIVertex>> stream = ListPool<UIVertex>::Get();
  helper.GetUIVertexStream(*stream);
  ApplyRamp(*stream, 0, stream->size(), topColor, bottomColor);
  helper.Clear();
  helper.AddUIVertexTriangleStream(*stream);
  ListPool<UIVertex>::Release(std::move(stream));
}

}  // namespace club
