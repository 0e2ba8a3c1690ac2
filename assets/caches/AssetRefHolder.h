#pragma once

#include "assets/caches/AssetRefSet.h"
#include "platform/engine/MonoBehaviour.h"

namespace club {

// A component owning a set of references, released when it is destroyed.
class AssetRefHolder : public engine::MonoBehaviour {
 public:
  void AddRef(const AssetRefPtr& ref) { refs_.Add(ref); }
  bool RemoveRef(const AssetRefPtr& ref) { return refs_.Remove(ref); }
  const AssetRefSet& Refs() const { return refs_; }

  std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<AssetRefHolder>(); }

 protected:
  void OnDestroy() override { refs_.ReleaseAll(); }

 private:
  AssetRefSet refs_;
};

}  // namespace club
