/*
 * Tests the icon atlases from the single cell record up to icons drawn on the screen. Most cases
 * build an atlas with MakeAtlas, whose texture source only records requests; the test then answers
 * them with Deliver, in any order it likes, and inspects slots and texels. Cases about groups go
 * through AtlasManager, and one loads real pictures from a bundle and a local web server. The
 * managers, hooks and the level setting are process-wide, so the fixture resets them around every
 * case.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/atlas/AtlasManager.h"
#include "assets/atlas/AtlasRegistry.h"
#include "assets/atlas/AtlasSlot.h"
#include "assets/atlas/RenderTextureAtlas.h"
#include "assets/loaders/ResourcesSetting.h"
#include "assets/loaders/UIResourceManager.h"
#include "startup/FirstScene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "startup/SubsystemHooks.h"
#include "tests/assets/BundleRootFixture.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "ui/widgets/UIIcon.h"

namespace club::test {
namespace {

using engine::Color32;

// Transparent is what an unpainted texel holds. The painted colours are opaque and compared
// exactly, so a blended or filtered texel counts as a wrong one.
constexpr Color32 Transparent{0, 0, 0, 0};
constexpr Color32 Red{220, 20, 20, 255};
constexpr Color32 Green{20, 200, 40, 255};
constexpr Color32 Blue{10, 30, 230, 255};

void WritePng(const std::filesystem::path& path, int side, Color32 colour) {
  std::filesystem::create_directories(path.parent_path());
  const std::vector<Color32> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), colour);
  const std::vector<std::uint8_t> png = engine::PngCodec::Encode(side, side, pixels, true);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

engine::Texture2D* SolidTexture(int width, int height, Color32 colour) {
  engine::Texture2D* texture = engine::Texture2D::New(width, height);
  // SetPixels32 gets one colour per texel, so the vector has to hold exactly width * height
  // entries.
  const std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

Color32 TexelAt(const engine::RenderTexture& target, int x, int y) {
  // Texels are stored row by row. There is no range check, so callers keep x and y inside the
  // target.
  return target.GetTexels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(target.GetWidth()) +
                            static_cast<std::size_t>(x)];
}

// Counts the texels of the pixel rectangle [x, x + w) × [y, y + h) that have the colour.
int CountColour(const engine::RenderTexture& target, int x, int y, int w, int h, Color32 colour) {
  int count = 0;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) count += TexelAt(target, column, row) == colour ? 1 : 0;
  }
  return count;
}

// Used beside CountColour: if a cell holds 64 * 64 texels of a colour and the whole target has
// just as many that are not transparent, nothing was painted outside the cell.
int CountNot(const engine::RenderTexture& target, Color32 colour) {
  int count = 0;
  for (const Color32& texel : target.GetTexels()) count += texel == colour ? 0 : 1;
  return count;
}

std::shared_ptr<AtlasManager::AtlasGroupConfig> Config(
    const std::vector<std::pair<std::string, std::vector<AtlasManager::AtlasLevel>>>& groups) {
  auto config = std::make_shared<AtlasManager::AtlasGroupConfig>();
  config->name = "atlas_group_config";
  // The group list is optional, so it has to be created before groups are added; with no groups it
  // is present but empty. A level such as {1, 512, 512, 32, 32} reads as level, atlas width and
  // height, icon width and height.
  config->atlas_groups.emplace();
  for (const auto& [key, levels] : groups) config->atlas_groups->push_back({key, levels});
  return config;
}

// The built-in shaders, an atlas manager, and texture sources that the test answers itself.
class AtlasTest : public BundleRootFixture {
 protected:
  // One call of the texture source. The completion is kept, so a test can answer late, twice or
  // not at all.
  struct Request {
    std::string name;
    TextureFlagCallback completion;
  };

  // The managers are reset before the hooks are installed and before any test asks for an
  // instance. The resource root points at the built-in folder because the atlas finds its shaders
  // there.
  AtlasTest() {
    UIResourceManager::ResetForTests();
    AtlasManager::ResetForTests();
    // The icons' atlas look-up, as the start-up installs it.
    SubsystemHooks::Install();
    ResourcesSetting::AssetLoadMode = 1;
    engine::Resources::SetRoot(FirstScene::BuiltinDir());
  }
  ~AtlasTest() override {
    AtlasManager::ReleaseSingle();
    AtlasManager::ResetForTests();
    UIResourceManager::ReleaseSingle();
    UIResourceManager::ResetForTests();
    SubsystemHooks::Uninstall();
    // Level is a static that a case may have changed, and the resource root is just as shared, so
    // both go back to neutral values.
    AtlasManager::Level = 0;
    engine::Resources::SetRoot({});
  }

  std::shared_ptr<RenderTextureAtlas> MakeAtlas(int width, int height, int icon = 64) {
    // The 1 after the icon sizes is the spacing in texels, which makes the pitch of 64-texel cells
    // 65. The source captures the fixture and fills `requests`, so nothing is painted until a test
    // answers.
    return RenderTextureAtlas::Create(width, height, engine::RenderTextureFormat::ARGB32, icon, icon, 1,
                                      [this](const std::string& name, const TextureFlagCallback& completion) {
                                        requests.push_back({name, completion});
                                      });
  }
  // Answers the latest request of the name.
  void Deliver(const std::string& name, engine::Texture2D* texture) {
    // Searches from the back, because a name can be asked for more than once and the newest
    // request belongs to its current cell. The entry stays in the list, so a second Deliver
    // answers the same request again.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
      if (it->name == name) {
        it->completion(texture, true);
        return;
      }
    }
    ADD_FAILURE() << "no request for " << name;
  }
  std::size_t RequestsOf(const std::string& name) const {
    std::size_t count = 0;
    for (const Request& request : requests) count += request.name == name ? 1 : 0;
    return count;
  }
  // Every successful call takes a reference on the name, so a test needs as many ReleaseIcon calls
  // to free the cell. A refused call has to leave the material null.
  static engine::Rect Get(RenderTextureAtlas& atlas, const std::string& name, bool expected = true) {
    engine::Material* material = nullptr;
    engine::Rect rect;
    EXPECT_EQ(atlas.GetIcon(name, "", material, rect), expected) << name;
    if (expected) {
      EXPECT_EQ(material, atlas.DefaultMaterial());
    } else {
      EXPECT_EQ(material, nullptr);
    }
    return rect;
  }

  std::vector<Request> requests;
};

TEST_F(AtlasTest, CellsFillRowsFromTheSpacingAndTheAtlasTurnsFullWhenNoCellIsLeft) {
  struct Case {
    int width;
    int height;
    int capacity;
  };
  // 260 wide has room for four cells by the capacity but only three by the rows: it is full after
  // nine all the same.
  for (const Case& c : {Case{256, 256, 9}, Case{260, 256, 12}}) {
    SCOPED_TRACE(c.width);
    requests.clear();
    auto atlas = MakeAtlas(c.width, c.height);
    // Capacity is the product of the whole pitches per side: 256 / 65 gives 3 and 3 * 3 = 9, while
    // 260 / 65 gives 4 and 4 * 3 = 12. A fourth cell in the row would start at 196 and need 196 +
    // 64 + 1 = 261 texels, one more than the 260 there are.
    EXPECT_EQ(atlas->GetCapacity(), c.capacity);
    const int xs[] = {1, 66, 131};
    for (int i = 0; i < 9; ++i) {
      EXPECT_FALSE(atlas->IsFull());
      const std::string name = "icon" + std::to_string(i);
      const engine::Rect rect = Get(*atlas, name);
      const AtlasSlot* slot = atlas->FindInUse(name);
      ASSERT_NE(slot, nullptr);
      // Cells fill from left to right, then row by row: i = 4 is column 1 of row 1, at (66, 66).
      EXPECT_EQ(slot->x, xs[i % 3]);
      EXPECT_EQ(slot->y, 1 + 65 * (i / 3));
      EXPECT_EQ(slot->refCount, 1);
      EXPECT_FALSE(slot->drawn);
      // The rectangle is in texture coordinates, so the slot's texel position and the icon size
      // are divided by the atlas size.
      EXPECT_FLOAT_EQ(rect.x, static_cast<float>(slot->x) / static_cast<float>(c.width));
      EXPECT_FLOAT_EQ(rect.y, static_cast<float>(slot->y) / static_cast<float>(c.height));
      EXPECT_FLOAT_EQ(rect.width, 64.0f / static_cast<float>(c.width));
      EXPECT_FLOAT_EQ(rect.height, 64.0f / static_cast<float>(c.height));
    }
    EXPECT_EQ(requests.size(), 9u);
    EXPECT_TRUE(atlas->IsFull());
    // No room and nothing released: a new name is refused with a zero rectangle.
    const engine::Rect none = Get(*atlas, "icon9", false);
    EXPECT_EQ(none, engine::Rect());
    // Still nine: a refused name must not start a load, as there would be no cell to paint.
    EXPECT_EQ(requests.size(), 9u);
    // A released cell makes room again, for the next new name.
    ASSERT_TRUE(atlas->ReleaseIcon("icon4"));
    EXPECT_FALSE(atlas->IsFull());
    Get(*atlas, "icon9");
    // icon4 sat at (66, 66), so icon9 takes over exactly that cell, and the released record of
    // icon4 disappears with it.
    EXPECT_EQ(atlas->FindInUse("icon9")->x, 66);
    EXPECT_EQ(atlas->FindInUse("icon9")->y, 66);
    EXPECT_EQ(atlas->FindReleased("icon4"), nullptr);
    EXPECT_EQ(requests.back().name, "icon9");
    EXPECT_TRUE(atlas->IsFull());
  }
}

TEST_F(AtlasTest, NamesAreCountedAndAReleasedDrawnCellComesBackWithoutAnotherLoad) {
  auto atlas = MakeAtlas(256, 256);
  const engine::Rect first = Get(*atlas, "gold");
  const engine::Rect again = Get(*atlas, "gold");
  EXPECT_EQ(first, again);
  EXPECT_EQ(atlas->FindInUse("gold")->refCount, 2);
  EXPECT_EQ(RequestsOf("gold"), 1u);
  Deliver("gold", SolidTexture(64, 64, Red));
  EXPECT_TRUE(atlas->FindInUse("gold")->drawn);

  EXPECT_TRUE(atlas->ReleaseIcon("gold"));
  // The first release only lowers the count from 2 to 1. The second one moves the slot to the
  // released map, where it keeps its cell and its picture until another name needs the room.
  ASSERT_NE(atlas->FindInUse("gold"), nullptr);
  EXPECT_TRUE(atlas->ReleaseIcon("gold"));
  EXPECT_EQ(atlas->FindInUse("gold"), nullptr);
  ASSERT_NE(atlas->FindReleased("gold"), nullptr);
  // Only names in use can be released: one already in the released map, an empty one and an
  // unknown one are all refused.
  EXPECT_FALSE(atlas->ReleaseIcon("gold"));
  EXPECT_FALSE(atlas->ReleaseIcon(""));
  EXPECT_FALSE(atlas->ReleaseIcon("never"));

  // The id is copied before the name is taken back, because the comparison below needs the old
  // value and the slot gets a new id when it returns to use.
  const std::int32_t releasedId = atlas->FindReleased("gold")->id;
  EXPECT_EQ(Get(*atlas, "gold"), first);
  const AtlasSlot* back = atlas->FindInUse("gold");
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->id, releasedId);
  EXPECT_EQ(back->refCount, 1);
  EXPECT_TRUE(back->drawn);
  // The picture was still in the cell, so no second load is needed; the texel count below proves
  // it is intact.
  EXPECT_EQ(RequestsOf("gold"), 1u);
  EXPECT_EQ(CountColour(*atlas->GetTarget(), 1, 1, 64, 64, Red), 64 * 64);

  // A name that never got its picture is asked for again when it comes back from the released map,
  // but not while it stays in use.
  Get(*atlas, "silver");
  // Two references are taken, so both releases below are needed before the slot reaches the
  // released map still undrawn.
  Get(*atlas, "silver");
  EXPECT_EQ(RequestsOf("silver"), 1u);
  atlas->ReleaseIcon("silver");
  atlas->ReleaseIcon("silver");
  Get(*atlas, "silver");
  EXPECT_EQ(RequestsOf("silver"), 2u);

  // Empty names take nothing.
  EXPECT_EQ(Get(*atlas, "", false), engine::Rect());
}

TEST_F(AtlasTest, CellsArePaintedTexelByTexelAndALateTextureForAMovedNameDrawsNothing) {
  auto atlas = MakeAtlas(256, 256);
  engine::RenderTexture* target = atlas->GetTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetName(), "RenderTextureAtlas");
  EXPECT_EQ(target->GetFilterMode(), engine::FilterMode::Point);
  EXPECT_EQ(target->GetWrapMode(), engine::TextureWrapMode::Clamp);
  EXPECT_FALSE(target->GetUseMipMap());
  EXPECT_EQ(target->GetDepth(), 0);
  // A new target has to start fully transparent, since the later counts treat every other texel as
  // painted.
  EXPECT_EQ(CountNot(*target, Transparent), 0);

  // Nine names use up all the cells, so from here on a new name can only get a released one.
  for (int i = 0; i < 9; ++i) Get(*atlas, "n" + std::to_string(i));
  // A smaller picture is stretched over the whole cell; nothing outside the cell changes.
  Deliver("n1", SolidTexture(16, 16, Green));
  EXPECT_EQ(CountColour(*target, 66, 1, 64, 64, Green), 64 * 64);
  EXPECT_EQ(CountNot(*target, Transparent), 64 * 64);

  // n0 loses its cell to n9, then takes the cell n2 gave back: the texture asked for n0's first
  // cell arrives afterwards and is dropped.
  const std::int32_t firstId = atlas->FindInUse("n0")->id;
  atlas->ReleaseIcon("n0");
  Get(*atlas, "n9");
  EXPECT_EQ(atlas->FindInUse("n9")->x, 1);
  atlas->ReleaseIcon("n2");
  Get(*atlas, "n0");
  EXPECT_EQ(atlas->FindInUse("n0")->x, 131);
  EXPECT_NE(atlas->FindInUse("n0")->id, firstId);
  // The front entry is n0's very first request, made for the cell at x = 1 that now belongs to n9.
  // Checking the whole target for red covers both the old and the new cell.
  requests.front().completion(SolidTexture(64, 64, Red), true);
  EXPECT_EQ(CountColour(*target, 0, 0, 256, 256, Red), 0);
  EXPECT_FALSE(atlas->FindInUse("n0")->drawn);
  // The current request draws it, once: a second arrival for a drawn slot changes nothing.
  Deliver("n0", SolidTexture(64, 64, Blue));
  EXPECT_EQ(CountColour(*target, 131, 1, 64, 64, Blue), 64 * 64);
  // The cell is already drawn, so the red texture has to leave the blue one in place.
  Deliver("n0", SolidTexture(64, 64, Red));
  EXPECT_EQ(CountColour(*target, 131, 1, 64, 64, Blue), 64 * 64);
  // A texture that does not arrive leaves its cell transparent and not drawn.
  Deliver("n9", nullptr);
  EXPECT_FALSE(atlas->FindInUse("n9")->drawn);
  EXPECT_EQ(CountColour(*target, 1, 1, 64, 64, Transparent), 64 * 64);
}

TEST_F(AtlasTest, AfterContentLossTheIconsInUseAreDrawnAgainAndReleasedCellsAreFilledFirst) {
  AtlasManager* manager = AtlasManager::Instance();
  manager->atlasGroupConfig(Config({{"common", {{0, 256, 256, 64, 64}}}}));
  std::shared_ptr<RenderTextureAtlas> atlas = manager->GetAtlas("common", false);
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(manager->Registry(), nullptr);
  EXPECT_EQ(manager->Registry()->Count(), 1u);
  // The manager's texture source goes through the resource facade; answer by hand instead.
  auto local = MakeAtlas(256, 256);
  // The count rises although the test made this atlas itself: atlases register on creation, and
  // that is how the tick below reaches it after the loss.
  EXPECT_EQ(manager->Registry()->Count(), 2u);

  for (const char* name : {"a", "b", "c"}) Get(*local, name);
  Deliver("a", SolidTexture(64, 64, Red));
  Deliver("b", SolidTexture(64, 64, Green));
  Deliver("c", SolidTexture(64, 64, Blue));
  // Leaves a and c in use and b released but drawn, so the loss meets both kinds of slot.
  local->ReleaseIcon("b");
  player.Tick(1, 0.125);
  EXPECT_EQ(requests.size(), 3u);  // nothing lost: nothing asked

  local->GetTarget()->SimulateContentLoss();
  player.Tick(1, 0.125);
  ASSERT_TRUE(local->GetTarget()->IsCreated());
  EXPECT_EQ(CountNot(*local->GetTarget(), Transparent), 0);
  // Three first requests plus one each for a and c. b is not asked for, because nobody uses it.
  EXPECT_EQ(requests.size(), 5u);
  EXPECT_EQ(RequestsOf("a"), 2u);
  EXPECT_EQ(RequestsOf("c"), 2u);
  // The slots keep their cells but lose the drawn mark; otherwise the textures that arrive again
  // would be ignored.
  EXPECT_FALSE(local->FindInUse("a")->drawn);
  // A released slot is only worth keeping for its picture. With that gone, its record is dropped
  // and its cell goes to the free list.
  EXPECT_EQ(local->FindReleased("b"), nullptr);
  EXPECT_EQ(local->FreeCount(), 1u);
  Deliver("a", SolidTexture(64, 64, Red));
  EXPECT_EQ(CountColour(*local->GetTarget(), 1, 1, 64, 64, Red), 64 * 64);
  EXPECT_TRUE(local->FindInUse("a")->drawn);

  // b's cell goes to the next new name before the cursor moves on.
  Get(*local, "d");
  // a, b and c stood at x = 1, 66 and 131 in the first row. d fills b's gap at 66, and only then
  // does e open the second row at (1, 66).
  EXPECT_EQ(local->FindInUse("d")->x, 66);
  EXPECT_EQ(local->FreeCount(), 0u);
  Get(*local, "e");
  EXPECT_EQ(local->FindInUse("e")->x, 1);
  EXPECT_EQ(local->FindInUse("e")->y, 66);
  // b itself is a new name now.
  Get(*local, "b");
  EXPECT_EQ(local->FindInUse("b")->x, 66);
  EXPECT_EQ(local->FindInUse("b")->y, 66);
}

TEST_F(AtlasTest, GroupsAreLookedUpByNameAndGrowAnAtlasWhenTheirAtlasesAreFull) {
  AtlasManager* manager = AtlasManager::Instance();
  // No configuration yet: every read logs.
  console.Clear();
  EXPECT_EQ(manager->GetAtlas("common", false), nullptr);
  EXPECT_EQ(manager->GetAtlas("common", false), nullptr);
  // Two calls, two messages: this one is not limited to a single report.
  EXPECT_EQ(console.CountContaining("AtlasManager.atlasGroupConfig.get m_AtlasGroupConfig is null"), 2u);

  // "common" lists level 1 before level 0, so a lookup that took the first entry would fail below.
  // "Common" differs only by case and has level 0 alone.
  manager->atlasGroupConfig(Config({{"common", {{1, 512, 512, 32, 32}, {0, 260, 256, 64, 64}}},
                                    {"Common", {{0, 128, 128, 32, 32}}},
                                    {"webtexture", {{0, 131, 131, 64, 64}}}}));
  console.Clear();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(manager->GetAtlas("unknown", false), nullptr);
    EXPECT_EQ(manager->GetAtlas("", false), nullptr);
  }
  // A group that is not configured gives null without a message, unlike the absent configuration
  // above.
  EXPECT_EQ(console.Count(), 0u);
  EXPECT_EQ(manager->FindLevel("common")->atlasWidth, 260);
  AtlasManager::Level = 1;
  EXPECT_EQ(manager->FindLevel("common")->atlasWidth, 512);
  // The group exists but has no entry for level 1; there is no fallback to another level or to
  // "common".
  EXPECT_EQ(manager->FindLevel("Common"), nullptr);
  AtlasManager::Level = 0;

  std::shared_ptr<RenderTextureAtlas> first = manager->GetAtlas("common", false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTarget()->GetWidth(), 260);
  EXPECT_EQ(first->GetTarget()->GetFormat(), engine::RenderTextureFormat::ARGB32);
  // Looked up by group alone: the web flag only matters when an atlas is made.
  EXPECT_EQ(manager->GetAtlas("common", true), first);
  // Nine icons fill the 260 by 256 atlas although its capacity says 12, so the next lookup has to
  // go by IsFull and make a second atlas.
  for (int i = 0; i < 9; ++i) Get(*first, "i" + std::to_string(i));
  std::shared_ptr<RenderTextureAtlas> second = manager->GetAtlas("common", false);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(manager->AtlasCount("common"), 2u);
  // The oldest one with room comes first again once it has a released cell.
  first->ReleaseIcon("i0");
  // Atlases are tried in the order they were made, so the older one wins as soon as a cell is
  // released, even though the second is still empty.
  EXPECT_EQ(manager->GetAtlas("common", false), first);

  // The hook that icons use reaches the same lookup.
  ASSERT_TRUE(UIIcon::loadRenderTextureAtlas);
  EXPECT_EQ(UIIcon::loadRenderTextureAtlas("common", false), first);
  EXPECT_EQ(UIIcon::loadRenderTextureAtlas("", false), nullptr);

  manager->ReleaseAll();
  EXPECT_EQ(manager->AtlasCount("common"), 0u);
  // The test still holds both pointers, so the objects live on; what ReleaseAll ends is their use,
  // and they leave the registry too.
  EXPECT_TRUE(first->IsReleased());
  EXPECT_TRUE(second->IsReleased());
  EXPECT_EQ(manager->Registry()->Count(), 0u);
  AtlasManager::ReleaseSingle();
  // With the manager released, the hook has to answer null.
  EXPECT_EQ(UIIcon::loadRenderTextureAtlas("common", false), nullptr);
}

TEST_F(AtlasTest, LevelsWithUnusableSizesMakeNoAtlas) {
  AtlasManager* manager = AtlasManager::Instance();
  // In order: zero width, negative height, a width beyond what is accepted, zero icon width,
  // negative icon height, an icon as wide as the atlas, and a 63-texel icon in 64 texels. The last
  // fits with one spacing (1 + 63 = 64) but not with one on both sides (65).
  const std::vector<AtlasManager::AtlasLevel> bad = {
      {0, 0, 256, 64, 64},  {0, 256, -4, 64, 64},  {0, 20000, 256, 64, 64}, {0, 256, 256, 0, 64},
      {0, 256, 256, 64, -1}, {0, 256, 256, 256, 64}, {0, 64, 64, 63, 32},
  };
  std::vector<std::pair<std::string, std::vector<AtlasManager::AtlasLevel>>> groups;
  for (std::size_t i = 0; i < bad.size(); ++i) groups.push_back({"g" + std::to_string(i), {bad[i]}});
  groups.push_back({"tight", {{0, 66, 66, 64, 64}}});
  manager->atlasGroupConfig(Config(groups));
  console.Clear();
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(manager->GetAtlas("g" + std::to_string(i), false), nullptr);
    // The second lookup fails again but adds no message: unusable sizes are reported once per
    // group.
    EXPECT_EQ(manager->GetAtlas("g" + std::to_string(i), false), nullptr);
    EXPECT_EQ(console.CountContaining("atlas group g" + std::to_string(i) + " has unusable sizes"), 1u);
  }
  // One cell with its spacing on both sides is enough.
  std::shared_ptr<RenderTextureAtlas> tight = manager->GetAtlas("tight", false);
  ASSERT_NE(tight, nullptr);
  // 1 + 64 + 1 = 66 texels is the smallest side that holds a 64-texel icon.
  EXPECT_EQ(tight->GetCapacity(), 1);
  Get(*tight, "only");
  EXPECT_TRUE(tight->IsFull());
}

TEST_F(AtlasTest, IconsAndWebPicturesArriveThroughTheResourceFacade) {
  // The pictures are written before Build, which uses files it finds in the source folder as they
  // are. The leaf is 32 texels wide, so it also has to be stretched over its 64-texel cell.
  WritePng(SourceDir() / "Assets/Arts/ui/icon/ruby.png", 64, Red);
  WritePng(SourceDir() / "Assets/Arts/ui/icon/leaf.png", 32, Green);
  Build({{"ui_icon/icons.bundle", {"Assets/Arts/ui/icon/ruby.png", "Assets/Arts/ui/icon/leaf.png"}, {}}});
  loader->AddBundleRoot(MakeRoot());
  // Lies outside the bundle sources, below the folder that the local server hands out.
  WritePng(dir.Path() / "web/sky.png", 64, Blue);
  test_support::LoopbackHttpServer server(dir.Path());

  AtlasManager* manager = AtlasManager::Instance();
  manager->atlasGroupConfig(Config({{"common", {{0, 256, 256, 64, 64}}}, {"webtexture", {{0, 256, 256, 64, 64}}}}));
  std::shared_ptr<RenderTextureAtlas> icons = manager->GetAtlas("common", false);
  std::shared_ptr<RenderTextureAtlas> web = manager->GetAtlas("webtexture", true);
  ASSERT_NE(icons, nullptr);
  ASSERT_NE(web, nullptr);
  ASSERT_NE(icons, web);

  Get(*icons, "ruby");
  Get(*icons, "leaf");
  Get(*icons, "nothere");
  Get(*web, server.Url("/web/sky.png"));
  Get(*web, server.Url("/web/missing.png"));
  // Web answers need real time, so the loop is limited by the clock and not by a number of frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const auto arrived = [&] {
    // The page that does not exist never becomes drawn, so the wait asks instead whether the
    // server has seen its request.
    return icons->FindInUse("ruby")->drawn && icons->FindInUse("leaf")->drawn &&
           web->FindInUse(server.Url("/web/sky.png"))->drawn && server.Requests("/web/missing.png") > 0;
  };
  while (!arrived() && std::chrono::steady_clock::now() < deadline) {
    player.Tick(1, 1.0 / 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Gives the failed answer a few frames to come back, so the checks below see its outcome too.
  player.Tick(3, 1.0 / 64);
  ASSERT_TRUE(arrived());
  EXPECT_EQ(CountColour(*icons->GetTarget(), 1, 1, 64, 64, Red), 64 * 64);
  EXPECT_EQ(CountColour(*icons->GetTarget(), 66, 1, 64, 64, Green), 64 * 64);
  // Exactly two painted cells: the icon that was not found left its own untouched.
  EXPECT_EQ(CountNot(*icons->GetTarget(), Transparent), 2 * 64 * 64);
  EXPECT_FALSE(icons->FindInUse("nothere")->drawn);
  EXPECT_EQ(console.CountContaining("load icon failed.Assets/Arts/ui/icon/nothere"), 1u);
  EXPECT_EQ(CountColour(*web->GetTarget(), 1, 1, 64, 64, Blue), 64 * 64);
  EXPECT_EQ(CountNot(*web->GetTarget(), Transparent), 64 * 64);
  EXPECT_FALSE(web->FindInUse(server.Url("/web/missing.png"))->drawn);
  // Still in use: a failed name is not asked for again.
  Get(*icons, "nothere");
  // The extra frames would let a repeated request show up as a second message.
  player.Tick(3, 1.0 / 64);
  EXPECT_EQ(console.CountContaining("load icon failed.Assets/Arts/ui/icon/nothere"), 1u);

  // The screen shows a raw image with the atlas material and a cell's rectangle as that cell.
  engine::Screen::SetResolution(200, 100);
  engine::UI::Canvas* canvas = ui_test::MakeCanvas();
  auto* image = ui_test::MakeUi<engine::UI::RawImage>("icon", canvas->GetGameObject(), {0, 0, 40, 40});
  engine::Material* material = nullptr;
  engine::Rect rect;
  // Called directly, not through Get, because the image needs the material as well as the
  // rectangle.
  ASSERT_TRUE(icons->GetIcon("leaf", "", material, rect));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetShader()->GetName(), "Custom/UI/UIColorLerp");
  EXPECT_EQ(material->GetMainTexture(), icons->GetTarget());
  image->SetMaterial(material);
  image->SetUVRect(rect);
  int width = 0;
  int height = 0;
  const std::vector<Color32> screen = engine::UI::ScreenCapture::Render(width, height);
  ASSERT_EQ(width, 200);
  const auto pixel = [&](int x, int y) { return screen[static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)]; };
  // The 40 by 40 image is centred on the 200 by 100 screen and covers x 80 to 119 and y 30 to 69.
  // The three points are its middle and two places near opposite corners; a wrong rectangle would
  // bring in ruby's red or the transparent spacing.
  EXPECT_EQ(pixel(100, 50), Green);
  EXPECT_EQ(pixel(82, 32), Green);
  EXPECT_EQ(pixel(117, 67), Green);
  // Outside the image the screen keeps its opaque black background.
  EXPECT_EQ(pixel(10, 10), (Color32{0, 0, 0, 255}));
}

TEST_F(AtlasTest, ReleasedAtlasesDrawNothingAndFreeTheirTextures) {
  auto atlas = MakeAtlas(256, 256);
  Get(*atlas, "late");
  ASSERT_TRUE(atlas->AddMaterial("grey", engine::Shader::Find("Custom/UI/UIColorLerp")));
  // The Ref turns false when the texture is destroyed, so it can be checked after the release,
  // when GetTarget() is already null.
  engine::Ref<engine::RenderTexture> target(atlas->GetTarget());
  engine::Material* display = atlas->DefaultMaterial();
  ASSERT_NE(display, nullptr);
  atlas->Release();
  EXPECT_FALSE(target);
  EXPECT_FALSE(engine::IsAlive(display));
  EXPECT_EQ(atlas->GetTarget(), nullptr);
  // A released atlas reports itself full and refuses names, so nobody is given a cell without a
  // texture behind it.
  EXPECT_TRUE(atlas->IsFull());
  Get(*atlas, "late", false);
  EXPECT_FALSE(atlas->ReleaseIcon("late"));
  EXPECT_FALSE(atlas->AddMaterial("other", nullptr));
  EXPECT_EQ(atlas->DefaultMaterial(), nullptr);
  // The completion of the earlier request finds nothing to draw into.
  requests.front().completion(SolidTexture(64, 64, Red), true);
  // Rebuilding after the release has to do nothing, as there is no target left to restore.
  atlas->Rebuild();

  // A completion that outlives its atlas altogether is dropped too.
  auto gone = MakeAtlas(256, 256);
  Get(*gone, "late");
  gone->Release();
  // Drops the test's last pointer, so the stored completion has to cope with an atlas that no
  // longer exists, not just a released one.
  gone.reset();
  requests.back().completion(SolidTexture(64, 64, Red), true);
}

TEST_F(AtlasTest, MaterialKeysAndMissingShaders) {
  auto atlas = MakeAtlas(256, 256);
  engine::Shader* grey = engine::Shader::Find("Custom/UI/UIColorLerp");
  ASSERT_NE(grey, nullptr);
  // An empty key is refused, and so is a key already taken; the first material stays under its
  // key.
  EXPECT_FALSE(atlas->AddMaterial("", grey));
  EXPECT_TRUE(atlas->AddMaterial("grey", grey));
  EXPECT_FALSE(atlas->AddMaterial("grey", grey));
  engine::Material* material = nullptr;
  engine::Rect rect;
  ASSERT_TRUE(atlas->GetIcon("a", "grey", material, rect));
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material, atlas->DefaultMaterial());
  EXPECT_EQ(material->GetShader(), grey);
  // A material added by key starts without a main texture, unlike the default one, which shows the
  // atlas target.
  EXPECT_EQ(material->GetMainTexture(), nullptr);
  ASSERT_TRUE(atlas->GetIcon("a", "unknown", material, rect));
  // An unknown key is no error: the icon is still handed out, with the default material.
  EXPECT_EQ(material, atlas->DefaultMaterial());

}

TEST_F(AtlasTest, WithoutTheShadersCellsTurnDrawnUnpaintedAndIconsHaveNoMaterial) {
  // With an empty root the built-in shaders cannot be loaded again once the loop below has
  // destroyed the live ones.
  engine::Resources::SetRoot({});
  // Shaders loaded by earlier cases of this process stay findable while they live.
  for (const char* name : {"RenderTexture/IconRender", "Custom/UI/UIColorLerp"}) {
    while (engine::Shader* shader = engine::Shader::Find(name)) engine::DestroyImmediate(shader);
  }
  engine::Material* material = nullptr;
  engine::Rect rect;
  auto bare = MakeAtlas(256, 256);
  // The cell is granted all the same; only the material is null.
  ASSERT_TRUE(bare->GetIcon("b", "", material, rect));
  EXPECT_EQ(material, nullptr);
  Deliver("b", SolidTexture(64, 64, Red));
  // The slot counts as drawn although nothing was painted, so the name is not loaded again and
  // again for a shader that is not there.
  EXPECT_TRUE(bare->FindInUse("b")->drawn);
  EXPECT_EQ(CountNot(*bare->GetTarget(), Transparent), 0);
}

TEST_F(AtlasTest, TheSpareStoreTakesRecordsWhileItHoldsTwentyOrFewerAndIdsKeepCounting) {
  while (AtlasSlot::SpareCount() > 0) AtlasSlot::Create("drain", 0, 0, {});
  // The loop above has emptied the store: each Create takes a spare, and the dropped result is
  // destroyed instead of going back. All 25 records here are therefore new.
  std::vector<std::unique_ptr<AtlasSlot>> slots;
  for (int i = 0; i < 25; ++i) slots.push_back(AtlasSlot::Create("s", i, 0, {}));
  // Ids come from one running counter, which is what lets a late texture be matched to a single
  // stay in a cell.
  for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i]->id, slots[i - 1]->id + 1);
  for (auto& slot : slots) AtlasSlot::Recycle(std::move(slot));
  // The record given back while the store holds 20 is taken; the next one is not.
  EXPECT_EQ(AtlasSlot::SpareCount(), 21u);
  AtlasSlot::Recycle(nullptr);
  EXPECT_EQ(AtlasSlot::SpareCount(), 21u);

  // A reused record starts over as new.
  std::unique_ptr<AtlasSlot> reused = AtlasSlot::Create("r", 5, 6, {0.5f, 0.5f, 0.25f, 0.25f});
  EXPECT_EQ(AtlasSlot::SpareCount(), 20u);
  // -1 marks a record nobody has taken yet, which differs from 0, a slot whose last reference is
  // gone. The first AddRef goes from -1 straight to 1.
  EXPECT_EQ(reused->refCount, -1);
  EXPECT_FALSE(reused->drawn);
  EXPECT_EQ(reused->name, "r");
  EXPECT_TRUE(reused->AddRef());
  EXPECT_EQ(reused->refCount, 1);
  EXPECT_TRUE(reused->AddRef());
  // Release answers whether the slot is now unused: 2 to 1 gives false, 1 to 0 gives true.
  EXPECT_FALSE(reused->Release());
  EXPECT_TRUE(reused->Release());
  EXPECT_EQ(reused->refCount, 0);
  EXPECT_FALSE(reused->AddRef());  // a dead slot is not taken
  // Releasing a dead slot still answers true, so the caller again learns that it is unused.
  EXPECT_TRUE(reused->Release());
}

}  // namespace
}  // namespace club::test
