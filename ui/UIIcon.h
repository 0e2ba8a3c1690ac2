#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/MonoBehaviour.h"

namespace club {

class RenderTextureAtlas;

// The icon component of raw-image widgets. Icons in atlas mode find the atlas of their group
// through the shared hook, which the atlas manager installs when it starts.
class UIIcon : public engine::MonoBehaviour {
 public:
  using AtlasLookup = std::function<std::shared_ptr<RenderTextureAtlas>(const std::string& group, bool isUrl)>;
  static inline AtlasLookup loadRenderTextureAtlas;
};

}  // namespace club
