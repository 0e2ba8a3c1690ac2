// The UI skeleton graphic: its mesh from the pose, colour and material, re-initialising, copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/SkeletonTypes.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/platform/skeleton/SkeletonFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using engine::Vector2;
using skeleton::SkeletonGraphic;
using skeleton::TrackEntry;

// A 128 x 128 page: the body upright, the plain hand turned 90 degrees.
constexpr const char* kAtlasJson =
    R"({"pages": [{"name": "hero.png", "width": 128, "height": 128, "regions": [
  {"name": "body", "x": 0, "y": 0, "width": 40, "height": 80},
  {"name": "hand_plain", "x": 64, "y": 0, "width": 8, "height": 8, "rotation": 90},
  {"name": "hand_gold", "x": 80, "y": 0, "width": 8, "height": 8}]}]})";

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class SkeletonGraphicTest : public ::testing::Test {
 protected:
  SkeletonGraphicTest() {
    skeleton::RegisterSkeletonTypes();
    canvas = ui_test::MakeCanvas();
    graphic = ui_test::MakeUi<SkeletonGraphic>("Hero", canvas->GetGameObject(), {0, 0, 100, 200});
    page = engine::Texture2D::New(128, 128);
    asset = std::make_shared<engine::SkeletonDataAsset>(
        "hero",
        std::vector<std::uint8_t>(skeleton_test::kHeroJson,
                                  skeleton_test::kHeroJson + std::strlen(skeleton_test::kHeroJson)),
        kAtlasJson,
        std::vector<std::shared_ptr<engine::Texture2D>>{
            std::static_pointer_cast<engine::Texture2D>(page->shared_from_this())},
        1.0f, 0.0f);
    graphic->SetSkeletonDataAsset(asset.get());
  }

  Vector2 Position(int i) const {
    return graphic->GetLastMesh().vertices.at(static_cast<std::size_t>(i)).position.XY();
  }
  Vector2 Uv(int i) const { return graphic->GetLastMesh().vertices.at(static_cast<std::size_t>(i)).uv0.XY(); }
  engine::Color32 VertexColor(int i) const {
    return graphic->GetLastMesh().vertices.at(static_cast<std::size_t>(i)).color;
  }

  engine::Player player;
  engine::UI::Canvas* canvas = nullptr;
  SkeletonGraphic* graphic = nullptr;
  engine::Texture2D* page = nullptr;
  std::shared_ptr<engine::SkeletonDataAsset> asset;
};

TEST_F(SkeletonGraphicTest, BuildsOneQuadPerSlotFromThePoseAndFollowsTheAnimation) {
  ASSERT_TRUE(graphic->IsValid());
  ASSERT_NE(graphic->GetAtlas(), nullptr);
  engine::UI::Canvas::ForceUpdateCanvases();
  const auto& mesh = graphic->GetLastMesh();
  ASSERT_EQ(mesh.vertices.size(), 8u);
  EXPECT_EQ(mesh.indices.size(), 12u);
  // Body: 40 x 80 round the root at the pivot; upright region, v from the bottom.
  ExpectNear(Position(0), {-20, -40});
  ExpectNear(Position(2), {20, 40});
  ExpectNear(Uv(0), {0, 1 - 80.0f / 128});
  ExpectNear(Uv(2), {40.0f / 128, 1});
  // Hand: 8 x 8 on the arm bone at (10, 0); its region is turned, so the picture's bottom-left
  // samples the packed rectangle's top-left.
  ExpectNear(Position(4), {6, -4});
  ExpectNear(Position(6), {14, 4});
  ExpectNear(Uv(4), {0.5f, 1});
  ExpectNear(Uv(5), {72.0f / 128, 1});
  ExpectNear(Uv(6), {72.0f / 128, 1 - 8.0f / 128});
  // The slot's colour (red, half alpha).
  EXPECT_EQ(VertexColor(4).r, 255);
  EXPECT_EQ(VertexColor(4).g, 0);
  EXPECT_NEAR(VertexColor(4).a, 128, 1);
  EXPECT_EQ(graphic->GetMainTexture(), page);

  // Played in the animation phase, rebuilt in the layout pass of the same frame: half-way through
  // walk the arm has turned 45 degrees about (10, 0).
  int completions = 0;
  graphic->GetAnimationState()->OnComplete().Subscribe([&](TrackEntry&) { ++completions; });
  graphic->GetAnimationState()->SetAnimation(0, "walk", true);
  const int builds = graphic->GetRebuildCount();
  player.Tick(1, 0.5);
  EXPECT_GT(graphic->GetRebuildCount(), builds);
  const float r = 4 * std::sqrt(2.0f);
  ExpectNear(Position(4), {10, -r});
  ExpectNear(Position(6), {10, r});
  player.Tick(2, 0.5);
  EXPECT_EQ(completions, 1);

  // A skin swaps the hand's region; a disabled graphic does not advance.
  ASSERT_TRUE(graphic->GetSkeleton()->SetSkin("gold"));
  graphic->SetEnabled(false);
  const float time = graphic->GetAnimationState()->GetCurrent(0)->GetTrackTime();
  player.Tick(3, 0.5);
  EXPECT_FLOAT_EQ(graphic->GetAnimationState()->GetCurrent(0)->GetTrackTime(), time);
  graphic->SetEnabled(true);
  player.Tick(4, 0.5);
  ExpectNear(Uv(4), {80.0f / 128, 1 - 8.0f / 128});
}

TEST_F(SkeletonGraphicTest, ColourAndAPrivateMaterialCopy) {
  graphic->SetColor({0, 1, 0, 0.5f});
  engine::UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(VertexColor(0).r, 0);
  EXPECT_EQ(VertexColor(0).g, 255);
  EXPECT_NEAR(VertexColor(0).a, 128, 1);
  EXPECT_NEAR(VertexColor(4).a, 64, 1);  // times the slot's half alpha

  // Grey the way callers do: a copy of what it draws with, kept and changed on its own.
  engine::Material* shared = graphic->GetMaterial();
  ASSERT_EQ(shared, engine::UI::Graphic::GetDefaultMaterial());
  engine::Material* grey = engine::Material::NewCopy(*shared);
  graphic->SetMaterial(grey);
  grey->SetFloat("_GrayLerp", 0);
  grey->SetFloat("_GrayLerp", 0.5f);
  EXPECT_EQ(graphic->GetMaterial(), grey);
  EXPECT_FALSE(shared->HasProperty("_GrayLerp"));
  EXPECT_EQ(graphic->GetMainTexture(), page);  // the copy has no texture: the page still shows
  engine::Texture2D* other = engine::Texture2D::New(4, 4);
  grey->SetMainTexture(other);
  EXPECT_EQ(graphic->GetMainTexture(), other);

  // A copy of the widget shares the material and data, and makes its own state.
  engine::GameObject* copy = engine::Instantiate(graphic->GetGameObject(), canvas->GetTransform());
  auto* copied = copy->GetComponent<SkeletonGraphic>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetMaterial(), grey);
  EXPECT_EQ(copied->GetSkeletonData(), graphic->GetSkeletonData());
  EXPECT_EQ(copied->GetAtlas(), graphic->GetAtlas());
  ASSERT_TRUE(copied->IsValid());
  EXPECT_NE(copied->GetAnimationState(), graphic->GetAnimationState());
  EXPECT_EQ(copied->GetColor().g, 1.0f);

  // A destroyed material copy falls back to the default one.
  engine::DestroyImmediate(grey);
  EXPECT_EQ(graphic->GetMaterial(), engine::UI::Graphic::GetDefaultMaterial());
}

TEST_F(SkeletonGraphicTest, ReinitialiseClearAndBadData) {
  test_support::ConsoleCapture console(false);
  skeleton::AnimationState* first = graphic->GetAnimationState();
  int oldHandler = 0;
  first->OnComplete().Subscribe([&](TrackEntry&) { ++oldHandler; });
  first->SetAnimation(0, "jump", false);
  // Setting the data again and re-initialising gives a fresh state; the old handlers stay behind.
  graphic->SetSkeletonDataAsset(asset.get());
  ASSERT_TRUE(graphic->Initialize(true));
  EXPECT_NE(graphic->GetAnimationState(), first);
  EXPECT_EQ(graphic->GetAnimationState()->GetCurrent(0), nullptr);
  player.Tick(1, 1.0);
  EXPECT_EQ(oldHandler, 0);

  // Starting settings apply to the new state.
  graphic->GetPlayback().initialSkinName = "gold";
  graphic->GetPlayback().startingAnimation = "walk";
  graphic->GetPlayback().startingLoop = true;
  ASSERT_TRUE(graphic->Initialize(true));
  EXPECT_EQ(graphic->GetSkeleton()->GetSkin()->GetName(), "gold");
  EXPECT_EQ(graphic->GetAnimationState()->GetCurrent(0)->GetAnimation().name, "walk");
  EXPECT_FLOAT_EQ(graphic->GetAnimationState()->GetCurrent(0)->GetAnimationEnd(), 1.0f);

  // Cleared: nothing drawn, no state; re-initialising without data fails.
  graphic->ClearSkeletonData();
  EXPECT_FALSE(graphic->IsValid());
  EXPECT_EQ(graphic->GetSkeletonDataAsset(), nullptr);
  EXPECT_FALSE(graphic->Initialize(true));
  player.Tick(2, 0.5);
  EXPECT_TRUE(graphic->GetLastMesh().vertices.empty());
  EXPECT_EQ(graphic->GetMainTexture(), engine::Texture2D::GetWhiteTexture());

  // Data without an atlas draws with the whole texture; bad bytes clear and log.
  graphic->SetSkeletonData(skeleton_test::MakeHero());
  engine::UI::Canvas::ForceUpdateCanvases();
  ASSERT_EQ(graphic->GetLastMesh().vertices.size(), 8u);
  ExpectNear(Uv(2), {1, 1});
  auto broken = std::make_shared<engine::SkeletonDataAsset>("broken", std::vector<std::uint8_t>{'{'}, "",
                                                            std::vector<std::shared_ptr<engine::Texture2D>>{},
                                                            1.0f, 0.0f);
  graphic->SetSkeletonDataAsset(broken.get());
  EXPECT_FALSE(graphic->IsValid());
  EXPECT_TRUE(console.Contains("broken"));

  // A handler that destroys the widget mid-update is safe.
  graphic->SetSkeletonDataAsset(asset.get());
  engine::Ref<engine::GameObject> alive = graphic->GetGameObject();
  graphic->GetAnimationState()->OnComplete().Subscribe(
      [&](TrackEntry&) { engine::DestroyImmediate(graphic->GetGameObject()); });
  graphic->GetAnimationState()->SetAnimation(0, "jump", false);
  player.Tick(3, 1.0);
  EXPECT_FALSE(alive);
}

TEST_F(SkeletonGraphicTest, TemplateFieldsAndSceneDump) {
  const engine::ComponentFields::Entry* entry = engine::ComponentFields::Find("skeleton.SkeletonGraphic");
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(engine::TypeRegistry::Instance().FindByFullName("skeleton.SkeletonGraphic"), nullptr);
  graphic->GetPlayback().startingAnimation = "walk";
  graphic->SetColor({1, 0.5f, 0.25f, 1});
  engine::TemplateWriter writer(*graphic->GetGameObject());
  nlohmann::json fields = nlohmann::json::object();
  entry->write(*graphic, fields, writer);
  EXPECT_EQ(fields["startingAnimation"], "walk");
  EXPECT_TRUE(fields["material"].is_null());  // the shared default is not stored
  EXPECT_EQ(fields["color"], nlohmann::json({1, 0.5, 0.25, 1}));

  struct OnlyTheAsset : engine::AssetResolver {
    std::shared_ptr<engine::Object> asset;
    std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override {
      return asset;
    }
  } resolver;
  resolver.asset = asset;
  fields["skeletonDataAsset"] = {{"asset", "hero.asset"}};
  fields["material"] = nullptr;
  auto* other = ui_test::MakeUi<SkeletonGraphic>("Other", canvas->GetGameObject(), {0, 0, 10, 10});
  engine::TemplateReader reader(resolver);
  entry->read(*other, fields, reader);
  ASSERT_TRUE(other->IsValid());
  EXPECT_EQ(other->GetAnimationState()->GetCurrent(0)->GetAnimation().name, "walk");
  EXPECT_FLOAT_EQ(other->GetColor().b, 0.25f);

  nlohmann::json dump = nlohmann::json::object();
  other->DumpFields(dump);
  EXPECT_EQ(dump["skeleton"], "hero");
  EXPECT_EQ(dump["animation"], "walk");
}

}  // namespace
