/*
 * Edits a mesh held as a vertex list plus an index list, and converts it to and from a flat
 * triangle stream. The methods here keep every index they add within the vertex list, which
 * GetUIVertexStream relies on, as it reads without a check.
 */
#include "platform/engine/ui/VertexHelper.h"

namespace engine::UI {

bool VertexHelper::AddTriangle(int i0, int i1, int i2) {
  const int count = GetCurrentVertCount();
  auto valid = [count](int i) { return i >= 0 && i < count; };
  if (!valid(i0) || !valid(i1) || !valid(i2)) return false;
  indices_.insert(indices_.end(), {i0, i1, i2});
  return true;
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  const int start = GetCurrentVertCount();
  for (const UIVertex& v : quad) vertices_.push_back(v);
  // Vertices 0 and 2 are shared by both triangles, so a quad costs four vertices and six indices.
  indices_.insert(indices_.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
}

UIVertex VertexHelper::PopulateUIVertex(int index) const {
  if (index < 0 || index >= GetCurrentVertCount()) return {};
  return vertices_[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
  if (index < 0 || index >= GetCurrentVertCount()) return;
  vertices_[static_cast<std::size_t>(index)] = vertex;
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  for (int i : indices_) stream.push_back(vertices_[static_cast<std::size_t>(i)]);
}

// The stream must not be this helper's own Vertices(), which Clear empties first. Vertices are not
// merged again: 7 in the stream leave 6 vertices with indices 0 to 5.
void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  Clear();
  const std::size_t usable = stream.size() - stream.size() % 3;
  vertices_.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(usable));
  indices_.reserve(usable);
  for (std::size_t i = 0; i < usable; ++i) indices_.push_back(static_cast<int>(i));
}

}  // namespace engine::UI
