/*
 * Counts the holders of one object and passes on to the parent only the steps from 0 to 1 and from
 * 1 to 0, so three holders of an asset weigh as one on its bundle.
 */
#include "assets/caches/AssetRef.h"

#include "platform/engine/Console.h"

namespace club {

AssetRef::AssetRef(engine::Object* asset, const std::shared_ptr<AssetRefManager>& manager)
    : asset_(asset), manager_(manager) {}

void AssetRef::AddRef() {
  ++refCount_;
  if (refCount_ == 1 && parent_) parent_->AddRef();
}

void AssetRef::UnRef() {
  --refCount_;
  // Returning early keeps a surplus release from lowering the parent a second time.
  if (refCount_ < 0) {
    engine::Console::LogWarning("AssetRef::UnRef refCount < 0");
    refCount_ = 0;
    return;
  }
  if (refCount_ == 0 && parent_) parent_->UnRef();
}

void AssetRef::Destroy() {
  refCount_ = 0;
  manager_.reset();
  parent_.reset();
  asset_.Reset();
}

std::string AssetRef::ToString() const {
  const engine::Object* asset = asset_.Get();
  return (asset != nullptr ? asset->GetName() : std::string("[none]")) + ",refCount(" +
         std::to_string(refCount_) + ")";
}

}  // namespace club
