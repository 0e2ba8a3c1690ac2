/*
 * Rebuilds an image's mesh in two stages: the vertices are brought into one half or quarter of the
 * rectangle, then reflected about its centre to fill the rest. ModifyMesh moves the triangles
 * through a pooled list and ApplyMirror does the geometry, choosing the first stage by image type
 * and the second by mode. Tiled images skip both and only have texture coordinates flipped. The
 * preferred sizes are computed from the same mode, so a mode change has to reach both the mesh and
 * the layout.
 */
#include "ui/effects/OrvaneImgMirrorScript.h"

#include <algorithm>

#include "assets/pools/ListPool.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/engine/ui/Image.h"
#include "ui/effects/MirrorMesh.h"

namespace club {

using engine::UI::Image;
using engine::UI::UIVertex;
using mirror_mesh::Axis;

void OrvaneImgMirrorScript::SetMirrorMode(MirrorModeType mode) {
  if (mode == mirrorMode) return;
  mirrorMode = mode;
  MarkGraphicDirty();
  engine::LayoutMarks::Mark(GetTransform());  // the preferred size doubles along other axes
}

// Asks for a rebuild so that a mesh made while this was disabled passes through ModifyMesh.
void OrvaneImgMirrorScript::OnEnable() {
  engine::UI::BaseMeshEffect::OnEnable();
  MarkGraphicDirty();
}

void OrvaneImgMirrorScript::ModifyMesh(engine::UI::VertexHelper& helper) {
  if (!IsActiveAndEnabled()) return;
  std::shared_ptr<std::vector<UIVertex>> list = ListPool<UIVertex>::Get();
  helper.GetUIVertexStream(*list);
  // A false result comes before anything in the list has changed, so the helper keeps its mesh.
  // The list goes back to the pool either way and must not be used after that.
  if (ApplyMirror(*list)) {
    helper.Clear();
    helper.AddUIVertexTriangleStream(*list);
  }
  ListPool<UIVertex>::Release(std::move(list));
}

bool OrvaneImgMirrorScript::ApplyMirror(std::vector<UIVertex>& list) const {
  const auto* image = dynamic_cast<const Image*>(GetGraphic());
  if (image == nullptr) return true;
  const engine::Rect r = image->GetPixelAdjustedRect();
  const float cx = r.XMin() + r.width * 0.5f;
  const float cy = r.YMin() + r.height * 0.5f;
  const MirrorModeType mode = mirrorMode;
  const bool alongX = mode == MirrorModeType::Horizontal || mode == MirrorModeType::HorizontalInverse ||
                      mode == MirrorModeType::Quarter;
  const bool alongY = mode == MirrorModeType::Vertical || mode == MirrorModeType::VerticalInverse ||
                      mode == MirrorModeType::Quarter;
  switch (image->GetType()) {
    case Image::Type::Simple:
      for (UIVertex& v : list) {
        if (alongX) v.position.x = (r.XMin() + v.position.x) * 0.5f;
        // Halves the height and lifts the result into the upper half: with a bottom of -50 and a
        // height of 100, y -50 becomes 0 and y 50 stays 50.
        if (alongY) v.position.y = r.height * 0.5f + (r.YMin() + v.position.y) * 0.5f;
      }
      break;
    case Image::Type::Sliced:
      for (UIVertex& v : list) {
        // Clamping instead of scaling leaves the outer border at its full size. In a rectangle
        // from 0 to 100, x 10 stays and x 90 moves to 50; triangles wholly past the centre
        // collapse and are removed below.
        if (alongX) v.position.x = std::min(v.position.x, cx);
        if (alongY) v.position.y = std::max(v.position.y, cy);
      }
      mirror_mesh::RemoveDegenerateTriangles(list, list.size());
      break;
    case Image::Type::Tiled:
      if (mode == MirrorModeType::HorizontalInverse || mode == MirrorModeType::VerticalInverse) return false;
      return mirror_mesh::FlipAlternateTiles(list, *image, r, alongX, alongY, false);
    default:
      return false;
  }
  switch (mode) {
    case MirrorModeType::Horizontal:
      mirror_mesh::AppendMirror(list, list.size(), Axis::Horizontal, cx, cy);
      break;
    case MirrorModeType::Vertical:
      mirror_mesh::AppendMirror(list, list.size(), Axis::Vertical, cx, cy);
      break;
    case MirrorModeType::Quarter:
      mirror_mesh::AppendMirror(list, list.size(), Axis::Horizontal, cx, cy);
      // The list has already doubled here, so this pass reflects the original and its first copy,
      // giving four parts.
      mirror_mesh::AppendMirror(list, list.size(), Axis::Vertical, cx, cy);
      break;
    case MirrorModeType::HorizontalInverse:
    case MirrorModeType::VerticalInverse:
      // Reflecting through the centre turns the copy by half a circle, so the second half appears
      // upside down compared with a plain mirror.
      mirror_mesh::AppendMirror(list, list.size(), Axis::Point, cx, cy);
      break;
  }
  return true;
}

float OrvaneImgMirrorScript::GetPreferredWidth() const {
  const auto* image = dynamic_cast<const Image*>(GetGraphic());
  if (image == nullptr) return 0;
  const bool doubled = mirrorMode == MirrorModeType::Horizontal || mirrorMode == MirrorModeType::Quarter;
  return image->GetPreferredWidth() * (doubled ? 2.0f : 1.0f);
}

float OrvaneImgMirrorScript::GetPreferredHeight() const {
  const auto* image = dynamic_cast<const Image*>(GetGraphic());
  if (image == nullptr) return 0;
  const bool doubled = mirrorMode == MirrorModeType::Vertical || mirrorMode == MirrorModeType::Quarter;
  return image->GetPreferredHeight() * (doubled ? 2.0f : 1.0f);
}

}  // namespace club
