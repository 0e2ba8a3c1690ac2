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

namespace engine {

class GameObject;
class Shader;

// Loading a built-in resource asynchronously; GetAsset before it is done loads it at once.
class ResourceRequest : public AsyncOperation {
 public:
  Object* GetAsset();

 private:
  friend class Resources;
  ResourceRequest(std::string path, const TypeInfo* type) : path_(std::move(path)), type_(type) {}
  bool Step() override;

  std::string path_;
  const TypeInfo* type_;
  std::weak_ptr<Object> asset_;
};

// The built-in resources: a read-only folder of source files of the asset kinds (the same files
// and import sidecars as the bundle tool reads; see AssetImport). A resource is addressed by its
// path under the folder without the extension ("ui/white", "Shaders/Gray"); '/' separates folders,
// and paths that leave the folder are refused. Loaded objects are kept for the process (cached
// per file). Main thread only.
class Resources {
 public:
  // Clears the cache of loaded resources (the objects stay alive while something holds them).
  static void SetRoot(std::filesystem::path folder);
  static const std::filesystem::path& GetRoot();

  // Null when nothing of that path (and type) is there. A PNG file also loads as a sprite of the
  // whole texture when a sprite is asked for.
  static Object* Load(std::string_view path, const TypeInfo* type = nullptr);
  template <class T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path, TypeRegistry::Instance().Of<T>()));
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, const TypeInfo* type = nullptr);
  // Frees the objects that unloaded bundles left behind and nothing holds any more.
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

  // The built-in shader file whose "name" is that (null when none).
  static Shader* FindBuiltinShader(std::string_view name);
  // Built-in scenes: paths under the folder without the extension, sorted.
  static std::vector<std::string> GetScenePaths();
  // The stored scene of that path or scene (file) name.
  static std::optional<std::vector<std::uint8_t>> ReadScene(std::string_view pathOrName);
  static bool DecodeScene(std::string_view pathOrName, std::vector<std::shared_ptr<GameObject>>& roots,
                          std::string* error);
};

}  // namespace engine
