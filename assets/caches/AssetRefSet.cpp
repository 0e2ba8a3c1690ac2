/*
 * Keeps a list in which each entry stands for exactly one AddRef, matched by one UnRef when the
 * entry is removed or released while still managed.
 */
#include "assets/caches/AssetRefSet.h"

#include <algorithm>

#include "assets/loaders/AssetLoadResult.h"

namespace club {

bool AssetRefSet::Contains(const AssetRefPtr& ref) const {
  return std::find(refs_.begin(), refs_.end(), ref) != refs_.end();
}

void AssetRefSet::Add(const AssetRefPtr& ref) {
  // Adding the same reference twice raises its count by 1, not 2, so a single Remove undoes both
  // calls.
  if (!ref || !ref->IsManaged() || Contains(ref)) return;
  ref->AddRef();
  refs_.push_back(ref);
}

bool AssetRefSet::Remove(const AssetRefPtr& ref) {
  const auto found = std::find(refs_.begin(), refs_.end(), ref);
  if (!ref || found == refs_.end()) return false;
  refs_.erase(found);
  if (ref->IsManaged()) ref->UnRef();
  return true;
}

void AssetRefSet::RemoveResult(const AssetLoadResult& result) {
  if (result.IsValid()) Remove(result.Ref());
}

void AssetRefSet::AddAll(const AssetRefSet& other) {
  if (&other == this) return;
  AddAll(other.refs_);
}

void AssetRefSet::AddAll(const std::vector<AssetRefPtr>& refs) {
  for (const AssetRefPtr& ref : refs) Add(ref);
}

void AssetRefSet::ReleaseAll() {
  // Swapping the list out first means the set is already empty when the first count drops.
  std::vector<AssetRefPtr> released;
  released.swap(refs_);
  for (const AssetRefPtr& ref : released) {
    if (ref->IsManaged()) ref->UnRef();
  }
}

}  // namespace club
