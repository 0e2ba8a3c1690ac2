/*
 * Mirrors the mesh of a graphic by pressing it toward the left, the bottom or both, then appending
 * reflected copies. ModifyMesh picks the path: Simple halves all positions, Sliced tries to spare
 * the borders and falls back to Simple without them, and both finish in Mirror. Tiled images only
 * get flipped texture coordinates, and other image types are written back as they came. The
 * rectangle read in ModifyMesh is passed along so that pressing and reflecting agree on the
 * centre.
 */
#include "ui/effects/OrvaneMirrorScript.h"

#include <cmath>

#include "assets/pools/ListPool.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "ui/effects/MirrorMesh.h"

namespace club {

using engine::UI::Image;
using engine::UI::UIVertex;
using mirror_mesh::Axis;

void OrvaneMirrorScript::SetMirrorType(MirrorType type) {
  if (type == m_MirrorType) return;
  m_MirrorType = type;
  MarkGraphicDirty();
}

void OrvaneMirrorScript::ModifyMesh(engine::UI::VertexHelper& helper) {
  if (!IsActiveAndEnabled()) return;
  const engine::UI::Graphic* graphic = GetGraphic();
  if (graphic == nullptr) return;
  // Taken only after the early returns, so each list fetched reaches the Release at the end.
  std::shared_ptr<std::vector<UIVertex>> list = ListPool<UIVertex>::Get();
  helper.GetUIVertexStream(*list);
  const engine::Rect r = graphic->GetPixelAdjustedRect();
  const auto* image = dynamic_cast<const Image*>(graphic);
  // A graphic that is not an image has no type to tell apart and is treated as a plain quad mesh.
  if (image == nullptr || image->GetType() == Image::Type::Simple) {
    Simple(*list, r);
  } else if (image->GetType() == Image::Type::Sliced) {
    Sliced(*list, r);
  } else if (image->GetType() == Image::Type::Tiled) {
    mirror_mesh::FlipAlternateTiles(*list, *image, r, m_MirrorType != MirrorType::Vertical,
                                    m_MirrorType != MirrorType::Horizontal, true);
  }
  helper.Clear();
  helper.AddUIVertexTriangleStream(*list);
  ListPool<UIVertex>::Release(std::move(list));
}

void OrvaneMirrorScript::Simple(std::vector<UIVertex>& list, engine::Rect r) const {
  for (UIVertex& v : list) {
    // With a left edge of -50 and a width of 100, x 50 becomes 0 while x -50 stays.
    if (m_MirrorType != MirrorType::Vertical) v.position.x = (r.XMin() + v.position.x) * 0.5f;
    if (m_MirrorType != MirrorType::Horizontal) v.position.y = (r.YMin() + v.position.y) * 0.5f;
  }
  Mirror(list, r);
}

void OrvaneMirrorScript::Sliced(std::vector<UIVertex>& list, engine::Rect r) const {
  // The unchecked cast relies on ModifyMesh, which comes here only after finding an image.
  const auto* image = static_cast<const Image*>(GetGraphic());
  if (!image->HasBorder()) {
    Simple(list, r);
    return;
  }
  const engine::Vector4 border = image->GetActiveSprite()->GetBorder();
  const float ppu = image->GetPixelsPerUnit();
  // A border scaled by no pixels per unit is no border.
  auto units = [ppu](float pixels) { return ppu > 0 && std::isfinite(ppu) ? pixels / ppu : 0.0f; };
  float left = units(border.x), right = units(border.z), bottom = units(border.y), top = units(border.w);
  // Borders wider than the rectangle shrink in proportion: 30 and 30 in a width of 40 become 20
  // each. The right and top borders matter only for this scaling.
  if (left + right != 0 && r.width < left + right) {
    const float scale = r.width / (left + right);
    left *= scale;
    right *= scale;
  }
  if (bottom + top != 0 && r.height < bottom + top) {
    const float scale = r.height / (bottom + top);
    bottom *= scale;
    top *= scale;
  }
  const float cx = r.XMin() + r.width * 0.5f;
  const float cy = r.YMin() + r.height * 0.5f;
  // Compared with the vertex's local coordinate itself, as the templates were made for.
  auto press = [](float& p, float border, float size, float centre, float min) {
    // Centred rectangle, width 100, left border 20: x -30 stays, 30 becomes -10 and 50 becomes 0.
    // With a left border of 60, everything from the centre on is put at the centre, and the
    // flattened triangles are dropped before mirroring.
    if (border > size * 0.5f && p >= centre) {
      p = centre;
    } else if (p >= border) {
      p = (min + p) * 0.5f;
    }
  };
  for (UIVertex& v : list) {
    if (m_MirrorType != MirrorType::Vertical) press(v.position.x, left, r.width, cx, r.XMin());
    if (m_MirrorType != MirrorType::Horizontal) press(v.position.y, bottom, r.height, cy, r.YMin());
  }
  mirror_mesh::RemoveDegenerateTriangles(list, list.size());
  Mirror(list, r);
}

void OrvaneMirrorScript::Mirror(std::vector<UIVertex>& list, engine::Rect r) const {
  const float cx = r.XMin() + r.width * 0.5f;
  const float cy = r.YMin() + r.height * 0.5f;
  const std::size_t k = list.size();
  switch (m_MirrorType) {
    case MirrorType::Horizontal:
      mirror_mesh::AppendMirror(list, k, Axis::Horizontal, cx, cy);
      break;
    case MirrorType::Vertical:
      mirror_mesh::AppendMirror(list, k, Axis::Vertical, cx, cy);
      break;
    case MirrorType::Quarter:
      // Quarter ends with four times the vertices, 6 becoming 12 and then 24, so the space is
      // reserved once for both passes. The second pass takes 2 * k to include the first one's
      // copies.
      if (list.capacity() < 4 * k) list.reserve(4 * k);
      mirror_mesh::AppendMirror(list, k, Axis::Horizontal, cx, cy);
      mirror_mesh::AppendMirror(list, 2 * k, Axis::Vertical, cx, cy);
      break;
  }
}

}  // namespace club
