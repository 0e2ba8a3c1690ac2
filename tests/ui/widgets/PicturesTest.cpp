// Icons (textures, atlas cells, web pictures, grey), raw images and the render-texture cameras.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "assets/atlas/AtlasManager.h"
#include "assets/web/LoadWebImageMgr.h"
#include "assets/atlas/RenderTextureAtlas.h"
#include "assets/loaders/ResourcesSetting.h"
#include "assets/loaders/UIResourceManager.h"
#include "startup/FirstScene.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/RawImage.h"
#include "startup/SubsystemHooks.h"
#include "tests/assets/BundleRootFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "platform/engine/Application.h"
#include "ui/widgets/AvatarRtManager.h"
#include "ui/UIComponentTypes.h"
#include "ui/widgets/UIIcon.h"
#include "ui/widgets/UIRawImage.h"

namespace club::test {
namespace {

// Every pixel has the same colour, so the tests tell pictures apart by width: "ruby" is 4 wide and
// "leaf" is 8. The stream is a temporary that closes at the end of its statement, so the file is
// complete when the function returns.
void WritePng(const std::filesystem::path& path, int side) {
  std::filesystem::create_directories(path.parent_path());
  const std::vector<engine::Color32> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side),
                                            engine::Color32{200, 10, 10, 255});
  const std::vector<std::uint8_t> png = engine::PngCodec::Encode(side, side, pixels, true);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Counts every live material in the store, whoever made it. A single figure means little, so the
// tests take one beforehand and compare with it.
std::size_t LiveMaterials() {
  return engine::AssetStore::Instance().FindAll<engine::Material>().size();
}

// Icons "ruby" (4 px) and "leaf" (8 px), textures "Alpha/bg" and "hall", the built-in shaders and an
// atlas manager whose groups "common" and "webtexture" make 256 x 256 atlases of 64 x 64 cells.
class PicturesTest : public BundleRootFixture {
 protected:
  PicturesTest() {
    RegisterUIComponentTypes();
    UIResourceManager::ResetForTests();
    AtlasManager::ResetForTests();
    ResourcesSetting::AssetLoadMode = 1;
    engine::Resources::SetRoot(FirstScene::BuiltinDir());
    WritePng(SourceDir() / "Assets/Arts/ui/icon/ruby.png", 4);
    WritePng(SourceDir() / "Assets/Arts/ui/icon/leaf.png", 8);
    WritePng(SourceDir() / "Assets/Arts/ui/texture/Alpha/bg.png", 4);
    WritePng(SourceDir() / "Assets/Arts/ui/texture/hall.png", 2);
    Build({{"ui_icon/icons.bundle", {"Assets/Arts/ui/icon/ruby.png", "Assets/Arts/ui/icon/leaf.png"}, {}},
           {"ui_texture/textures.bundle", {"Assets/Arts/ui/texture/Alpha/bg.png", "Assets/Arts/ui/texture/hall.png"}, {}}});
    loader->AddBundleRoot(MakeRoot());
    UIResourceManager::Instance();
    atlases = AtlasManager::Instance();
    auto config = std::make_shared<AtlasManager::AtlasGroupConfig>();
    // `atlas_groups` is an optional. It must hold a vector before the loop pushes through `->`, as
    // reaching into an empty optional is undefined.
    config->atlas_groups.emplace();
    for (const char* key : {"common", "webtexture"}) {
      config->atlas_groups->push_back({key, std::vector<AtlasManager::AtlasLevel>{{0, 256, 256, 64, 64}}});
    }
    atlases->atlasGroupConfig(config);
    // The icons reach the atlas manager through the start-up's hook.
    SubsystemHooks::Install();
  }
  // The managers, the hook and the resource root do not belong to the fixture object and would
  // last into the next test, so each is undone here.
  ~PicturesTest() override {
    AtlasManager::ReleaseSingle();
    AtlasManager::ResetForTests();
    UIResourceManager::ReleaseSingle();
    UIResourceManager::ResetForTests();
    SubsystemHooks::Uninstall();
    engine::Resources::SetRoot({});
  }

  // Ticks until the loader is idle, then once more for work that follows the last load. The limit
  // of 20 keeps a load that never ends from hanging the test, so a call makes at most 21 ticks.
  void Settle() {
    for (int i = 0; i < 20 && loader->IsBusy(); ++i) player.Tick(1, 0.125);
    player.Tick(1, 0.125);
  }
  // An icon on a raw image, set up before it wakes (as a template copy would be).
  UIIcon* MakeIcon(const std::string& group, bool textureMode, bool withRawImage = true) {
    engine::GameObject* object = engine::GameObject::Create("icon");
    // The object stays inactive while its parts are added, because the icon acts on its group as
    // it wakes: a "webtexture" icon is already transparent when this function returns. Setting
    // `mGroup` after activation would come too late for that.
    object->SetActive(false);
    if (withRawImage) object->AddComponent<engine::UI::RawImage>();
    auto* icon = object->AddComponent<UIIcon>();
    icon->mGroup = group;
    icon->textureMode = textureMode;
    object->SetActive(true);
    return icon;
  }
  static engine::UI::RawImage* RawOf(UIIcon* icon) { return icon->GetGameObject()->GetComponent<engine::UI::RawImage>(); }

  // Not owned. The pointer comes from the singleton and must not be used once the destructor has
  // called ReleaseSingle.
  AtlasManager* atlases = nullptr;
};

TEST_F(PicturesTest, TextureModeIconsShowLoadedIconsAndDropTheOldOnesHold) {
  UIIcon* icon = MakeIcon("common", true);
  engine::UI::RawImage* raw = RawOf(icon);
  EXPECT_EQ(raw->GetColor().a, 1.0f);  // not a web icon: visible
  icon->SetIcon("ruby");
  Settle();
  ASSERT_NE(raw->GetTexture(), nullptr);
  // The width tells which picture is shown: 4 for "ruby" here, 8 for "leaf" below.
  EXPECT_EQ(raw->GetTexture()->GetWidth(), 4);
  engine::Ref<engine::Texture> ruby(raw->GetTexture());
  icon->SetIcon("leaf");
  Settle();
  ASSERT_NE(raw->GetTexture(), nullptr);
  EXPECT_EQ(raw->GetTexture()->GetWidth(), 8);
  // A failed icon comes with the success flag: the icon shows nothing.
  icon->SetIcon("nothere");
  Settle();
  EXPECT_EQ(raw->GetTexture(), nullptr);

  // Without a raw image nothing is asked for.
  UIIcon* bare = MakeIcon("common", true, false);
  // Cleared so that the zero below covers just the three calls that must stay silent without a raw
  // image. SetWebTexture is the one that logs.
  console.Clear();
  bare->SetIcon("ruby");
  bare->SetGrey(true);
  bare->ClearWebTexture();
  Settle();
  EXPECT_EQ(console.Count(), 0u);
  bare->SetWebTexture(nullptr);
  EXPECT_EQ(console.CountContaining("m_RawImage is null"), 1u);
}

TEST_F(PicturesTest, WebIconsStayInvisibleUntilAPictureArrivesAndClearingHidesThemAgain) {
  UIIcon* icon = MakeIcon("webtexture", true);
  engine::UI::RawImage* raw = RawOf(icon);
  EXPECT_EQ(raw->GetColor().a, 0.0f);
  engine::Texture2D* picture = engine::Texture2D::New(4, 4);
  // Nothing to clear without a wanted address.
  icon->SetWebTexture(picture);
  EXPECT_EQ(raw->GetTexture(), picture);
  // Showing a web picture sets the alpha to 255, while an icon of another group wakes with 1.
  // Checks on alpha have to use the right one of the two.
  EXPECT_EQ(raw->GetColor().a, 255.0f);
  // No SetWebUrl has been called yet, so the clear leaves both picture and icon alone.
  icon->ClearWebTexture();
  EXPECT_EQ(raw->GetTexture(), picture);

  icon->SetWebUrl("http://pictures/a.png");
  icon->ClearWebTexture();
  EXPECT_EQ(raw->GetTexture(), nullptr);
  EXPECT_EQ(raw->GetColor().a, 0.0f);
  // Clearing drops the picture but keeps the wanted address. The next test relies on this when it
  // clears, sets a picture and clears again with a single SetWebUrl.
  EXPECT_EQ(icon->GetWebUrl(), "http://pictures/a.png");
}

TEST_F(PicturesTest, AClearedWebPictureGoesBackToTheWebImageCache) {
  // Set before the image manager is created, so anything it stores under the persistent path lands
  // in the test's own directory.
  engine::Application::SetPersistentDataPath(dir.Path() / "persistent");
  WritePng(dir.Path() / "site/face.png", 6);
  test_support::LoopbackHttpServer server(dir.Path() / "site");
  const std::string url = server.Url("/face.png");
  LoadWebImageMgr::ResetForTests();
  LoadWebImageMgr* pictures = LoadWebImageMgr::Instance();
  // This reference does not keep the texture alive. It turns empty once the texture is destroyed,
  // which is how the end of the test sees the cache let go.
  engine::Ref<engine::Texture2D> picture;
  pictures->LoadImage(url, LoadWebImageMgr::TextureCallback([&](engine::Texture2D* texture) { picture = texture; }));
  // The download runs in real time, not in player time, so the wait is bounded by the steady
  // clock. The short sleep leaves the server time to answer between ticks.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!picture && std::chrono::steady_clock::now() < deadline) {
    player.Tick(1, 1.0 / 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(picture);

  // What the panel manager does once a wanted picture arrives.
  UIIcon* icon = MakeIcon("webtexture", true);
  icon->SetWebUrl(url);
  // The address is known but no picture is shown yet, so there is nothing to give back. The one
  // use taken by LoadImage must last until the clear further down.
  icon->ClearWebTexture();
  icon->SetWebTexture(picture.Get());
  EXPECT_EQ(RawOf(icon)->GetTexture(), picture.Get());
  // Its only use given back: the cache destroys it (at the end of the frame).
  icon->ClearWebTexture();
  EXPECT_EQ(RawOf(icon)->GetTexture(), nullptr);
  EXPECT_EQ(RawOf(icon)->GetColor().a, 0.0f);
  // Destruction waits for the end of the frame, so the reference may be checked only after a tick.
  player.Tick(1, 1.0 / 64);
  EXPECT_FALSE(picture);
  // The fixture's destructor does not release this manager, so the test that created it does.
  LoadWebImageMgr::ReleaseSingle();
  LoadWebImageMgr::ResetForTests();
}

TEST_F(PicturesTest, GreyWebIconsUseOneMaterialOfTheGreyShaderAtATime) {
  UIIcon* icon = MakeIcon("webtexture", true);
  engine::UI::RawImage* raw = RawOf(icon);
  // Taken after the icon has woken, so that materials made during its set-up are not counted as
  // grey ones.
  const std::size_t before = LiveMaterials();
  for (int i = 0; i < 100; ++i) icon->SetGrey(true);
  // A hundred calls may add just one material. Making a new one per call without freeing the last
  // would give before + 100.
  EXPECT_EQ(LiveMaterials(), before + 1);
  engine::Material* grey = raw->GetMaterialOverride();
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->GetShader()->GetName(), RenderTextureAtlas::GrayShaderName);
  EXPECT_FLOAT_EQ(grey->GetFloat("_Lerp"), 0.3f);
  icon->SetGrey(false);
  // The override is null when none is set, while GetMaterial still returns a material to draw
  // with, as the next line needs.
  EXPECT_EQ(raw->GetMaterialOverride(), nullptr);
  EXPECT_FALSE(raw->GetMaterial()->HasProperty("_Lerp"));
  // A web icon's grey material is destroyed as soon as grey is switched off, without a tick. An
  // atlas icon instead keeps its grey copy for the next time.
  EXPECT_EQ(LiveMaterials(), before);

  // Without the grey shader a web icon cannot turn grey.
  engine::Resources::SetRoot({});
  // More than one shader of this name may be live, so the loop runs until Find returns null. The
  // resource root is emptied first so that the shader cannot come back from the built-in
  // directory.
  while (engine::Shader* shader = engine::Shader::Find(RenderTextureAtlas::GrayShaderName)) {
    engine::DestroyImmediate(shader);
  }
  icon->SetGrey(true);
  EXPECT_EQ(raw->GetMaterialOverride(), nullptr);
}

TEST_F(PicturesTest, AtlasIconsShowCellsGiveTheOldNameBackAndComeBackWhenEnabled) {
  UIIcon* icon = MakeIcon("common", false);
  engine::UI::RawImage* raw = RawOf(icon);
  icon->SetIcon("ruby");
  std::shared_ptr<RenderTextureAtlas> atlas = atlases->GetAtlas("common", false);
  ASSERT_NE(atlas, nullptr);
  // The icon draws with the atlas's own material, so icons on the same atlas share it.
  EXPECT_EQ(raw->GetMaterialOverride(), atlas->DefaultMaterial());
  // The first cell starts one pixel in from the edge, hence 1/256. Cell and material are assigned
  // at once, but the picture is drawn into the cell only after the load, so `drawn` is checked
  // after Settle.
  EXPECT_FLOAT_EQ(raw->GetUVRect().x, 1.0f / 256);
  Settle();
  EXPECT_TRUE(atlas->FindInUse("ruby")->drawn);

  icon->SetIcon("leaf");
  // With its last user gone, a name moves from the in-use entries to the released ones and can
  // still be found there.
  EXPECT_NE(atlas->FindReleased("ruby"), nullptr);
  // The second cell starts at 66, which is 65 pixels after the first: 64 for the cell and one
  // between neighbours.
  EXPECT_FLOAT_EQ(raw->GetUVRect().x, 66.0f / 256);

  // A second icon shares "leaf"; the first one's disable and enable leave its count alone.
  UIIcon* other = MakeIcon("common", false);
  other->SetIcon("leaf");
  EXPECT_EQ(atlas->FindInUse("leaf")->refCount, 2);
  // Disabling gives the icon's use back (2 to 1) and enabling takes it again (1 to 2). The second
  // round shows that the count does not drift when this repeats.
  icon->GetGameObject()->SetActive(false);
  EXPECT_EQ(atlas->FindInUse("leaf")->refCount, 1);
  icon->GetGameObject()->SetActive(true);
  EXPECT_EQ(atlas->FindInUse("leaf")->refCount, 2);
  icon->GetGameObject()->SetActive(false);
  icon->GetGameObject()->SetActive(true);
  EXPECT_EQ(atlas->FindInUse("leaf")->refCount, 2);
  icon->SetIcon("ruby");
  // Only `other` still shows "leaf", so one use is left and its cell stays in use.
  EXPECT_EQ(atlas->FindInUse("leaf")->refCount, 1);

  // A full atlas without a released cell shows nothing new.
  for (int i = 0; i < 7; ++i) MakeIcon("common", false)->SetIcon("fill" + std::to_string(i));
  // "ruby" and "leaf" hold two cells, and seven more make nine. Cells in a row start at 1, 66 and
  // 131; a fourth would start at 196 and end at 260, past 256. So the atlas holds three by three.
  ASSERT_TRUE(atlas->IsFull());
  // The manager's hook then starts a second atlas for the group.
  UIIcon* late = MakeIcon("common", false);
  late->SetIcon("late");
  ASSERT_NE(RawOf(late)->GetMaterialOverride(), nullptr);
  EXPECT_NE(RawOf(late)->GetMaterialOverride(), atlas->DefaultMaterial());
  EXPECT_EQ(atlases->AtlasCount("common"), 2u);
  // An icon handed the full atlas itself shows nothing.
  UIIcon::loadRenderTextureAtlas = [atlas](const std::string&, bool) { return atlas; };
  // The hook is static and the replacement ignores the group it is asked for, so every icon made
  // from here on gets the full atlas. Icons that already have an atlas keep using theirs.
  UIIcon* refused = MakeIcon("common", false);
  refused->SetIcon("refused");
  EXPECT_EQ(RawOf(refused)->GetMaterialOverride(), nullptr);
  // The name is recorded even though the atlas refused it. It stays unchanged only when no atlas
  // is found at all, as the end of this test shows.
  EXPECT_EQ(refused->GetIconName(), "refused");

  // Greying an atlas icon: one copy of the atlas material, reused; back to the kept material.
  engine::Material* shown = raw->GetMaterialOverride();
  // The material is shared with the other icons on the atlas, so grey needs a copy. Writing 0.3 to
  // the shared one would turn them all grey, which is why its `_Lerp` is checked to be still 1
  // below.
  icon->SetGrey(true);
  engine::Material* grey = raw->GetMaterialOverride();
  ASSERT_NE(grey, shown);
  EXPECT_FLOAT_EQ(grey->GetFloat("_Lerp"), 0.3f);
  icon->SetGrey(false);
  EXPECT_EQ(raw->GetMaterialOverride(), shown);
  EXPECT_FLOAT_EQ(shown->GetFloat("_Lerp"), 1.0f);
  icon->SetGrey(true);
  EXPECT_EQ(raw->GetMaterialOverride(), grey);

  // Without an atlas (no hook) atlas mode does nothing.
  UIIcon::loadRenderTextureAtlas = nullptr;
  UIIcon* lost = MakeIcon("common", false);
  lost->SetIcon("ruby");
  EXPECT_EQ(RawOf(lost)->GetMaterialOverride(), nullptr);
  // A released atlas is looked up again (and, the hook gone, not found).
  atlases->ReleaseAll();
  // The local `atlas` pointer still keeps the object alive here, so the icon must go by the atlas
  // having been released, not by its being gone.
  icon->SetIcon("leaf");
  EXPECT_EQ(icon->GetIconName(), "ruby");
}

// An icon that moves to a name its full atlas refuses shows nothing (not the cell it held, whose
// picture another name may take), and says so once.
TEST_F(PicturesTest, AnIconRefusedByItsFullAtlasShowsNothingAndLogsOnce) {
  UIIcon* icon = MakeIcon("common", false);
  engine::UI::RawImage* raw = RawOf(icon);
  icon->SetIcon("leaf");
  std::shared_ptr<RenderTextureAtlas> atlas = atlases->GetAtlas("common", false);
  ASSERT_NE(atlas, nullptr);
  // Another icon keeps "leaf" in use; the rest of the cells are taken.
  MakeIcon("common", false)->SetIcon("leaf");
  // The loop stops as soon as the atlas is full, and 32 is only a bound in case it never fills.
  // The second holder of "leaf" matters: without it, moving `icon` away would free a cell for the
  // new name to take.
  for (int i = 0; i < 32 && !atlas->IsFull(); ++i) MakeIcon("common", false)->SetIcon("fill" + std::to_string(i));
  ASSERT_TRUE(atlas->IsFull());
  // Cleared after the filling, so that the warning count below covers only the two refusals.
  console.Clear();

  for (const char* name : {"refused", "refused again"}) {
    SCOPED_TRACE(name);
    icon->SetIcon(name);
    EXPECT_EQ(icon->GetIconName(), name);
    EXPECT_EQ(raw->GetMaterialOverride(), nullptr);
    // The cell rectangle is emptied along with the material, so nothing of the old cell remains on
    // the raw image.
    EXPECT_EQ(raw->GetUVRect().width, 0.0f);
    EXPECT_EQ(raw->GetUVRect().height, 0.0f);
    // The console is not cleared between the rounds, so a count of 1 in the second round means
    // that the second refusal added no warning.
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "has no cell for"), 1u);
  }
  EXPECT_TRUE(console.Contains(R"(UIIcon: the atlas of group "common" has no cell for "refused"; the icon shows nothing)"));
  // The first refusal gave back this icon's use of "leaf" (2 to 1). The second had nothing left to
  // give back, or the other icon's use would be lost.
  EXPECT_EQ(atlas->FindInUse("leaf")->refCount, 1);
}

TEST_F(PicturesTest, RawImagesLoadByNameAndOwnTheMaterialCopiesTheyMake) {
  engine::GameObject* object = engine::GameObject::Create("raw");
  auto* raw = object->AddComponent<engine::UI::RawImage>();
  auto* component = object->AddComponent<UIRawImage>();
  std::vector<std::string> calls;
  component->SetTexture("bg", [&] { calls.push_back("f"); });
  component->SetTexture("hall", [&] { calls.push_back("g"); });
  Settle();
  // Both loads arrive; each calls the callback given last.
  EXPECT_EQ(calls, (std::vector<std::string>{"g", "g"}));
  ASSERT_NE(raw->GetTexture(), nullptr);
  engine::Texture* shown = raw->GetTexture();
  component->SetTexture("none", [&] { calls.push_back("h"); });
  Settle();
  // A failed load leaves the shown texture in place and runs no callback, unlike an icon in
  // texture mode, which goes empty.
  EXPECT_EQ(raw->GetTexture(), shown);
  EXPECT_EQ(calls.size(), 2u);

  const std::size_t before = LiveMaterials();
  for (int i = 0; i < 100; ++i) component->SetGrayValue(i % 2 == 0 ? 0.0f : 1.0f);
  for (int i = 0; i < 100; ++i) component->SetTextureMaterial("any");
  // After 200 calls there is one extra material, so each new copy must destroy the copy it
  // replaces.
  EXPECT_EQ(LiveMaterials(), before + 1);
  engine::Material* copy = component->GetOwnMaterial();
  ASSERT_EQ(raw->GetMaterialOverride(), copy);
  component->SetGrayValue(0.0f);
  EXPECT_NE(component->GetOwnMaterial(), copy);
  EXPECT_FLOAT_EQ(raw->GetMaterial()->GetFloat("_Lerp"), 0.0f);
  // Colour and attributes go on the current material, uncopied.
  engine::Material* current = raw->GetMaterial();
  component->SetGrayColor(0.5f, 0.5f, 0.5f, 1);
  // The same pointer before and after shows that the colour is written in place. SetGrayValue, by
  // contrast, makes a new copy.
  EXPECT_EQ(raw->GetMaterial(), current);
  EXPECT_FLOAT_EQ(current->GetColor("_Color").r, 0.5f);
  component->SetMaterialAttribute("_Missing", 3);
  // A property the material does not have is ignored, not added.
  EXPECT_FALSE(current->HasProperty("_Missing"));
  component->SetMaterialAttribute("_Lerp", 0.75f);
  EXPECT_FLOAT_EQ(current->GetFloat("_Lerp"), 0.75f);
  // A material set from outside is never destroyed; the own copy it replaced is.
  engine::Material* outside = engine::Material::New(nullptr);
  component->SetMaterial(outside);
  EXPECT_EQ(component->GetOwnMaterial(), nullptr);
  // The own copy is gone and `outside` has been added, so the total is again before + 1.
  EXPECT_EQ(LiveMaterials(), before + 1);
  component->SetGrayValue(0.5f);
  // The new grey value puts an own copy in place of `outside`, which must survive because the
  // component did not make it.
  EXPECT_TRUE(engine::IsAlive(outside));

  engine::RenderTexture* target = engine::RenderTexture::New(8, 8, 0);
  component->SetRT(target);
  EXPECT_EQ(raw->GetTexture(), target);
  // Clearing only takes the target off the raw image. The test owns the target and goes on using
  // it below, even after `object` is destroyed.
  component->ClearTexture();
  EXPECT_EQ(raw->GetTexture(), nullptr);
  component->SetMatRT(target);
  EXPECT_EQ(raw->GetTexture(), target);
  engine::DestroyImmediate(object);
  EXPECT_EQ(LiveMaterials(), before + 1);  // the own copy went with it; `outside` stays

  // Without a raw image every operation does nothing.
  auto* bare = engine::GameObject::Create("bare")->AddComponent<UIRawImage>();
  bare->SetTexture("bg", [&] { calls.push_back("bare"); });
  bare->SetGrayValue(0);
  bare->SetTextureMaterial("");
  bare->SetGrayColor(1, 1, 1, 1);
  bare->SetRT(target);
  Settle();
  // Still the two calls from the start: neither the failed load nor the component without a raw
  // image ran its callback.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(bare->GetOwnMaterial(), nullptr);
}

TEST_F(PicturesTest, CameraTexturesTakeUsableSizesOnlyAndGoWhenDisabled) {
  struct Case {
    engine::Vector2 size;
    int width;
    int height;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // One bad side discards both, so {0, 300} gives 1024 x 1024 and not 1024 x 300. The odd values
  // catch different slips: NaN fails every comparison, 0.5 would truncate to 0, and 3e9 does not
  // fit an int, so it has to be rejected before any conversion.
  for (const Case& c : {Case{{0, 300}, 1024, 1024}, Case{{256, 128}, 256, 128}, Case{{nan, 64}, 1024, 1024},
                        Case{{inf, 64}, 1024, 1024}, Case{{-5, 64}, 1024, 1024}, Case{{0.5f, 64}, 1024, 1024},
                        Case{{20000, 64}, 1024, 1024}, Case{{3e9f, 3e9f}, 1024, 1024}}) {
    SCOPED_TRACE(std::to_string(c.size.x) + " " + std::to_string(c.size.y));
    engine::GameObject* object = engine::GameObject::Create("avatarCamera");
    // The texture is made when the object wakes, so the size must be set while it is inactive.
    object->SetActive(false);
    auto* camera = object->AddComponent<engine::Camera>();
    auto* manager = object->AddComponent<AvatarRtManager>();
    manager->textureSize = c.size;
    object->SetActive(true);
    engine::RenderTexture* texture = manager->m_rendertexture.Get();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), c.width);
    EXPECT_EQ(texture->GetHeight(), c.height);
    EXPECT_EQ(texture->GetDepth(), 16);
    EXPECT_EQ(texture->GetFormat(), engine::RenderTextureFormat::ARGB32);
    EXPECT_EQ(camera->GetTargetTexture(), texture);
    // A second reference, apart from the manager's own field. It turns empty only if the texture
    // is really destroyed and not merely dropped by the manager.
    engine::Ref<engine::RenderTexture> held(texture);
    manager->SetEnabled(false);
    EXPECT_FALSE(manager->m_rendertexture);
    EXPECT_FALSE(held);
    // The camera must let go of the texture too, or it would still point at a destroyed target.
    EXPECT_EQ(camera->GetTargetTexture(), nullptr);
    engine::DestroyImmediate(object);
  }
  // Without a camera nothing is made.
  auto* alone = engine::GameObject::Create("alone")->AddComponent<AvatarRtManager>();
  EXPECT_FALSE(alone->m_rendertexture);

  engine::GameObject* viewer = engine::GameObject::Create("viewer");
  auto* targetCamera = viewer->AddComponent<engine::Camera>();
  engine::GameObject* screen = engine::GameObject::Create("screen");
  // Inactive for the same reason as above: `RTSize` and `TargetCam` have to be in place when the
  // component wakes.
  screen->SetActive(false);
  auto* raw = screen->AddComponent<engine::UI::RawImage>();
  auto* square = screen->AddComponent<CameraRenderTexture>();
  square->RTSize = 300;
  square->TargetCam = targetCamera;
  screen->SetActive(true);
  engine::RenderTexture* texture = square->GetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), 300);
  EXPECT_EQ(texture->GetHeight(), 300);
  EXPECT_EQ(texture->GetDepth(), 0);
  EXPECT_EQ(texture->GetWrapMode(), engine::TextureWrapMode::Clamp);
  EXPECT_EQ(texture->GetAntiAliasing(), 2);
  EXPECT_EQ(raw->GetTexture(), texture);
  // One texture joins two objects: the camera on `viewer` renders into it and the raw image on
  // `screen` shows it.
  EXPECT_EQ(targetCamera->GetTargetTexture(), texture);
  engine::Ref<engine::RenderTexture> held(texture);
  engine::DestroyImmediate(screen);
  // The component owns its texture, so destroying `screen` destroys it at once, even though the
  // camera that used it sits on another object that stays.
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace club::test
