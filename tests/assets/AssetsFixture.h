/*
 * Gives each asset test reset global state, a temporary data folder and a small set of bundles to
 * load. The constructor points the engine at the folder and clears the static state, and the
 * destructor unloads the bundles and clears most of it again. In between, a test calls
 * BuildContent for the files and Start for the facade and loader, then moves time on with Tick or
 * Settle.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "assets/loaders/AssetLoader.h"
#include "assets/bundles/AssetSystemTypes.h"
#include "assets/loaders/Assets.h"
#include "assets/objects/AudioMgr.h"
#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "core/app/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/ui/UITypes.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "tests/assets/BundleFolderBuilder.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {

// A data folder whose bundle root holds panels, textures, sprites, an icon, object and cinema
// templates and audio clips, built by the bundle tool; the facade is started by Start().
class AssetsFixture : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the temporary folder already exists when its
  // path is set as the data folder.
  AssetsFixture() {
    engine::LaunchSettings::SetDataDir(dir.Path() / "data");
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
    AppConfig::ResetToDefaults();
    ResourcesSetting::ResetForTests();
    ResourcePaths::ResetAllForTests();
    RegisterAssetSystemTypes();
    engine::UI::RegisterUITypes();
    AssetLoader::ResetForTests();
    AssetLoader::ResetModeForTests();
    Assets::ResetForTests();
    AudioMgr::ResetForTests();
    AudioMgr::InCallRoom = nullptr;
    engine::AudioListener::SetPause(false);
  }
  // This body runs before the members are destroyed, so the player and the folder still exist
  // while the bundles are unloaded.
  ~AssetsFixture() override {
    engine::AssetBundle::UnloadAllAssetBundles(true);
    Assets::ResetForTests();
    AudioMgr::ResetForTests();
    AudioMgr::InCallRoom = nullptr;
    engine::AudioListener::SetPause(false);
    AssetLoader::ResetModeForTests();
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
    AppConfig::ResetToDefaults();
  }

  void BuildContent() {
    content.Template("Assets/Arts/ui/panel/p_testPanel.prefab");
    content.Template("Assets/Arts/ui/panel/p_otherPanel.prefab");
    content.Bundle("ui_panel/panels.bundle", {"Assets/Arts/ui/panel/"});
    // Two textures share the name bg.png and differ only in folder, while fade.png exists under
    // Alpha alone.
    content.Png("Assets/Arts/ui/texture/NoneAlpha/bg.png");
    content.Png("Assets/Arts/ui/texture/Alpha/bg.png");
    content.Png("Assets/Arts/ui/texture/Alpha/fade.png");
    content.Bundle("ui_texture/textures.bundle", {"Assets/Arts/ui/texture/"});
    content.Png("Assets/Arts/ui/sprite/common/gold.png", true);
    content.Png("Assets/Arts/ui/sprite/common/silver.png", true);
    content.Bundle("ui_sprite/common.bundle", {"Assets/Arts/ui/sprite/common/"});
    content.Png("Assets/Arts/ui/icon/star.png");
    content.Bundle("ui_icon/icons.bundle", {"Assets/Arts/ui/icon/"});
    content.Template("Assets/Arts/object/prefab/chip.prefab");
    content.Template("Assets/Arts/cinema/intro.prefab");
    content.Bundle("object/objects.bundle", {"Assets/Arts/object/prefab/", "Assets/Arts/cinema/"});
    for (const char* clip : {"click", "coin", "deal", "win", "lose", "flip"}) {
      content.Wav(std::string("Assets/Arts/audio/") + clip + ".wav", 2.0);
    }
    // At 0.125 s a frame, 30 s is 240 frames, longer than Settle can run, while the 2 s clips last
    // 16.
    content.Wav("Assets/Arts/audio/bgm.wav", 30.0);
    content.Wav("Assets/Arts/audio/bgm_room.wav", 30.0);
    content.Bundle("audio/audio.bundle", {"Assets/Arts/audio/"});
    content.Build(Assets::BundleRootPath());
  }

  // The facade and its bundle root.
  void Start() {
    // The instances are fetched here and not in the constructor, so a test can change settings or
    // build content first.
    assets = Assets::Instance();
    loader = AssetLoader::Instance();
  }
  // 0.125 is exact in binary, so eight frames add up to exactly one second.
  void Tick(int frames = 1) { player.Tick(frames, 0.125); }
  // Ticks until the loader has nothing queued or in flight (at most 200 frames), then one more.
  void Settle() {
    // Before Start the loader is null and this ticks just once. Reaching the limit raises no
    // failure, so tests must check the outcome themselves.
    for (int i = 0; i < 200 && loader != nullptr && loader->IsBusy(); ++i) Tick();
    Tick();
  }

  // Declared first because content's initialiser uses its path; members are destroyed in reverse
  // order, so the folder object goes last.
  test_support::TempDir dir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
  BundleFolderBuilder content{dir.Path() / "src"};
  // Both pointers stay null until Start and are not deleted here.
  Assets* assets = nullptr;
  AssetLoader* loader = nullptr;
};

}  // namespace club::test
