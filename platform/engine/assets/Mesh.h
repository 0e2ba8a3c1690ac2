#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/assets/Geometry.h"

namespace engine {

// Vertices with texture coordinates and colours, and triangles as index triples.
class Mesh : public Object {
 public:
  explicit Mesh(std::string name = {}) : Object(std::move(name)) {}

  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  std::vector<int> triangles;

  void Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
  }
  // True when every index names a vertex and the attribute arrays are empty or match the vertices.
  bool IsValid() const;
};

}  // namespace engine
