#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

class AssetResolver;

// The stored form of templates and scenes (documented in README.md):
//   template: {"kind": "template", "root": OBJECT}
//   scene:    {"kind": "scene", "roots": [OBJECT, ...]}
//   OBJECT:   {"name", "active", "layer", "tag", "components": [{"type", "fields"}], "children": [OBJECT]}
class TemplateCodec {
 public:
  static constexpr int kMaxDepth = 128;
  static constexpr int kMaxObjects = 100000;

  // A template tree (see GameObject::CreateTemplate); null with an error text for a malformed form.
  // Components of unregistered types are left out with a warning.
  static std::shared_ptr<GameObject> Decode(const nlohmann::json& stored, AssetResolver& resolver,
                                            std::string* error);
  // The roots of a stored scene as template trees.
  static bool DecodeScene(const nlohmann::json& stored, AssetResolver& resolver,
                          std::vector<std::shared_ptr<GameObject>>& roots, std::string* error);
  // The stored form of a tree (live or template). Components without registered fields are left
  // out.
  static nlohmann::json Encode(const GameObject& root);
};

}  // namespace engine
