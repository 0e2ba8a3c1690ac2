#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace club {

class AssetRefManager;

// A counted hold on one loaded object. An asset's reference points to its bundle's reference
// (parent): the first holder of an asset raises the bundle by one, the last one releasing it lowers
// the bundle again, so a bundle stays while any of its assets is held. Main thread only.
class AssetRef {
 public:
  AssetRef(engine::Object* asset, const std::shared_ptr<AssetRefManager>& manager);

  void AddRef();
  // Below zero is corrected to zero (with a warning); the parent is then left alone.
  void UnRef();
  // The manager that made it still knows it (not destroyed, manager still alive).
  bool IsManaged() const { return !manager_.expired(); }
  bool IsReferenced() const { return IsManaged() && refCount_ > 0; }
  // Count 0; manager, parent and object cleared.
  void Destroy();
  // "{name},refCount({count})", "[none]" for no object.
  std::string ToString() const;

  engine::Object* Asset() const { return asset_.Get(); }
  void SetAsset(engine::Object* asset) { asset_ = asset; }
  std::int32_t RefCount() const { return refCount_; }
  void SetRefCount(std::int32_t count) { refCount_ = count; }
  std::shared_ptr<AssetRefManager> Manager() const { return manager_.lock(); }
  const std::shared_ptr<AssetRef>& Parent() const { return parent_; }
  void SetParent(std::shared_ptr<AssetRef> parent) { parent_ = std::move(parent); }

 private:
  engine::Ref<engine::Object> asset_;
  std::int32_t refCount_ = 0;
  // Weak: a manager replaced by a new manifest load leaves its references unmanaged instead of
  // pointing at freed memory.
  std::weak_ptr<AssetRefManager> manager_;
  std::shared_ptr<AssetRef> parent_;
};

using AssetRefPtr = std::shared_ptr<AssetRef>;

}  // namespace club
