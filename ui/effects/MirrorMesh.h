#pragma once

#include <vector>

#include "platform/engine/math/Rect.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::UI {
class Image;
}

// Steps the two mirror effects share over a triangle stream.
namespace club::mirror_mesh {

enum class Axis { Horizontal, Vertical, Point };

// Appends a copy of each of the first `count` vertices mirrored about the centre (cx, cy): x, y or
// both; every other field of the copy is its source's.
void AppendMirror(std::vector<engine::UI::UIVertex>& list, std::size_t count, Axis axis, float cx, float cy);

// Drops the triangles of the first `count` vertices with two corners closer than 0.00001 (each
// replaced by the last live one, so the order changes) and cuts the list to the survivors.
void RemoveDegenerateTriangles(std::vector<engine::UI::UIVertex>& list, std::size_t count);

// Flips the first texture coordinate of every triangle in an odd column (and/or row) of the image's
// tiles within the sprite's inner texture rectangle, so that neighbouring tiles mirror each other;
// `clearZW` also zeroes the coordinate's third and fourth components. A tile size that is not a
// positive finite number flips nothing on that axis. False without a displayed sprite.
bool FlipAlternateTiles(std::vector<engine::UI::UIVertex>& list, const engine::UI::Image& image, engine::Rect rect,
                        bool columns, bool rows, bool clearZW);

}  // namespace club::mirror_mesh
