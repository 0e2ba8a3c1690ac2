/*
 * Sets up a data folder, loader settings and singletons for loader tests, and tears them down
 * again after each case. A test declares sources and bundles on `content`, calls BuildBundles to
 * write them into the downloaded bundle folder, starts loads through Load and drives them with
 * Tick or TickUntil. The settings and singletons are process-wide, which is why both the
 * constructor and the destructor reset them.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "assets/bundles/AssetSystemTypes.h"
#include "assets/loaders/BaseLoader.h"
#include "assets/loaders/LoaderGroup.h"
#include "assets/loaders/LoaderManager.h"
#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "core/app/AppConfig.h"
#include "startup/AppFacade.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Resources.h"
#include "tests/assets/BundleFolderBuilder.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {

// A data folder whose downloaded bundle folder is built by the bundle tool from the sources a test
// writes, a fresh app facade without a loader manager, and a deterministic player.
class LoaderFixture : public ::testing::Test {
 protected:
  LoaderFixture() {
    // The data folder comes first, before the path and settings classes are reset and used, so
    // that the case works inside its own temporary folder.
    engine::LaunchSettings::SetDataDir(dir.Path() / "data");
    AppConfig::ResetToDefaults();
    ResourcesSetting::ResetForTests();
    ResourcesSetting::SetPlatform(engine::RuntimePlatform::Android);
    ResourcePaths::ResetAllForTests();
    RegisterAssetSystemTypes();
    AppFacade::ResetForTests();
    LoaderManager::ResetForTests();
  }
  ~LoaderFixture() override {
    // Exists() keeps the teardown from creating a facade just to shut it down. The frame that
    // follows runs after the shutdown but before the singletons are reset and the bundles
    // unloaded.
    if (AppFacade::Exists()) AppFacade::Instance().ShutdownAll();
    player.Tick(1, 0.1);
    AppFacade::ResetForTests();
    LoaderManager::ResetForTests();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    AppConfig::ResetToDefaults();
    ResourcesSetting::ResetForTests();
  }

  static std::string BundleDir() { return ResourcePaths::PersistentBundleDir(); }
  // Builds the bundles declared on `content` into the bundle folder.
  void BuildBundles() { content.Build(std::filesystem::path(BundleDir()).parent_path()); }
  // A bundle of one text asset holding `text`.
  void TextBundle(const std::string& bundle, const std::string& text) {
    // The counter gives each call its own source path (0.txt, 1.txt and so on), so two bundles
    // with equal text still hold different assets.
    const std::string source = "Assets/Arts/text/" + std::to_string(textCount_++) + ".txt";
    content.File(source, text);
    content.Bundle(bundle, {source});
  }
  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The parent folder is created first, since opening an output file does not create folders.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void Tick(int frames = 1, double dt = 0.1) { player.Tick(frames, dt); }
  // Frames with short real pauses (web transfers), until done or the deadline passes.
  bool TickUntil(const std::function<bool()>& done, int seconds = 10) {
    // The deadline is real time, while each frame advances the game by a fixed 1/64 s. The sleep
    // lets threads outside the frame loop get on with a transfer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      player.Tick(1, 1.0 / 64);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The condition is asked once more, so a result that came with the last frame counts even if
    // the deadline has passed.
    return done();
  }

  LoaderManager* Manager() { return LoaderManager::Instance(); }
  LoaderPtr Load(const std::string& path, LoaderCallback callback = {},
                 club::AssetType type = AssetType_Default, bool fromWeb = false) {
    return Manager()->Load(path, std::move(callback), false, type, Type_Default, fromWeb);
  }

  test_support::TempDir dir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
  // Initialised from `dir`, which therefore has to be declared above it; members are set up in
  // declaration order.
  BundleFolderBuilder content{dir.Path() / "src"};

 private:
  int textCount_ = 0;
};

}  // namespace club::test
