#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::UI {

// The named sorting layers that order canvases (and renderers) before their sorting order. Layer
// "Default" (id 0) always exists; layers added later draw above the ones before. Process-wide.
class SortingLayer {
 public:
  // Adds a layer at the top (or returns the id of an existing one of that name).
  static int Add(std::string_view name);
  // -1 for an unknown name.
  static int NameToID(std::string_view name);
  // "" for an unknown id.
  static std::string IDToName(int id);
  // The drawing rank of a layer (its place in the list); 0 for an unknown id.
  static int GetLayerValueFromID(int id);
  static std::vector<std::string> GetLayerNames();
};

}  // namespace engine::UI
