/*
 * Resolves fixed layer names to numbers through a small shared cache and applies layers to
 * objects, either to one object or to its whole subtree.
 */
#include "core/scene/LayerUtil.h"

#include "core/scene/SceneObjectUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"

namespace club {

namespace {

struct CachedLayer {
  const char* name;
  std::int32_t number = -1;
};

// The accessors below pick entries by position, so a new name goes at the end and the order must
// stay as it is.
CachedLayer cached[] = {{"User"}, {"Player"}, {"NPC"}, {"Object"}, {"PointToObject"}, {"Terrain"}};

std::int32_t Lookup(CachedLayer& layer) {
  // -1 means both "not looked up" and "not found", so a found number is kept while an unknown name
  // costs a lookup on each call.
  if (layer.number == -1) layer.number = engine::LayerMask::NameToLayer(layer.name);
  return layer.number;
}

}  // namespace

std::int32_t LayerUtil::UserLayer() { return Lookup(cached[0]); }
std::int32_t LayerUtil::PlayerLayer() { return Lookup(cached[1]); }
std::int32_t LayerUtil::NpcLayer() { return Lookup(cached[2]); }
std::int32_t LayerUtil::ObjectLayer() { return Lookup(cached[3]); }
std::int32_t LayerUtil::PointToObjectLayer() { return Lookup(cached[4]); }
std::int32_t LayerUtil::TerrainLayer() { return Lookup(cached[5]); }

void LayerUtil::SetLayer(engine::Transform* transform, std::int32_t layer, bool recursive) {
  if (!engine::IsAlive(transform)) return;
  if (recursive) {
    SceneObjectUtil::SetLayerRecursively(transform->GetGameObject(), layer);
  } else {
    transform->GetGameObject()->SetLayer(layer);
  }
}

void LayerUtil::ResetForTests() {
  for (CachedLayer& layer : cached) layer.number = -1;
}

}  // namespace club
