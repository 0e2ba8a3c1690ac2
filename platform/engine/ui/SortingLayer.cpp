/*
 * Keeps one process-wide list of layer names, in which a name's position is both its id and its
 * drawing rank. Every method fetches that list and holds its mutex for the whole call, and names
 * go out as copies, so callers do not read shared strings unlocked. Names are only appended, so an
 * id once handed out stays good.
 */
#include "platform/engine/ui/SortingLayer.h"

#include <mutex>

namespace engine::UI {
namespace {

struct Layers {
  std::mutex mutex;
  std::vector<std::string> names{"Default"};  // id = index, value = index
};

Layers& TheLayers() {
  static Layers layers;
  return layers;
}

}  // namespace

int SortingLayer::Add(std::string_view name) {
  Layers& layers = TheLayers();
  std::lock_guard lock(layers.mutex);
  // Names stay unique: with Default and HUD stored, adding HUD again returns 1 and appends
  // nothing.
  for (std::size_t i = 0; i < layers.names.size(); ++i) {
    if (layers.names[i] == name) return static_cast<int>(i);
  }
  layers.names.emplace_back(name);
  return static_cast<int>(layers.names.size() - 1);
}

int SortingLayer::NameToID(std::string_view name) {
  Layers& layers = TheLayers();
  std::lock_guard lock(layers.mutex);
  for (std::size_t i = 0; i < layers.names.size(); ++i) {
    if (layers.names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string SortingLayer::IDToName(int id) {
  Layers& layers = TheLayers();
  std::lock_guard lock(layers.mutex);
  if (id < 0 || static_cast<std::size_t>(id) >= layers.names.size()) return {};
  return layers.names[static_cast<std::size_t>(id)];
}

int SortingLayer::GetLayerValueFromID(int id) {
  Layers& layers = TheLayers();
  std::lock_guard lock(layers.mutex);
  if (id < 0 || static_cast<std::size_t>(id) >= layers.names.size()) return 0;
  return id;
}

std::vector<std::string> SortingLayer::GetLayerNames() {
  Layers& layers = TheLayers();
  std::lock_guard lock(layers.mutex);
  return layers.names;
}

}  // namespace engine::UI
