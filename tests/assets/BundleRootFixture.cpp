/*
 * Gives a bundle test clean process-wide state and a real bundle root to load from. Build turns
 * the listed assets into source files, runs the bundle tool over them and enciphers the asset map
 * into Root(). MakeRoot opens that folder afterwards, so it runs after Build and normally with the
 * same `keyed` value. Requests then advance as the fixture's player ticks, and TextOf reads what
 * arrived.
 */
#include "tests/assets/BundleRootFixture.h"

#include <fstream>

#include "assets/bundles/AssetSystemTypes.h"
#include "assets/bundles/BundleFileStream.h"
#include "core/app/AppConfig.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "tests/support/AssetMapCipher.h"
#include "tools/bundletool/BundleBuilder.h"

namespace club::test {

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// The data folder is set before the resets and registrations, and Instance() comes after them, so
// `loader` is the one this case works with and not a pointer taken before a reset.
BundleRootFixture::BundleRootFixture() {
  engine::LaunchSettings::SetDataDir(dir.Path());
  java::JavaRuntime::Reset();
  AndroidNativeToolsBridge::ResetForTests();
  RegisterAssetSystemTypes();
  AssetLoader::ResetForTests();
  AssetLoader::ResetModeForTests();
  BundleManager::VerboseLog = false;
  loader = AssetLoader::Instance();
}

BundleRootFixture::~BundleRootFixture() {
  // Bundles a root forgot at its disposal stay loaded in the engine; the next case starts clean.
  engine::AssetBundle::UnloadAllAssetBundles(true);
  AssetLoader::ResetModeForTests();
  java::JavaRuntime::Reset();
  AndroidNativeToolsBridge::ResetForTests();
  AppConfig::ResetToDefaults();
}

void BundleRootFixture::Build(const std::vector<BundleSource>& bundles, bool keyed,
                              const std::map<std::string, nlohmann::json>& extraFiles,
                              const std::vector<std::string>& extraMapLines,
                              const std::string& manifestName) {
  const std::filesystem::path source = dir.Path() / "src";
  nlohmann::json description = {{"bundles", nlohmann::json::array()}};
  if (!manifestName.empty()) description["manifest"] = manifestName;
  for (const BundleSource& bundle : bundles) {
    nlohmann::json assets = nlohmann::json::array();
    nlohmann::json scenes = nlohmann::json::array();
    // Each asset takes the first of three roads: a file already in the source folder, an entry of
    // `extraFiles`, or a generated text. A file the test wrote therefore wins over an extra file
    // of the same path.
    for (const std::string& asset : bundle.assets) {
      // A source file the test wrote itself (pictures, atlases).
      if (std::filesystem::exists(source / asset)) {
        assets.push_back(asset);
        continue;
      }
      if (const auto extra = extraFiles.find(asset); extra != extraFiles.end()) {
        WriteText(source / asset, extra->second.dump());
        (asset.ends_with(".scene") ? scenes : assets).push_back(asset);
        continue;
      }
      // With asset "a" this writes "a" into src/Assets/Arts/a.txt and lists "Assets/Arts/a.txt" in
      // the bundle.
      WriteText(source / (PathOf(asset) + ".txt"), asset);
      assets.push_back(PathOf(asset) + ".txt");
    }
    nlohmann::json entry = {{"name", bundle.name}, {"assets", assets}, {"dependencies", bundle.dependencies}};
    if (!scenes.empty()) entry["scenes"] = scenes;
    description["bundles"].push_back(std::move(entry));
  }
  bundletool::BuildOptions options;
  options.sourceDir = source;
  options.description = description;
  options.outDir = Root();
  if (keyed) options.xorKey = AppConfig::BundleFileKey;
  options.assetMap = dir.Path() / "map.txt";
  bundletool::Build(options);
  {
    // Extra lines go in after the tool has run and before the map is enciphered. The enclosing
    // block closes the stream, so the lines are on disk when the cipher step reads the file.
    std::ofstream map(options.assetMap, std::ios::app);
    for (const std::string& line : extraMapLines) map << line << "\n";
  }
  // The packaging step enciphers the map with the file cipher.
  ASSERT_NO_THROW(EncipherAssetMap(options.assetMap, Root() / AssetBundleMap::MapFileName));
}

std::shared_ptr<BundleManager> BundleRootFixture::MakeRoot(std::int32_t lruCapacity, bool keyed) {
  std::shared_ptr<BundleManager> root = BundleManager::Create();
  if (keyed) {
    // The opener has to be in place before LoadManifest, because the manifest bundle is keyed too.
    root->StreamOpener = [](const std::string& path) { return std::make_shared<BundleFileStream>(path); };
  }
  EXPECT_TRUE(root->LoadManifest(Root().string(), lruCapacity));
  return root;
}

bool BundleRootFixture::TickUntilFinished(const AssetLoadRequestPtr& request, int frames) {
  // A finished request costs no frame; the default 20 frames cover at most 2.5 s of game time.
  for (int i = 0; i < frames && !request->IsFinished(); ++i) player.Tick(1, 0.125);
  return request->IsFinished();
}

std::string BundleRootFixture::TextOf(const AssetLoadRequestPtr& request) {
  auto* text = dynamic_cast<engine::TextAsset*>(request->Asset());
  return text != nullptr ? std::string(text->GetText()) : std::string("<none>");
}

}  // namespace club::test
