#pragma once

// What the asset benchmarks share: keyed bundles with their enciphered map, built once per run in
// a temporary folder, and the asset loader set up over them.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "assets/bundles/AssetBundleMap.h"
#include "assets/loaders/AssetLoader.h"
#include "assets/bundles/AssetSystemTypes.h"
#include "assets/bundles/BundleFileStream.h"
#include "assets/bundles/BundleManager.h"
#include "core/app/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "tests/support/AssetMapCipher.h"
#include "tools/bundletool/BundleBuilder.h"

namespace club::bench {

class BenchBundles {
 public:
  // Writes the sources below "<folder>/src" and returns the bundle description.
  using WriteSources = std::function<nlohmann::json(const std::filesystem::path& sourceDir)>;

  // prefix: the temporary folder's name before the process id.
  BenchBundles(const std::string& prefix, const WriteSources& write) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    folder_.path = base;
    bundletool::BuildOptions options;
    options.sourceDir = base / "src";
    options.description = write(options.sourceDir);
    options.outDir = base / "AssetBundle";
    options.xorKey = AppConfig::BundleFileKey;
    options.assetMap = base / "map.txt";
    bundletool::Build(options);
    test::EncipherAssetMap(options.assetMap, options.outDir / AssetBundleMap::MapFileName);
    bundleDir_ = options.outDir;
  }

  // The bundles and their map; the data folder is its parent.
  const std::filesystem::path& BundleDir() const { return bundleDir_; }

 private:
  // Removes the run's bundles at exit, also after a failed build.
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code error;
      if (!path.empty()) std::filesystem::remove_all(path, error);
    }
  };

  Folder folder_;
  std::filesystem::path bundleDir_;
};

// The data folder over the bundles and the asset types registered, with the console quiet.
inline void PrepareBundleRun(const std::filesystem::path& bundleDir) {
  engine::LaunchSettings::SetDataDir(bundleDir.parent_path());
  java::JavaRuntime::Reset();
  AndroidNativeToolsBridge::ResetForTests();
  RegisterAssetSystemTypes();
  engine::Console::SetEcho(false);
}

// The asset loader afresh, reading the keyed bundles of the folder.
inline AssetLoader* FreshLoaderOver(const std::filesystem::path& bundleDir) {
  AssetLoader::ResetForTests();
  AssetLoader* loader = AssetLoader::Instance();
  std::shared_ptr<BundleManager> root = BundleManager::Create();
  root->StreamOpener = [](const std::string& path) { return std::make_shared<BundleFileStream>(path); };
  root->LoadManifest(bundleDir.string(), 25);
  loader->AddBundleRoot(root);
  return loader;
}

// Frames of 0.125 s until done() holds (at most 100,000); the frames it took.
inline int FramesUntil(engine::Player& player, const std::function<bool()>& done) {
  int frame = 0;
  while (!done() && frame < 100000) {
    player.Tick(1, 0.125);
    ++frame;
  }
  return frame;
}

}  // namespace club::bench
