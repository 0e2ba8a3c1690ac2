// Round trips: sources → bundle tool → bundle files → loader, for every asset kind; the manifest's
// dependency queries; bundles read from memory and through a stream that restores a keyed first byte.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleManifest.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/SpriteAtlas.h"
#include "platform/engine/assets/Stream.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/VideoClip.h"
#include "tests/platform/engine_assets/AssetSources.h"
#include "tests/platform/engine_assets/BundleFixture.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"
#include "tools/bundletool/BundleBuilder.h"

namespace {
using namespace engine;
using assets_test::SampleBundles;

// The system's kind of stream: a file whose first byte was XORed by the build restores it on read.
class KeyedFileStream : public FileStream {
 public:
  KeyedFileStream(const std::filesystem::path& path, std::uint8_t key) : FileStream(path), key_(key) {}
  // Restores the byte in the first read that returns data. An empty read leaves the flag set, so
  // the key is not spent on nothing, and later reads pass through untouched. This relies on the
  // first non-empty read starting at the beginning of the file.
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    const std::size_t got = FileStream::Read(buffer);
    if (first_ && got > 0) {
      buffer[0] ^= key_;
      first_ = false;
    }
    return got;
  }

 private:
  std::uint8_t key_;
  bool first_ = true;
};

// SetUp makes sure the types are registered and the bundle files exist before a test opens one.
// TearDown is needed because loaded bundles are kept outside the fixture: one left open would make
// the next test's load of the same name fail.
class BundleRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { SampleBundles(); }
  void TearDown() override { AssetBundle::UnloadAllAssetBundles(true); }

  AssetBundle* Open(const std::string& name) {
    AssetBundle* bundle = AssetBundle::LoadFromFile(SampleBundles().out / name);
    // This check only records a failure and lets the test go on, so null can be returned. Tests
    // that use the pointer directly need their own ASSERT.
    EXPECT_NE(bundle, nullptr) << name;
    return bundle;
  }

  Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(BundleRoundTrip, TexturesSpritesShadersAndText) {
  AssetBundle* bundle = Open("common/textures.bundle");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->GetBundleName(), "common/textures.bundle");
  EXPECT_EQ(bundle->GetName(), "common/textures.bundle");

  auto* texture = bundle->LoadAsset<Texture2D>("Assets/Arts/ui/icon/gold.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetName(), "gold");
  EXPECT_EQ(texture->GetWidth(), 8);
  EXPECT_EQ(texture->GetFilterMode(), FilterMode::Point);
  ASSERT_TRUE(texture->IsReadable());
  // Compares a decoded pixel with the pattern of the source image, which would expose swapped axes
  // or channels as well as a wrong size.
  EXPECT_EQ(ToColor32(texture->GetPixel(3, 2)), assets_test::AssetSources::Pattern(3, 2));
  // Same object on every load, whatever form of the name.
  EXPECT_EQ(bundle->LoadAsset("assets/arts/ui/icon/GOLD", TypeRegistry::Instance().Of<Texture2D>()), texture);
  EXPECT_EQ(bundle->LoadAsset<Texture2D>("gold"), texture);

  // One path, two assets: typed loads pick, the untyped load takes the first.
  auto* sprite = bundle->LoadAsset<Sprite>("Assets/Arts/ui/icon/gold.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture(), texture);
  // The import settings give no rectangle, so the sprite covers the whole 8 by 4 texture. The
  // pivot and border below do come from those settings.
  EXPECT_EQ(sprite->GetRect(), Rect(0, 0, 8, 4));
  EXPECT_EQ(sprite->GetNormalizedPivot(), Vector2(0.5f, 0));
  EXPECT_EQ(sprite->GetBorder(), (Vector4{1, 1, 1, 1}));
  EXPECT_EQ(bundle->LoadAsset("gold"), texture);

  auto* bg = bundle->LoadAsset<Texture2D>("Assets/Arts/ui/texture/bg.png");
  ASSERT_NE(bg, nullptr);
  EXPECT_FALSE(bg->IsReadable());  // bundle textures are not readable unless their settings say so

  EXPECT_EQ(Shader::Find("Custom/grayShader"), nullptr);  // not loaded yet
  auto* shader = bundle->LoadAsset<Shader>("Assets/Shaders/Gray.shader");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetName(), "Custom/grayShader");
  EXPECT_EQ(Shader::Find("Custom/grayShader"), shader);
  EXPECT_TRUE(shader->HasProperty("_Lerp"));

  auto* notes = bundle->LoadAsset<TextAsset>("Assets/Data/notes.txt");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->GetText(), "hello bundle");

  // The path exists but holds a text, so asking for a sprite gives null instead of an object of
  // the wrong type.
  EXPECT_EQ(bundle->LoadAsset<Sprite>("Assets/Data/notes.txt"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
  EXPECT_TRUE(bundle->Contains("Assets/Shaders/Gray"));
  EXPECT_FALSE(bundle->Contains("Assets/Scenes/City"));
  EXPECT_FALSE(bundle->IsStreamedSceneAssetBundle());
}

TEST_F(BundleRoundTrip, EveryOtherKindThroughItsDependency) {
  // The texture bundle has to be open before assets of the panel bundle are loaded, because their
  // references are looked up among the loaded bundles. The pointer is kept to compare identities
  // further down.
  AssetBundle* textures = Open("common/textures.bundle");
  AssetBundle* panel = Open("ui/panel.bundle");
  ASSERT_NE(panel, nullptr);

  auto* material = panel->LoadAsset<Material>("Assets/Arts/ui/mat/gray.mat");
  ASSERT_NE(material, nullptr);
  ASSERT_NE(material->GetShader(), nullptr);
  EXPECT_EQ(material->GetShader()->GetName(), "Custom/grayShader");
  EXPECT_EQ(material->GetFloat("_Lerp"), 0.25f);
  EXPECT_EQ(material->GetMainColor(), (Color{1, 0, 0, 1}));
  // Comparing pointers proves that the reference leads to the one shared texture and not to a
  // second copy decoded for the material.
  EXPECT_EQ(material->GetMainTexture(), textures->LoadAsset<Texture2D>("Assets/Arts/ui/texture/bg.png"));

  auto* atlas = panel->LoadAsset<SpriteAtlas>("Assets/Arts/ui/atlas/common.spriteatlas");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetTag(), "common");
  EXPECT_EQ(atlas->GetSpriteCount(), 2);
  Sprite* ok = atlas->GetSprite("btn_ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetNativeSize(), Vector2(10, 6));
  EXPECT_TRUE(ok->IsPacked());
  ASSERT_NE(ok->GetTexture(), nullptr);
  // The page's name carries the atlas name as its fifth '-' field.
  const std::string page = ok->GetTexture()->GetName();
  // Takes the first and last field of the page name, so the fields between them may change without
  // breaking the test.
  EXPECT_EQ(page.substr(0, page.find('-')), "atlaspage");
  EXPECT_EQ(page.substr(page.rfind('-') + 1), "common");
  ASSERT_TRUE(atlas->GetSprite("btn_no"));
  // Both sprites share one page, which is what packing is for.
  EXPECT_EQ(atlas->GetSprite("btn_no")->GetTexture(), ok->GetTexture());
  EXPECT_EQ(atlas->GetSprite("missing"), nullptr);

  auto* rt = panel->LoadAsset<RenderTexture>("icons");
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->GetWidth(), 64);
  EXPECT_EQ(rt->GetDepth(), 16);
  // Loading brings only the description of the render texture; its surface does not exist yet.
  EXPECT_FALSE(rt->IsCreated());

  auto* mesh = panel->LoadAsset<Mesh>("quad");
  ASSERT_NE(mesh, nullptr);
  // Six indices make two triangles, which share the quad's four vertices.
  EXPECT_EQ(mesh->triangles.size(), 6u);
  EXPECT_EQ(mesh->uv[2], Vector2(1, 1));

  auto* walk = panel->LoadAsset<AnimationClip>("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_FLOAT_EQ(walk->GetLength(), 1.5f);
  EXPECT_TRUE(walk->IsLooping());
  auto* controller = panel->LoadAsset<AnimatorController>("hero");
  ASSERT_NE(controller, nullptr);
  // The controller must hold the very clip that was loaded by name above.
  EXPECT_EQ(controller->GetAnimationClips(), std::vector<AnimationClip*>{walk});
  EXPECT_EQ(controller->GetData()["states"][0]["name"], "Walk");
  auto* overrides = panel->LoadAsset<AnimatorOverrideController>("hero_jump");
  ASSERT_NE(overrides, nullptr);
  EXPECT_EQ(overrides->GetBaseController(), controller);
  // The key is the name of the clip in the base controller, and the value is the clip played in
  // its place.
  EXPECT_EQ(overrides->Get("walk"), panel->LoadAsset<AnimationClip>("jump"));
  // "derives from" through the registry: both controllers are runtime controllers.
  EXPECT_EQ(panel->LoadAllAssets(TypeRegistry::Instance().Of<RuntimeAnimatorController>()).size(), 2u);

  auto* font = panel->LoadAsset<Font>("Main");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFontNames(), std::vector<std::string>{"Main Sans"});
  EXPECT_EQ(font->GetData().size(), 14u);

  auto* click = panel->LoadAsset<AudioClip>("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->GetFrequency(), 8000);
  EXPECT_EQ(click->GetSamples(), 4000);
  // 4000 samples at 8000 per second last 0.5 seconds, so this length is derived from the sound
  // data. The one of "theme" below is taken from its import settings.
  EXPECT_FLOAT_EQ(click->GetLength(), 0.5f);
  auto* theme = panel->LoadAsset<AudioClip>("theme");
  ASSERT_NE(theme, nullptr);
  EXPECT_FLOAT_EQ(theme->GetLength(), 12.5f);
  EXPECT_EQ(theme->GetExtension(), ".ogg");

  auto* intro = panel->LoadAsset<VideoClip>("intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->GetWidth(), 640);
  // The frame count is derived: 3.0 seconds at 25 frames per second give 75.
  EXPECT_EQ(intro->GetFrameCount(), 75u);
  EXPECT_EQ(intro->GetOriginalPath(), "Assets/Arts/vedio/intro.mp4");

  auto* items = panel->LoadAsset<assets_test::ItemTable>("items");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->items, (std::vector<std::string>{"sword", "shield"}));
  // The hook has run exactly once, although the item table was reached through a bundle and
  // resolved a reference on the way.
  EXPECT_EQ(items->afterLoad, 1);
  // The icon's reference asks for a sprite, so it has to resolve to the sprite at this path and
  // not to the texture beside it.
  EXPECT_EQ(items->icon.get(), textures->LoadAsset<Sprite>("Assets/Arts/ui/icon/gold.png"));
  const nlohmann::json saved = items->Save();
  EXPECT_EQ(items->beforeSave, 1);
  EXPECT_EQ(saved["type"], "test.ItemTable");
  // The source file named only the asset path. The saved reference also names the bundle, because
  // the icon lives in a different one.
  EXPECT_EQ(saved["fields"]["icon"]["bundle"], "common/textures.bundle");

  auto* skeleton = panel->LoadAsset<SkeletonDataAsset>("Assets/Arts/spine/hero.asset");
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->GetAtlasText(), "hero.png\nsize: 16,16\n");
  EXPECT_EQ(skeleton->GetTextures().size(), 1u);
  EXPECT_FLOAT_EQ(skeleton->GetScale(), 0.5f);
}

TEST_F(BundleRoundTrip, TemplatesInstantiateAsLiveObjects) {
  // Opened only so that the icon of the marker can be resolved; the test needs no pointer to it.
  Open("common/textures.bundle");
  AssetBundle* panel = Open("ui/panel.bundle");
  auto* prefab = panel->LoadAsset<GameObject>("Assets/Arts/ui/panel/p_testPanel.prefab");
  ASSERT_NE(prefab, nullptr);
  // The panel holds one component of an unregistered type. It costs one warning and is left out,
  // while the rest of the template still loads.
  EXPECT_EQ(console.CountContaining(LogType::Warning, "test.Unknown"), 1u);
  EXPECT_TRUE(prefab->IsTemplate());
  EXPECT_EQ(prefab->GetScene(), nullptr);
  EXPECT_FALSE(prefab->ActiveInHierarchy());
  auto* marker = prefab->GetComponent<assets_test::Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->awoken);  // templates never run a life cycle
  EXPECT_EQ(marker->value, 7);
  ASSERT_NE(marker->target.Get(), nullptr);
  // The path "Body/Label" has become a reference to the child inside the template.
  EXPECT_EQ(marker->target->GetName(), "Label");
  auto* rect = dynamic_cast<RectTransform*>(prefab->GetTransform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->GetSizeDelta(), Vector2(200, 100));
  EXPECT_EQ(prefab->GetLayer(), 5);
  // Templates belong to no scene, so a search by name must not find this one.
  EXPECT_EQ(GameObject::Find("p_testPanel"), nullptr);

  GameObject* copy = Instantiate(prefab);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "p_testPanel(Clone)");
  EXPECT_FALSE(copy->IsTemplate());
  EXPECT_TRUE(copy->ActiveInHierarchy());
  auto* live = copy->GetComponent<assets_test::Marker>();
  ASSERT_NE(live, nullptr);
  // The copy wakes up during Instantiate: no tick has run between the two lines.
  EXPECT_TRUE(live->awoken);
  // References to assets are shared between template and copy. Only references into the tree are
  // redirected, which Marker does in RemapReferences.
  EXPECT_EQ(live->icon, marker->icon);
  // The reference into the tree now points into the copy.
  ASSERT_NE(live->target.Get(), nullptr);
  EXPECT_EQ(live->target.Get(), copy->GetTransform()->Find("Body/Label")->GetGameObject());
  // The child's own inactive flag is copied along, even though the copy as a whole is active.
  EXPECT_FALSE(live->target->ActiveSelf());
  EXPECT_EQ(dynamic_cast<RectTransform*>(copy->GetTransform())->GetPivot(), Vector2(0, 1));

  // The stored form round-trips through the codec.
  const nlohmann::json stored = TemplateCodec::Encode(*prefab);
  EXPECT_EQ(stored["root"]["children"][0]["children"][0]["active"], false);
  EXPECT_EQ(stored["root"]["components"][1]["fields"]["target"]["object"], "Body/Label");
  EXPECT_EQ(stored["root"]["components"][1]["fields"]["icon"]["bundle"], "common/textures.bundle");

  // Unloading with the objects destroys the template; the live copy stays.
  panel->Unload(true);
  EXPECT_TRUE(prefab->IsDestroyed());
  // The copy owns its own objects and does not go down with the template.
  EXPECT_TRUE(IsAlive(copy));
}

TEST_F(BundleRoundTrip, NamesScenesAndUnloadWithOrWithoutObjects) {
  AssetBundle* textures = Open("common/textures.bundle");
  auto names = textures->GetAllAssetNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Assets/Arts/ui/icon/gold.png"), names.end());
  EXPECT_TRUE(textures->GetAllScenePaths().empty());
  AssetBundle* city = Open("scene/city.bundle");
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->GetAllScenePaths(), std::vector<std::string>{"Assets/Scenes/City.scene"});
  EXPECT_TRUE(city->GetAllAssetNames().empty());
  EXPECT_TRUE(city->IsStreamedSceneAssetBundle());

  // A second load of a loaded bundle is refused.
  EXPECT_EQ(AssetBundle::LoadFromFile(SampleBundles().out / "scene/city.bundle"), nullptr);
  EXPECT_TRUE(console.Contains("already loaded"));

  // A Ref follows an object without keeping it alive and tests false once the object is gone,
  // which makes it the right tool to watch the unloading steps below.
  Ref<Texture2D> kept = textures->LoadAsset<Texture2D>("gold");
  Ref<AssetBundle> bundleRef = textures;
  // With false, the bundle itself goes but the objects loaded from it remain. Its name is free
  // again from here on, which the reopening near the end of the test depends on.
  textures->Unload(false);
  EXPECT_FALSE(bundleRef);
  ASSERT_TRUE(kept);  // still usable
  EXPECT_EQ(AssetBundle::FindLoaded("common/textures.bundle"), nullptr);
  // Nothing holds it any more: releasing unused assets frees it.
  auto release = Resources::UnloadUnusedAssets();
  // The release is a request like the asynchronous loads and is checked after one tick.
  player.Tick(1);
  EXPECT_TRUE(release->IsDone());
  EXPECT_FALSE(kept);

  AssetBundle* again = Open("common/textures.bundle");
  Ref<Texture2D> gone = again->LoadAsset<Texture2D>("gold");
  // With true, the loaded objects are destroyed together with the bundle, with no separate release
  // step.
  again->Unload(true);
  EXPECT_FALSE(gone);
}

TEST_F(BundleRoundTrip, ManifestDependenciesAndHashes) {
  // The manifest is a bundle of its own, and its file name is the "manifest" value of the build
  // description.
  AssetBundle* manifestBundle = Open("AssetBundle");
  ASSERT_NE(manifestBundle, nullptr);
  auto* manifest = manifestBundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
  ASSERT_NE(manifest, nullptr);
  // The names come back in alphabetical order, not in the order of the description, where the
  // panel bundle precedes the scene.
  EXPECT_EQ(manifest->GetAllAssetBundles(),
            (std::vector<std::string>{"common/textures.bundle", "scene/city.bundle", "ui/panel.bundle"}));
  EXPECT_EQ(manifest->GetDirectDependencies("ui/panel.bundle"),
            std::vector<std::string>{"common/textures.bundle"});
  // Equal to the direct dependencies here, since the texture bundle depends on nothing further.
  EXPECT_EQ(manifest->GetAllDependencies("ui/panel.bundle"),
            std::vector<std::string>{"common/textures.bundle"});
  EXPECT_TRUE(manifest->GetDirectDependencies("common/textures.bundle").empty());
  // The hash is the MD5 of the bundle file as built.
  const auto bytes = assets_test::ReadAll(SampleBundles().out / "ui/panel.bundle");
  std::array<std::uint8_t, 16> digest{};
  unsigned int size = 0;
  // The digest is computed here from the file on disk, independently of the builder, so it would
  // catch a bundle that was changed after its hash was taken.
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
  EXPECT_EQ(manifest->GetAssetBundleHash("ui/panel.bundle"), Hash128(digest));
  // Unloading the manifest bundle keeping its objects leaves the manifest usable.
  manifestBundle->Unload(false);
  // The object was loaded before the bundle went away, so its data must not point into the bundle.
  EXPECT_EQ(manifest->GetAllAssetBundles().size(), 3u);

  // The asset map names every asset's bundle.
  const auto map = assets_test::ReadAll(SampleBundles().assetMap);
  const std::string text(map.begin(), map.end());
  // Including the line break in the search pins the end of the bundle name; a longer name that
  // merely starts the same would not match.
  EXPECT_NE(text.find("Assets/Arts/ui/panel/p_testPanel.prefab:ui/panel.bundle\n"), std::string::npos);
  EXPECT_NE(text.find("Assets/Scenes/City.scene:scene/city.bundle\n"), std::string::npos);
}

TEST_F(BundleRoundTrip, PackedSpritesBindToTheirAtlasLate) {
  BundleWriter writer("late.bundle");
  BundleEntryInfo entry;
  entry.path = "Assets/Late/btn_ok.asset";
  entry.name = "btn_ok";
  entry.kind = AssetKind::Sprite;
  // The sprite carries an atlas tag and a rectangle but no texture, so it depends on an atlas
  // being supplied when it is loaded.
  const std::string json = R"({"atlasTag": "common", "rect": [0, 0, 10, 6]})";
  writer.Add(entry, std::vector<std::uint8_t>(json.begin(), json.end()));
  AssetBundle* late = AssetBundle::LoadFromMemory(writer.Finish());
  ASSERT_NE(late, nullptr);

  std::vector<std::string> asked;
  // The handler captures the local list by reference, so it must be removed before this test
  // returns.
  const int handler = SpriteAtlasManager::AddAtlasRequestedHandler(
      [&](const std::string& tag, SpriteAtlasManager::AtlasCallback callback) {
        asked.push_back(tag);
        // A bundle is opened in the middle of loading an asset from another one, so the loader has
        // to cope with nested loads. The panel bundle was not opened earlier, which leaves the
        // handler as the only source of the atlas.
        AssetBundle* panel = AssetBundle::LoadFromFile(SampleBundles().out / "ui/panel.bundle");
        callback(panel->LoadAsset<SpriteAtlas>("common"));
      });
  auto* sprite = late->LoadAsset<Sprite>("btn_ok");
  // Stands before the ASSERT on purpose: a failed ASSERT leaves the test at once and would
  // otherwise leave a handler behind that refers to a dead list.
  SpriteAtlasManager::RemoveAtlasRequestedHandler(handler);
  ASSERT_NE(sprite, nullptr);
  // The single entry shows that the tag was asked for once.
  EXPECT_EQ(asked, std::vector<std::string>{"common"});
  ASSERT_NE(sprite->GetTexture(), nullptr);
  // The prefix "atlaspage-" is ten characters long and shows that the texture is an atlas page and
  // not a separate image.
  EXPECT_EQ(sprite->GetTexture()->GetName().substr(0, 10), "atlaspage-");
}

TEST_F(BundleRoundTrip, ReferencesIntoAnUnloadedDependencyResolveToNothing) {
  // The texture bundle is left closed here, so the material's shader and main texture have nowhere
  // to come from.
  AssetBundle* panel = Open("ui/panel.bundle");
  auto* material = panel->LoadAsset<Material>("gray");
  ASSERT_NE(material, nullptr);  // the material loads, without what it could not reach
  EXPECT_EQ(material->GetShader(), nullptr);
  EXPECT_EQ(material->GetMainTexture(), nullptr);
  // The gap is reported in the log, since the material itself does not show why its parts are
  // missing.
  EXPECT_TRUE(console.Contains("is not loaded"));
}

TEST_F(BundleRoundTrip, FromMemoryAndThroughAKeyedStream) {
  test_support::TempDir dir;
  bundletool::BuildOptions options;
  options.sourceDir = dir.Path() / "src";
  // The same sources are written again and built with a key. Comparing the result with the shared
  // build also demands that the tool produces identical bytes from identical sources.
  options.description = assets_test::WriteSampleSources(options.sourceDir);
  options.outDir = dir.Path() / "keyed";
  options.xorKey = 0x5a;
  bundletool::Build(options);
  const auto plain = assets_test::ReadAll(SampleBundles().out / "common/textures.bundle");
  const auto keyed = assets_test::ReadAll(options.outDir / "common/textures.bundle");
  ASSERT_EQ(plain.size(), keyed.size());
  EXPECT_EQ(keyed[0], plain[0] ^ 0x5a);
  // Only the first byte may differ, so restoring that one byte is enough to read the file.
  EXPECT_TRUE(std::equal(plain.begin() + 1, plain.end(), keyed.begin() + 1));
  // The manifest bundle is never keyed: it is read straight from its file.
  EXPECT_NE(AssetBundle::LoadFromFile(options.outDir / "AssetBundle"), nullptr);

  // A keyed file read as it is, is not a bundle.
  EXPECT_EQ(AssetBundle::LoadFromFile(options.outDir / "common/textures.bundle"), nullptr);
  auto stream = std::make_shared<KeyedFileStream>(options.outDir / "common/textures.bundle", 0x5a);
  AssetBundle* bundle = AssetBundle::LoadFromStream(stream);
  ASSERT_NE(bundle, nullptr);
  auto* texture = bundle->LoadAsset<Texture2D>("gold");
  ASSERT_NE(texture, nullptr);
  // Column 7 of row 3 is the last pixel of the 8 by 4 image, so the whole texture must have come
  // through the stream.
  EXPECT_EQ(ToColor32(texture->GetPixel(7, 3)), assets_test::AssetSources::Pattern(7, 3));
  // Also clears the way for the load from memory below: it brings a bundle of the same name, which
  // would be refused while this one is loaded.
  bundle->Unload(true);
  EXPECT_TRUE(stream->IsOpen());  // the caller's stream stays the caller's

  AssetBundle* fromMemory = AssetBundle::LoadFromMemory(plain);
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(fromMemory->LoadAsset<TextAsset>("notes")->GetText(), "hello bundle");
}

TEST(BundleTool, TheProgramBuildsAndLists) {
  test_support::TempDir dir;
  // No fixture and no shared build here: the tool runs as a program of its own, and the sources
  // must be private because they are altered further down.
  const auto description = assets_test::WriteSampleSources(dir.Path() / "src");
  // The program takes its description from a file, so the JSON is dumped to text and written as
  // bytes.
  assets_test::WriteAll(dir.Path() / "build.json", [&] {
    const std::string text = description.dump();
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }());
  // BUNDLETOOL_PATH has to be defined by the build as a string holding the path of the program.
  const std::string tool = BUNDLETOOL_PATH;
  const std::string build = tool + " build --source " + (dir.Path() / "src").string() + " --description " +
                            (dir.Path() / "build.json").string() + " --out " + (dir.Path() / "out").string() +
                            " --xor-key 7 > " + (dir.Path() / "log.txt").string() + " 2>&1";
  // Stops the test if the build fails, since the listing needs its output; the command line is
  // printed with the failure.
  ASSERT_EQ(std::system(build.c_str()), 0) << build;
  // The key must be the one used for building. The first byte of the file is changed by it, so
  // without the key the tool could not recognise a bundle.
  const std::string list = tool + " list --xor-key 7 " + (dir.Path() / "out/ui/panel.bundle").string() +
                           " > " + (dir.Path() / "list.txt").string();
  ASSERT_EQ(std::system(list.c_str()), 0);
  const auto listed = assets_test::ReadAll(dir.Path() / "list.txt");
  const std::string text(listed.begin(), listed.end());
  // The listing shows the name stored inside the bundle and the kind and path of its entries.
  EXPECT_NE(text.find("bundle ui/panel.bundle"), std::string::npos);
  EXPECT_NE(text.find("template Assets/Arts/ui/panel/p_testPanel.prefab"), std::string::npos);

  // A reference to an asset no bundle holds fails the build, and writes nothing.
  assets_test::AssetSources(dir.Path() / "src")
      .WriteJson("Assets/Arts/ui/mat/gray.mat", {{"shader", {{"asset", "Assets/None.shader"}}}});
  // Writes to a fresh folder, because "out" already exists from the first build and could not show
  // that nothing was written. Error output is joined to the log so that the message can be
  // searched below.
  const std::string failing = tool + " build --source " + (dir.Path() / "src").string() + " --description " +
                              (dir.Path() / "build.json").string() + " --out " +
                              (dir.Path() / "out2").string() + " > " + (dir.Path() / "log2.txt").string() +
                              " 2>&1";
  EXPECT_NE(std::system(failing.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out2"));
  const auto log = assets_test::ReadAll(dir.Path() / "log2.txt");
  // The message has to name the missing asset, so that the user can find the bad reference.
  EXPECT_NE(std::string(log.begin(), log.end()).find("Assets/None.shader"), std::string::npos);
}

}  // namespace
