/*
 * Keeps one process-wide table of layer names behind a mutex and looks it up both ways, by linear
 * search for a name and by index for a number. Names go out as copies, so a result stays valid
 * when another thread renames the layer.
 */
#include "platform/engine/LayerMask.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

struct LayerNames {
  std::mutex mutex;
  std::array<std::string, LayerMask::kLayerCount> names{};
  LayerNames() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "User";
    names[9] = "Player";
    names[10] = "NPC";
    names[11] = "Object";
    names[12] = "PointToObject";
    names[13] = "Terrain";
  }
};

LayerNames& Names() {
  static LayerNames names;
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so without this test an empty name would match the first
  // of them, layer 3 at start-up.
  if (name.empty()) return -1;
  LayerNames& table = Names();
  std::lock_guard lock(table.mutex);
  for (int i = 0; i < kLayerCount; ++i) {
    if (table.names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  LayerNames& table = Names();
  std::lock_guard lock(table.mutex);
  return table.names[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  LayerNames& table = Names();
  std::lock_guard lock(table.mutex);
  table.names[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
