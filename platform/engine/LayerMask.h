#pragma once

#include <string>
#include <string_view>

namespace engine {

// The 32 layer numbers and their names, for the whole process. The engine's own layers: 0
// "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the project's: 8 "User",
// 9 "Player", 10 "NPC", 11 "Object", 12 "PointToObject", 13 "Terrain". The others are unnamed.
// A LayerMask value is one mask of layer bits (ray casts, camera culling).
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(int mask) : value(mask) {}
  constexpr bool operator==(const LayerMask&) const = default;
  int value = 0;

  // -1 for a name no layer has (and for the empty name).
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer or a number out of range.
  static std::string LayerToName(int layer);
  // Names or renames a layer ("" unnames it); numbers out of range are ignored.
  static void SetLayerName(int layer, std::string name);
  // The mask with the bits of the named layers (unknown names add nothing).
  template <class... Names>
  static int GetMask(Names... names) {
    int mask = 0;
    ((mask |= BitOf(NameToLayer(names))), ...);
    return mask;
  }

 private:
  static int BitOf(int layer) {
    return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
  }
};

}  // namespace engine
