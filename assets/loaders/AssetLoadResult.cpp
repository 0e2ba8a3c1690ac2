/*
 * Judges validity from the reference at each call, not from the stored status: once the reference
 * is no longer managed, Status may still read Succeed while Asset gives null and counting does
 * nothing.
 */
#include "assets/loaders/AssetLoadResult.h"

namespace club {

AssetLoadResult::AssetLoadResult(AssetRefPtr ref)
    : ref_(std::move(ref)),
      status_(ref_ && ref_->Asset() != nullptr ? AssetLoadStatus::Succeed : AssetLoadStatus::NotExist) {}

bool AssetLoadResult::IsValid() const {
  return ref_ && ref_->IsManaged() && ref_->Asset() != nullptr;
}

engine::Object* AssetLoadResult::Asset() const {
  return ref_ && ref_->IsManaged() ? ref_->Asset() : nullptr;
}

void AssetLoadResult::AddRef() const {
  if (IsValid()) ref_->AddRef();
}

std::int32_t AssetLoadResult::Release() const {
  if (!IsValid()) return 0;
  ref_->UnRef();
  return ref_->RefCount();
}

}  // namespace club
