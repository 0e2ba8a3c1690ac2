#pragma once

#include <cstdint>
#include <vector>

#include "assets/caches/AssetRef.h"

namespace club {

class AssetLoadResult;

// The references one holder owns, each at most once and counted once. Main thread only.
class AssetRefSet {
 public:
  AssetRefSet() = default;
  AssetRefSet(const AssetRefSet&) = delete;
  AssetRefSet& operator=(const AssetRefSet&) = delete;

  // Nothing for an absent, unmanaged or already listed reference; else AddRef and append.
  void Add(const AssetRefPtr& ref);
  // UnRef when it was listed and is still managed; whether it was listed.
  bool Remove(const AssetRefPtr& ref);
  void RemoveResult(const AssetLoadResult& result);
  void AddAll(const AssetRefSet& other);
  void AddAll(const std::vector<AssetRefPtr>& refs);
  // UnRef of every entry still managed (destroyed ones are skipped), then empty.
  void ReleaseAll();
  bool Contains(const AssetRefPtr& ref) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(refs_.size()); }
  const std::vector<AssetRefPtr>& Refs() const { return refs_; }

 private:
  std::vector<AssetRefPtr> refs_;
};

}  // namespace club
