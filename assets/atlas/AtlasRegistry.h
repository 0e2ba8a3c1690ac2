#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace club {

class RenderTextureAtlas;

// The live icon atlases in registration order, so that each frame can check them for a lost
// texture. Holds them weakly: an atlas nobody keeps drops out. Main thread only.
class AtlasRegistry {
 public:
  // Adds the atlas while the application is playing; nothing for null or one already listed.
  void Register(const std::shared_ptr<RenderTextureAtlas>& atlas);
  void Unregister(const RenderTextureAtlas* atlas);
  // Rebuild of each listed atlas; an exception from one is logged and the others go on.
  void TickAll();
  std::size_t Count() const { return atlases_.size(); }

 private:
  std::vector<std::weak_ptr<RenderTextureAtlas>> atlases_;
};

}  // namespace club
