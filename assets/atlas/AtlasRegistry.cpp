/*
 * Tracks the live atlases through weak pointers, so being listed never keeps one alive. Register
 * appends, and TickAll walks a copy of the list and calls Rebuild on the atlases that still exist.
 */
#include "assets/atlas/AtlasRegistry.h"

#include <algorithm>
#include <exception>
#include <string>

#include "assets/loaders/GuardedCall.h"
#include "assets/atlas/RenderTextureAtlas.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"

namespace club {

void AtlasRegistry::Register(const std::shared_ptr<RenderTextureAtlas>& atlas) {
  if (!atlas || !engine::Application::IsPlaying()) return;
  const bool listed = std::any_of(atlases_.begin(), atlases_.end(),
                                  [&](const std::weak_ptr<RenderTextureAtlas>& entry) { return entry.lock() == atlas; });
  if (!listed) atlases_.push_back(atlas);
}

void AtlasRegistry::Unregister(const RenderTextureAtlas* atlas) {
  // Entries whose atlas is already gone are swept out here as well; TickAll only skips them.
  std::erase_if(atlases_, [atlas](const std::weak_ptr<RenderTextureAtlas>& entry) {
    const std::shared_ptr<RenderTextureAtlas> listed = entry.lock();
    return !listed || listed.get() == atlas;
  });
}

void AtlasRegistry::TickAll() {
  // A rebuild may make or release atlases; the walk covers the ones listed when it started.
  const std::vector<std::weak_ptr<RenderTextureAtlas>> snapshot = atlases_;
  for (const std::weak_ptr<RenderTextureAtlas>& entry : snapshot) {
    const std::shared_ptr<RenderTextureAtlas> atlas = entry.lock();
    if (!atlas) continue;
    // The locked pointer keeps this atlas alive until its Rebuild returns, even if the last other
    // owner lets go meanwhile.
    GuardedCall("AtlasRegistry.TickAll", [&] { atlas->Rebuild(); });
  }
}

}  // namespace club
