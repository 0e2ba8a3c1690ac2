#pragma once

#include <vector>

#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/Color.h"

namespace engine::UI {

// One vertex of a UI mesh: position in the graphic's local space, colour, four texture-coordinate
// sets, normal and tangent. The rasteriser samples uv0's x and y; effects may carry data in the
// other channels.
struct UIVertex {
  Vector3 position;
  Color32 color{255, 255, 255, 255};
  Vector4 uv0;
  Vector4 uv1;
  Vector4 uv2;
  Vector4 uv3;
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, -1};
};

// The mesh a graphic hands to its canvas: vertices and triangles (three indices each).
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// Builds a graphic's mesh: the graphic fills it, mesh effects rewrite it, then it becomes the mesh.
// Also the triangle-stream form (three vertices per triangle) for effects that work on streams.
class VertexHelper {
 public:
  VertexHelper() = default;
  // Starts from an existing mesh (its vertices and triangles).
  explicit VertexHelper(const UIMesh& mesh) : vertices_(mesh.vertices), indices_(mesh.indices) {}

  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int GetCurrentVertCount() const { return static_cast<int>(vertices_.size()); }
  int GetCurrentIndexCount() const { return static_cast<int>(indices_.size()); }

  void AddVert(const Vector3& position, Color32 color, Vector2 uv0) {
    vertices_.push_back({position, color, uv0});
  }
  void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  // Indices refer to vertices added so far; out-of-range triangles are refused (false).
  bool AddTriangle(int i0, int i1, int i2);
  // Four vertices in order; triangles 0-1-2 and 2-3-0.
  void AddUIVertexQuad(const UIVertex (&quad)[4]);

  // Out of range: a default vertex (read) or nothing (write).
  UIVertex PopulateUIVertex(int index) const;
  void SetUIVertex(const UIVertex& vertex, int index);

  // Three vertices per triangle, in triangle order.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  // Replaces the content with a stream of three vertices per triangle (a trailing partial triangle
  // is dropped).
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

  const std::vector<UIVertex>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  void FillMesh(UIMesh& mesh) const {
    mesh.vertices = vertices_;
    mesh.indices = indices_;
  }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine::UI
