/*
 * Parses an engine asset's skeleton bytes and atlas text on first request and hands out the shared
 * result afterwards. Both loaders go through Lookup, which finds or makes the asset's cache entry,
 * and each fills only its own half, so asking for one does not parse the other. Failures are
 * cached too, along with their text.
 */
#include "platform/skeleton/SkeletonAssets.h"

#include <map>
#include <string_view>

#include "platform/engine/Console.h"
// Its header needs the complete texture type first.
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/SkeletonData.h"

namespace skeleton {
namespace {

// What was made of one asset; the weak pointer tells a live asset from a new one at the same address.
struct Parsed {
  std::weak_ptr<const engine::Object> asset;
  std::shared_ptr<const SkeletonData> data;
  std::shared_ptr<const Atlas> atlas;
  std::string dataError, atlasError;
  // Set before parsing starts. A null pointer with its flag set is therefore a known failure,
  // which is not tried or logged again.
  bool dataDone = false, atlasDone = false;
};

// Each call first drops the entries whose asset is gone. A std::map does not move its elements, so
// the returned reference holds until a later call erases that entry.
Parsed& Lookup(const engine::SkeletonDataAsset& asset) {
  static std::map<const engine::SkeletonDataAsset*, Parsed> cache;
  std::erase_if(cache, [](const auto& item) { return item.second.asset.expired(); });
  Parsed& parsed = cache[&asset];
  std::shared_ptr<const engine::Object> self = asset.weak_from_this().lock();
  if (parsed.asset.lock() != self) parsed = Parsed{};
  parsed.asset = self;
  return parsed;
}

}  // namespace

std::shared_ptr<const SkeletonData> LoadSkeletonData(const engine::SkeletonDataAsset& asset,
                                                     std::string* error) {
  Parsed& parsed = Lookup(asset);
  if (!parsed.dataDone) {
    parsed.dataDone = true;
    const auto& bytes = asset.GetSkeletonData();
    std::string why;
    std::shared_ptr<SkeletonData> data = SkeletonData::TryParse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
    if (data) {
      try {
        // Replaces the default mix read from the file. It is done before the data is stored,
        // because callers receive it as const.
        data->GetMixTable().SetDefaultMix(asset.GetDefaultMix());
      } catch (const std::invalid_argument&) {
        // A bad stored default keeps the file's own.
      }
      parsed.data = std::move(data);
    } else {
      parsed.dataError = "skeleton data " + asset.GetName() + ": " + why;
      engine::Console::LogError(parsed.dataError, &asset);
    }
  }
  // Written on every call, so a success empties the caller's string.
  if (error != nullptr) *error = parsed.dataError;
  return parsed.data;
}

std::shared_ptr<const Atlas> LoadAtlas(const engine::SkeletonDataAsset& asset, std::string* error) {
  Parsed& parsed = Lookup(asset);
  if (!parsed.atlasDone) {
    parsed.atlasDone = true;
    std::string why;
    // An absent atlas only fills the error text; unlike a parse failure, it is not logged.
    if (asset.GetAtlasText().empty()) {
      parsed.atlasError = "skeleton data " + asset.GetName() + " has no atlas";
    } else if (!(parsed.atlas = Atlas::TryParse(asset.GetAtlasText(), &why))) {
      parsed.atlasError = "atlas of " + asset.GetName() + ": " + why;
      engine::Console::LogError(parsed.atlasError, &asset);
    }
  }
  if (error != nullptr) *error = parsed.atlasError;
  return parsed.atlas;
}

}  // namespace skeleton
