/*
 * Holds strong references to owned assets and orphans, and weak ones to tracked assets, with
 * origins kept apart in a map by instance ID. Adopting also tracks, and tracking triggers
 * compaction once the lists reach a threshold, so dead entries are swept in batches.
 */
#include "platform/engine/assets/AssetStore.h"

#include <algorithm>

#include "platform/engine/assets/AssetTypes.h"

namespace engine {

AssetStore& AssetStore::Instance() {
  static AssetStore* store = new AssetStore();  // never destroyed: assets may outlive static teardown
  return *store;
}

AssetStore::AssetStore() {
  RegisterAssetTypes();
}

void AssetStore::AdoptObject(std::shared_ptr<Object> asset) {
  if (asset == nullptr) return;
  // Tracking comes before the move, which leaves `asset` null.
  Track(asset);
  owned_.push_back(std::move(asset));
}

void AssetStore::Track(const std::shared_ptr<Object>& asset) {
  if (asset == nullptr) return;
  tracked_.push_back(asset);
  if (tracked_.size() + owned_.size() >= compactAt_) Compact();
}

void AssetStore::AddOrphan(std::shared_ptr<Object> asset) {
  if (asset == nullptr || asset->IsDestroyed()) return;
  orphans_.push_back(std::move(asset));
}

void AssetStore::SetOrigin(const Object& asset, AssetOrigin origin) {
  origins_[asset.GetInstanceID()] = std::move(origin);
}

const AssetOrigin* AssetStore::FindOrigin(const Object& asset) const {
  auto it = origins_.find(asset.GetInstanceID());
  // The pointer survives later insertions into the map, but not the erasure of this entry.
  return it == origins_.end() ? nullptr : &it->second;
}

void AssetStore::Compact() {
  auto dead = [](const std::shared_ptr<Object>& o) { return o->IsDestroyed(); };
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(), dead), owned_.end());
  orphans_.erase(std::remove_if(orphans_.begin(), orphans_.end(), dead), orphans_.end());
  std::erase_if(tracked_, [](const std::weak_ptr<Object>& weak) {
    auto strong = weak.lock();
    return strong == nullptr || strong->IsDestroyed();
  });
  // Doubling spreads the cost of sweeps: 300 entries left set the next one at 600, while 100 left
  // give the minimum of 256.
  compactAt_ = std::max<std::size_t>(256, 2 * (tracked_.size() + owned_.size()));
}

std::size_t AssetStore::UnloadUnusedOrphans() {
  std::size_t count = 0;
  std::vector<std::shared_ptr<Object>> keep;
  for (auto& orphan : orphans_) {
    if (orphan->IsDestroyed()) continue;
    // A count of 1 means only orphans_ holds it; weak entries in tracked_ do not count.
    if (orphan.use_count() == 1) {
      origins_.erase(orphan->GetInstanceID());
      DestroyImmediate(orphan.get());
      ++count;
    } else {
      keep.push_back(std::move(orphan));
    }
  }
  orphans_ = std::move(keep);
  Compact();
  return count;
}

void AssetStore::DestroyAll() {
  // The lists are emptied first, so a destruction that calls back into the store cannot change the
  // vectors being looped over.
  auto owned = std::move(owned_);
  auto orphans = std::move(orphans_);
  owned_.clear();
  orphans_.clear();
  for (auto& o : owned) DestroyImmediate(o.get());
  for (auto& o : orphans) DestroyImmediate(o.get());
  origins_.clear();
  Compact();
}

}  // namespace engine
