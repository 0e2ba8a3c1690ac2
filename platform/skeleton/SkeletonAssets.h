#pragma once

#include <memory>
#include <string>

namespace engine {
class SkeletonDataAsset;
}

namespace skeleton {

class Atlas;
class SkeletonData;

// The runtime's view of the engine's stored skeleton data: the skeleton file parsed (our JSON
// form) and the atlas text parsed, each once per loaded asset (a cache keyed by the live asset,
// main thread only). The asset's default mix becomes the data's default mix. Null, with the reason
// in `error` and logged once per asset, when the bytes do not parse.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const engine::SkeletonDataAsset& asset,
                                                     std::string* error = nullptr);
// Null when the asset has no atlas text or it does not parse.
std::shared_ptr<const Atlas> LoadAtlas(const engine::SkeletonDataAsset& asset, std::string* error = nullptr);

}  // namespace skeleton
