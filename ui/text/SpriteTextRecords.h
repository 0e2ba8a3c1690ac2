#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/UIEvent.h"

namespace club {

// One animation frame of one quad tag of an inline-picture text.
struct SpriteTagInfo {
  std::string name;        // the atlas entry of this frame
  std::int32_t index = 0;  // UTF-16 position of the tag's "<" in the processed text
  engine::Vector2 size;
  std::int32_t Length = 0;  // UTF-16 units of the whole tag
};

// The quad of one picture for one frame.
struct SpriteMeshInfo {
  engine::Vector3 textpos;  // bottom-left corner
  std::array<engine::Vector3, 4> vertices{};
  std::array<engine::Vector2, 4> uv{};
  // Never filled in: the indices are given when the mesh is put together.
  std::array<std::int32_t, 6> triangles{};
};

// One link of a text: its vertex range in the laid-out processed text, its target, and one box
// per line its words cover (in the text's local space).
struct LinkRecord {
  std::int32_t firstVertex = 0;
  std::int32_t lastVertex = 0;
  std::string href;
  std::vector<engine::Rect> boxes;
};

// Raised with the target of a clicked link.
class HrefClickEvent : public engine::UI::UIEvent<std::string> {};

}  // namespace club
