#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AsyncOperation.h"
#include "platform/engine/assets/BundleFormat.h"

namespace engine {

class AssetBundle;
class GameObject;
class Stream;

// Loading a bundle asynchronously; GetAssetBundle before it is done loads it at once.
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  // Null when the load failed.
  AssetBundle* GetAssetBundle();

 private:
  friend class AssetBundle;
  struct Source {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<Stream> stream;
    int kind = 0;  // 0 path, 1 memory, 2 stream
  };
  explicit AssetBundleCreateRequest(Source source) : source_(std::move(source)) {}
  bool Step() override;

  Source source_;
  std::weak_ptr<Object> bundle_;
};

// Loading assets of a bundle asynchronously (one asset per step); GetAsset before it is done
// loads at once.
class AssetBundleRequest : public AsyncOperation {
 public:
  // The first asset (null when none loaded).
  Object* GetAsset();
  std::vector<Object*> GetAllAssets();

 private:
  friend class AssetBundle;
  AssetBundleRequest(AssetBundle* bundle, std::vector<std::size_t> entries);
  bool Step() override;

  std::weak_ptr<Object> bundle_;
  std::vector<std::size_t> entries_;
  std::size_t next_ = 0;
  std::vector<std::weak_ptr<Object>> assets_;
};

// A loaded bundle file (format in README.md): named assets read on demand, and scene paths.
// Loaded bundles are owned by the asset layer until Unload. Main thread only.
//
// Names given to LoadAsset and Contains match an entry's path ("Assets/Arts/ui/icon/gold.png"),
// its path without the extension, or its object name ("gold"), ignoring case. With a type, only
// entries that load as that type or a type derived from it match.
class AssetBundle : public Object {
 public:
  // Null (logged) for a missing, truncated, corrupt or wrong-format file, and when a bundle of the
  // same name is already loaded.
  static AssetBundle* LoadFromFile(const std::filesystem::path& path);
  static AssetBundle* LoadFromMemory(std::vector<std::uint8_t> bytes);
  // The bundle reads from the stream as long as it is loaded; the caller keeps and closes it.
  static AssetBundle* LoadFromStream(std::shared_ptr<Stream> stream);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<std::uint8_t> bytes);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromStreamAsync(std::shared_ptr<Stream> stream);

  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  // By the bundle name the file carries.
  static AssetBundle* FindLoaded(std::string_view bundleName);
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  // The name the file carries (the object name starts as this and may be changed).
  const std::string& GetBundleName() const noexcept { return toc_.name; }

  // Null (logged when the bytes do not decode) when no entry matches.
  Object* LoadAsset(std::string_view name, const TypeInfo* type = nullptr);
  template <class T>
  T* LoadAsset(std::string_view name) {
    return dynamic_cast<T*>(LoadAsset(name, TypeRegistry::Instance().Of<T>()));
  }
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, const TypeInfo* type = nullptr);
  std::vector<Object*> LoadAllAssets(const TypeInfo* type = nullptr);
  std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(const TypeInfo* type = nullptr);

  // Entry paths as built (scenes not included).
  std::vector<std::string> GetAllAssetNames() const;
  std::vector<std::string> GetAllScenePaths() const;
  bool Contains(std::string_view name) const;
  bool IsStreamedSceneAssetBundle() const noexcept { return !toc_.scenes.empty(); }
  // The stored scene of that path (or scene name), or nullopt.
  std::optional<std::vector<std::uint8_t>> ReadScene(std::string_view scenePathOrName);
  std::string FindScenePath(std::string_view scenePathOrName) const;
  // The roots of a stored scene as template trees (the scene loader copies them into the scene).
  bool DecodeScene(std::string_view scenePathOrName, std::vector<std::shared_ptr<GameObject>>& roots,
                   std::string* error);

  // Without its objects, what was loaded stays usable until unused; with them, every object loaded
  // from the bundle is destroyed. The bundle itself is destroyed either way.
  void Unload(bool unloadAllLoadedObjects);

  struct Key {};
  AssetBundle(Key, BundleToc toc, std::shared_ptr<Stream> stream, bool ownsStream, std::string source);
  ~AssetBundle() override;

 private:
  friend class AssetBundleRequest;
  friend class BundleResolver;

  static AssetBundle* Open(std::shared_ptr<Stream> stream, bool ownsStream, const std::string& source);
  std::vector<std::size_t> FindEntries(std::string_view name, const TypeInfo* type) const;
  std::shared_ptr<Object> LoadEntry(std::size_t index);

  BundleToc toc_;
  std::shared_ptr<Stream> stream_;
  bool ownsStream_;
  std::string source_;
  std::vector<std::shared_ptr<Object>> loaded_;  // per entry
  std::vector<bool> loading_;                    // per entry, against reference cycles
};

}  // namespace engine
