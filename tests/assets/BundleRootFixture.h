#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/loaders/AssetLoader.h"
#include "assets/bundles/BundleManager.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {

// A bundle root built by the bundle tool from text sources, with its enciphered asset map, an
// asset loader and a deterministic player.
class BundleRootFixture : public ::testing::Test {
 protected:
  BundleRootFixture();
  ~BundleRootFixture() override;

  // Text assets "Assets/Arts/<name>.txt" holding their own name (or a file the test wrote under
  // SourceDir() at that path); `bundles` maps a bundle name to
  // its asset names and dependencies. Built into Root() with the file key unless `keyed` is false.
  // `extraFiles` are written as they are (JSON); those ending in ".scene" are built as scenes.
  struct BundleSource {
    std::string name;
    std::vector<std::string> assets;
    std::vector<std::string> dependencies;
  };
  void Build(const std::vector<BundleSource>& bundles, bool keyed = true,
             const std::map<std::string, nlohmann::json>& extraFiles = {},
             const std::vector<std::string>& extraMapLines = {}, const std::string& manifestName = {});
  // A root over Root() (reading keyed files through BundleFileStream when `keyed`), its manifest
  // loaded with that LRU capacity.
  std::shared_ptr<BundleManager> MakeRoot(std::int32_t lruCapacity = 25, bool keyed = true);
  // Ticks until the request finished (at most `frames` frames); false when it did not.
  bool TickUntilFinished(const AssetLoadRequestPtr& request, int frames = 20);
  static std::string TextOf(const AssetLoadRequestPtr& request);
  std::filesystem::path Root() const { return dir.Path() / "AssetBundle"; }
  std::filesystem::path SourceDir() const { return dir.Path() / "src"; }
  static std::string PathOf(const std::string& asset) { return "Assets/Arts/" + asset; }

  test_support::TempDir dir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
  AssetLoader* loader = nullptr;
};

}  // namespace club::test
