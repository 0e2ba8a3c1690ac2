#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// Where a loaded asset came from; references to it are written in this form.
struct AssetOrigin {
  std::string bundle;  // bundle name; empty for built-in resources
  std::string path;    // asset path inside the bundle, or the built-in resource path
  bool builtin = false;
};

// Owner of the assets that no bundle owns: assets made at run time (new textures, material copies),
// the objects a bundle kept when it was unloaded without its objects, and the built-in resources.
// It also keeps a weak list of every live asset for lookups by type and name. Main thread only.
class AssetStore {
 public:
  static AssetStore& Instance();

  // Takes ownership of a run-time asset (destroy it with engine::Destroy when done).
  template <class T>
  T* Adopt(std::shared_ptr<T> asset) {
    T* raw = asset.get();
    AdoptObject(std::move(asset));
    return raw;
  }
  void AdoptObject(std::shared_ptr<Object> asset);
  // Lists an asset owned elsewhere (a bundle's objects) for lookups.
  void Track(const std::shared_ptr<Object>& asset);
  // Keeps the objects of a bundle unloaded without its objects until they are unused.
  void AddOrphan(std::shared_ptr<Object> asset);

  void SetOrigin(const Object& asset, AssetOrigin origin);
  // Null for assets made at run time.
  const AssetOrigin* FindOrigin(const Object& asset) const;

  // Live tracked assets that are a T (derived types count), in the order they appeared.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> found;
    for (const auto& weak : tracked_) {
      if (auto strong = weak.lock(); strong && !strong->IsDestroyed()) {
        if (auto* match = dynamic_cast<T*>(strong.get())) found.push_back(match);
      }
    }
    return found;
  }

  // Destroys every kept orphan that nothing else holds; returns how many went.
  std::size_t UnloadUnusedOrphans();
  std::size_t GetOwnedCount() const noexcept { return owned_.size() + orphans_.size(); }
  // Destroys every owned asset and orphan (shutdown and tests).
  void DestroyAll();

 private:
  AssetStore();
  void Compact();

  std::vector<std::shared_ptr<Object>> owned_;
  std::vector<std::shared_ptr<Object>> orphans_;
  std::vector<std::weak_ptr<Object>> tracked_;
  std::unordered_map<int, AssetOrigin> origins_;
  std::size_t compactAt_ = 256;
};

}  // namespace engine
