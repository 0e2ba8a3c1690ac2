#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The current player's object tree as JSON, for inspection and tests:
//   {"frame": N, "activeScene": name, "scenes": [{"name", "handle", "active", "dontDestroyOnLoad",
//    "objects": [object...]}]}
//   object: {"name", "id", "activeSelf", "activeInHierarchy", "layer", "tag",
//            "components": [{"type", "fullType" (registered types), "id", "fields": {...}}],
//            "children": [object...]}
// The loaded scenes come first, the survivors' scene last. Each component adds its main fields
// through Component::DumpFields.
class SceneDump {
 public:
  static nlohmann::json Build();
  // Build() as indented text ending in a line break.
  static std::string ToText();
};

}  // namespace engine
