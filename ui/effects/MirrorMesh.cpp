/*
 * Works directly on flat vertex lists in which every three entries form a triangle. A mirror
 * effect first squeezes its mesh, may then drop the triangles that collapsed, and last appends
 * reflected copies; tiled meshes instead keep their positions and have texture coordinates
 * swapped. No state is kept between calls, so the order of the steps is up to the caller.
 */
#include "ui/effects/MirrorMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/assets/Sprite.h"
#include "platform/engine/ui/Image.h"

namespace club::mirror_mesh {

using engine::UI::UIVertex;

// Reflection is 2 * centre - p: with cx 50, x 20 lands on 80. Space is reserved up front so the
// list grows at most once. Vertex order is kept, so a mirror along one axis reverses the winding
// of the copied triangles, while Point keeps it.
void AppendMirror(std::vector<UIVertex>& list, std::size_t count, Axis axis, float cx, float cy) {
  count = std::min(count, list.size());
  if (list.capacity() < list.size() + count) list.reserve(list.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    UIVertex v = list[i];
    if (axis != Axis::Vertical) v.position.x = 2 * cx - v.position.x;
    if (axis != Axis::Horizontal) v.position.y = 2 * cy - v.position.y;
    list.push_back(v);
  }
}

namespace {

// Compares squared distances, which avoids a square root; the limit is 0.00001 squared.
bool Close(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
}

// Whether the tile holding `centre` is odd: floor((centre - min) / size) leaves 1 by 2, with the
// remainder taking the dividend's sign (so only non-negative odd tiles count).
bool OddTile(float centre, float min, float size) {
  if (!(size > 0) || !std::isfinite(size)) return false;
  const float index = std::floor((centre - min) / size);
  return std::isfinite(index) && std::fmod(index, 2.0f) == 1.0f;
}

}  // namespace

void RemoveDegenerateTriangles(std::vector<UIVertex>& list, std::size_t count) {
  std::size_t n = std::min(count, list.size());
  n -= n % 3;
  std::size_t i = 0;
  while (i < n) {
    const UIVertex* t = &list[i];
    if (Close(t[0].position, t[1].position) || Close(t[1].position, t[2].position) ||
        Close(t[0].position, t[2].position)) {
      // The index stays put after the move, because the triangle brought in from the end has not
      // been tested yet. When the last live triangle is the bad one it is copied onto itself and n
      // ends the loop.
      list[i] = list[n - 3];
      list[i + 1] = list[n - 2];
      list[i + 2] = list[n - 1];
      n -= 3;
    } else {
      i += 3;
    }
  }
  list.resize(n);
}

bool FlipAlternateTiles(std::vector<UIVertex>& list, const engine::UI::Image& image, engine::Rect rect, bool columns,
                        bool rows, bool clearZW) {
  const engine::Sprite* sprite = image.GetActiveSprite();
  if (sprite == nullptr) return false;
  if (list.size() < 3) return true;
  const float ppu = image.GetPixelsPerUnit();
  const float tw = sprite->GetRect().width / ppu;
  const float th = sprite->GetRect().height / ppu;
  const engine::Vector4 inner = sprite->GetInnerUV();
  for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
    UIVertex* t = &list[i];
    // Midpoint of the triangle's extent, not its centroid: both triangles of a tile's quad share
    // it, so they get the same decision.
    auto centre = [t](auto coordinate) {
      const float a = coordinate(t[0]), b = coordinate(t[1]), c = coordinate(t[2]);
      return (std::max({a, b, c}) + std::min({a, b, c})) * 0.5f;
    };
    const bool flipU = columns && OddTile(centre([](const UIVertex& v) { return v.position.x; }), rect.XMin(), tw);
    const bool flipV = rows && OddTile(centre([](const UIVertex& v) { return v.position.y; }), rect.YMin(), th);
    for (int k = 0; k < 3; ++k) {
      engine::Vector4& uv = t[k].uv0;
      // Reflects within the inner range: from 0.25 to 0.75, a coordinate of 0.3 becomes 0.7.
      if (flipU) uv.x = inner.x + (inner.z - uv.x);
      if (flipV) uv.y = inner.y + (inner.w - uv.y);
      if (clearZW && (flipU || flipV)) uv.z = uv.w = 0;
    }
  }
  return true;
}

}  // namespace club::mirror_mesh
