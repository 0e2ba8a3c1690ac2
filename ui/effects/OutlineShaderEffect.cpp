/*
 * Prepares a graphic for an outline drawn by a shader. OnEnable gives the graphic a new material,
 * asks its canvas to pass the extra texture coordinates and marks the vertices dirty; ModifyMesh
 * then grows the triangles through ExpandTriangles. The width goes into both the material and the
 * mesh, while the colour goes into the material alone.
 */
#include "ui/effects/OutlineShaderEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"

namespace club {

using engine::Vector2;
using engine::UI::UIVertex;

namespace {

// One rebuild at a time on the main thread uses it.
std::vector<UIVertex>& SharedList() {
  // The list outlives each rebuild, so its capacity is reused by all components of this type.
  static std::vector<UIVertex> list;
  return list;
}

float Length(Vector2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// A vector of almost no length gives zero instead of a division by nearly nothing.
Vector2 Normalized(Vector2 v) {
  const float length = Length(v);
  return length > 0.00001f ? Vector2{v.x / length, v.y / length} : Vector2{};
}

}  // namespace

void OutlineShaderEffect::OnEnable() {
  engine::UI::BaseMeshEffect::OnEnable();
  engine::UI::Graphic* graphic = GetGraphic();
  if (graphic == nullptr) {
    engine::Console::LogWarning("No Graphic Component !", this);
    return;
  }
  engine::Shader* shader = engine::Shader::Find(ShaderName);
  if (shader == nullptr) {
    engine::Console::LogWarning("No Shader!", this);
    return;
  }
  engine::Material* material = engine::Material::New(shader);
  material->SetName("tmpMat");
  // The new material goes onto the graphic before the old one is destroyed, so the graphic is not
  // left holding a destroyed material.
  graphic->SetMaterial(material);
  // The material of the previous enabling is no longer drawn by anyone this component knows of.
  if (engine::Material* previous = material_.Get(); previous != nullptr && previous != material) {
    engine::Destroy(previous);
  }
  material_ = material;
  if (engine::UI::Canvas* canvas = graphic->GetCanvas()) {
    const int channels = canvas->GetAdditionalShaderChannels();
    constexpr int uv1 = static_cast<int>(engine::UI::AdditionalCanvasShaderChannels::TexCoord1);
    constexpr int uv2 = static_cast<int>(engine::UI::AdditionalCanvasShaderChannels::TexCoord2);
    // The new bits are added to the channels already set, so whatever other graphics on the canvas
    // rely on stays on. Without these two, uv1 and uv2 would not reach the shader.
    canvas->SetAdditionalShaderChannels(channels | uv1 | uv2);
  }
  material->SetColor("_OutlineColor", OutlineColor);
  material->SetFloat("_OutlineWidth", OutlineWidth);
  graphic->SetVerticesDirty();
}

void OutlineShaderEffect::ModifyMesh(engine::UI::VertexHelper& helper) {
  std::vector<UIVertex>& list = SharedList();
  helper.GetUIVertexStream(list);
  ExpandTriangles(list, OutlineWidth);
  helper.Clear();
  helper.AddUIVertexTriangleStream(list);
}

void OutlineShaderEffect::ExpandTriangles(std::vector<UIVertex>& list, float width) {
  for (std::size_t i = 0; i + 3 <= list.size(); i += 3) {
    UIVertex* k = &list[i];
    // Positions and texture coordinates are copied first, because the loop below moves the
    // vertices in place and all three must be measured against the original triangle.
    const Vector2 p[3] = {k[0].position.XY(), k[1].position.XY(), k[2].position.XY()};
    const Vector2 t[3] = {k[0].uv0.XY(), k[1].uv0.XY(), k[2].uv0.XY()};
    // This is the centre of the bounding box, not of the triangle. The two halves of an upright
    // quad have the same box, so their shared corners move alike and no gap opens.
    const Vector2 centre((std::min({p[0].x, p[1].x, p[2].x}) + std::max({p[0].x, p[1].x, p[2].x})) / 2,
                         (std::min({p[0].y, p[1].y, p[2].y}) + std::max({p[0].y, p[1].y, p[2].y})) / 2);
    const Vector2 e1 = p[1] - p[0];
    const Vector2 e2 = p[2] - p[1];
    // Picks the edge that runs more along x, comparing directions so that the edges' lengths do
    // not matter.
    const bool firstIsX = std::abs(Normalized(e1).x) > std::abs(Normalized(e2).x);
    const Vector2 triX = firstIsX ? e1 : e2;
    const Vector2 uvX = firstIsX ? t[1] - t[0] : t[2] - t[1];
    const Vector2 triY = firstIsX ? e2 : e1;
    const Vector2 uvY = firstIsX ? t[2] - t[1] : t[1] - t[0];
    const float lengthX = Length(triX);
    const float lengthY = Length(triY);
    // An edge of no length gives no texture step: such a triangle keeps its texture coordinates.
    const bool widenTexture = lengthX > 0.00001f && lengthY > 0.00001f;
    const Vector2 tMin(std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}));
    const Vector2 tMax(std::max({t[0].x, t[1].x, t[2].x}), std::max({t[0].y, t[1].y, t[2].y}));
    const float sx = triX.x > 0 ? 1.0f : -1.0f;
    const float sy = triY.y > 0 ? 1.0f : -1.0f;
    for (int v = 0; v < 3; ++v) {
      UIVertex& vertex = k[v];
      const float ox = vertex.position.x > centre.x ? width : -width;
      const float oy = vertex.position.y > centre.y ? width : -width;
      vertex.position.x += ox;
      vertex.position.y += oy;
      if (widenTexture) {
        // Texture coordinates grow at the triangle's own rate per unit. For (0,0), (0,10), (10,10)
        // with texture 0 to 1 and width 2, the first vertex moves to (-2,-2) and its coordinates
        // to (-0.2,-0.2). The signs sx and sy cancel the direction of an edge running left or
        // down.
        vertex.uv0.x += uvX.x / lengthX * ox * sx + uvY.x / lengthY * oy * sy;
        vertex.uv0.y += uvX.y / lengthX * ox * sx + uvY.y / lengthY * oy * sy;
      }
      vertex.uv1 = {tMin.x, tMin.y, 0, 0};
      vertex.uv2 = {tMax.x, tMax.y, 0, 0};
    }
  }
}

}  // namespace club
