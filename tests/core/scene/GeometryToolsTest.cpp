// Layer look-ups and layer setting, the planar vector helpers, the vector text parser and the ground
// probe over box colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "core/scene/LayerUtil.h"
#include "core/scene/VectorUtil.h"
#include "platform/engine/Engine.h"

namespace club {
namespace {

using engine::Vector3;

// Both the numbers kept by LayerUtil and the engine's layer names outlive a test, so the fixture
// puts both back.
class GeometryToolsTest : public ::testing::Test {
 protected:
  GeometryToolsTest() { LayerUtil::ResetForTests(); }
  ~GeometryToolsTest() override {
    // Some tests blank layer 13 or give its name to layer 20. Both are restored here, and the kept
    // numbers are dropped last so that the next test looks them up afresh.
    engine::LayerMask::SetLayerName(20, "");
    engine::LayerMask::SetLayerName(13, "Terrain");
    LayerUtil::ResetForTests();
  }

  // A box collider whose top face lies at `top`, 10 wide on x and z around the origin.
  static engine::BoxCollider* Floor(float top, int layer) {
    // The box is 1 high and centred half a unit below the wanted top: for top 2 the centre is at
    // 1.5, and 1.5 + 0.5 = 2.
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->SetLayer(layer);
    floor->GetTransform()->SetPosition({0, top - 0.5f, 0});
    auto* box = floor->AddComponent<engine::BoxCollider>();
    box->size = {10, 1, 10};
    return box;
  }

  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so both resets run while a player exists.
  engine::Player player;
};

TEST_F(GeometryToolsTest, LayersAreLookedUpByNameAndAnUndefinedOneIsAskedAgain) {
  EXPECT_EQ(LayerUtil::UserLayer(), 8);
  EXPECT_EQ(LayerUtil::PlayerLayer(), 9);
  EXPECT_EQ(LayerUtil::NpcLayer(), 10);
  EXPECT_EQ(LayerUtil::ObjectLayer(), 11);
  EXPECT_EQ(LayerUtil::PointToObjectLayer(), 12);
  EXPECT_EQ(LayerUtil::TerrainLayer(), 13);
  engine::LayerMask::SetLayerName(13, "");
  EXPECT_EQ(LayerUtil::TerrainLayer(), 13) << "a found number is kept";

  LayerUtil::ResetForTests();
  // No layer is called Terrain at this point. The -1 is returned but not kept, which lets the next
  // call find layer 20.
  EXPECT_EQ(LayerUtil::TerrainLayer(), -1);
  engine::LayerMask::SetLayerName(20, "Terrain");
  EXPECT_EQ(LayerUtil::TerrainLayer(), 20) << "-1 is looked up again";
}

TEST_F(GeometryToolsTest, SetLayerOnTheObjectOrTheWholeTree) {
  engine::GameObject* root = engine::GameObject::Create("root");
  engine::GameObject* child = engine::GameObject::Create("child", root);
  engine::GameObject* grandchild = engine::GameObject::Create("grandchild", child);
  // The child is switched off before the calls, so the recursive one has to pass through an
  // inactive object to reach the grandchild.
  child->SetActive(false);
  LayerUtil::SetLayer(root->GetTransform(), 9, false);
  EXPECT_EQ(root->GetLayer(), 9);
  EXPECT_EQ(child->GetLayer(), 0);
  LayerUtil::SetLayer(root->GetTransform(), 10, true);
  EXPECT_EQ(child->GetLayer(), 10) << "inactive ones too";
  EXPECT_EQ(grandchild->GetLayer(), 10);
  // A null transform is accepted and does nothing.
  LayerUtil::SetLayer(nullptr, 3, true);
}

TEST_F(GeometryToolsTest, PlanarMath) {
  // Angles run from +x towards +z and stay in the range from 0 to a full turn, so -z reads as 3/2
  // pi and not as -pi/2. The height plays no part.
  EXPECT_NEAR(VectorUtil::AngleXZ({0, 0, -1}), 3 * M_PI / 2, 1e-4);
  EXPECT_FLOAT_EQ(VectorUtil::AngleXZ({1, 0, 0}), 0);
  EXPECT_NEAR(VectorUtil::AngleXZ({0, 5, 1}), M_PI / 2, 1e-6);

  // The two checks differ in tolerance: 0.005 apart is still the same position but no longer near.
  // The third row is about 0.0007 apart and passes both.
  const struct {
    Vector3 a, b;
    bool same, nearXZ;
  } pairs[] = {
      {{0, 0, 0}, {0.005f, 0, 0}, true, false},
      {{0, 0, 0}, {0.02f, 0, 0}, false, false},
      {{0, 0, 0}, {0.0005f, 0, 0.0005f}, true, true},
      {{0, 0, 0}, {0.002f, 0, 0}, true, false},
      {{1, 0, 1}, {1, 7, 1}, true, true},  // only y differs
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::to_string(p.b.x) + "," + std::to_string(p.b.y) + "," + std::to_string(p.b.z));
    EXPECT_EQ(VectorUtil::IsSamePositionXZ(p.a, p.b), p.same);
    EXPECT_EQ(VectorUtil::IsNearXZ(p.a, p.b), p.nearXZ);
  }
  // Unlike the XZ form, this one also compares the height, so the last pair of the table fails
  // here.
  EXPECT_FALSE(VectorUtil::IsNear({1, 0, 1}, {1, 7, 1}));
  EXPECT_TRUE(VectorUtil::IsNear({1, 0, 1}, {1, 0.0005f, 1}));
  EXPECT_TRUE(VectorUtil::IsEqual(1.0f, 1.00005f));
  // IsEqual and IsDifferent are not opposites: a gap of 0.001 already fails the first, while a gap
  // of 0.005 does not yet pass the second.
  EXPECT_FALSE(VectorUtil::IsEqual(1.0f, 1.001f));
  EXPECT_TRUE(VectorUtil::IsDifferent(1.0f, 1.02f));
  EXPECT_FALSE(VectorUtil::IsDifferent(1.0f, 1.005f));
  // The limit is a squared distance and is inclusive: 3 * 3 + 4 * 4 = 25 passes at 25 and fails at
  // 24.9. The height of 9 is ignored.
  EXPECT_TRUE(VectorUtil::IsWithinSqrDistanceXZ({0, 0, 0}, {3, 9, 4}, 25));
  EXPECT_FALSE(VectorUtil::IsWithinSqrDistanceXZ({0, 0, 0}, {3, 9, 4}, 24.9f));
  EXPECT_FLOAT_EQ(VectorUtil::DistanceXZ({0, 0, 0}, {3, 9, 4}), 5);
  // The larger absolute difference counts, so -4 gives 4 and beats 3.
  EXPECT_FLOAT_EQ(VectorUtil::MaxAxisDistanceXZ({0, 0, 0}, {3, 9, -4}), 4);
  // A positive quarter turn takes +x to +z, in the same sense as AngleXZ, and leaves y alone.
  const Vector3 turned = VectorUtil::RotateAroundY({1, 2, 0}, static_cast<float>(M_PI / 2));
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_FLOAT_EQ(turned.y, 2);
  EXPECT_NEAR(turned.z, 1, 1e-6);
  EXPECT_NEAR(VectorUtil::DirectionFromAngle(static_cast<float>(M_PI)).x, -1, 1e-6);
  EXPECT_FLOAT_EQ(VectorUtil::AngleBetween({1, 0, 0}, {1, 0, 0}), 0);
  // This angle is in degrees, while AngleXZ, RotateAroundY and DirectionFromAngle work in radians.
  EXPECT_NEAR(VectorUtil::AngleBetween({1, 0, 0}, {0, 0, 1}), 90, 1e-3);
  EXPECT_FLOAT_EQ(VectorUtil::Max4(1, 4, -2, 3), 4);
  EXPECT_FLOAT_EQ(VectorUtil::Min4(1, 4, -2, 3), -2);
}

TEST_F(GeometryToolsTest, ParseVectorKeepsMissingPartsAndZeroesBadOnes) {
  const Vector3 fallback{7, 8, 9};
  // A part that is absent keeps the fallback: "1:2" leaves z at 9. A part that is there but blank
  // or unreadable becomes 0, so "::" gives three zeros. Parts after the third are ignored, and
  // spaces, signs and exponents are accepted.
  const struct {
    const char* text;
    Vector3 expected;
  } cases[] = {
      {"1:2", {1, 2, 9}}, {"a:2:3", {0, 2, 3}}, {"1:2:3:4", {1, 2, 3}}, {"", {7, 8, 9}},
      {" 1.5 :-2:+3", {1.5f, -2, 3}}, {"::", {0, 0, 0}}, {"1e3", {1000, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Vector3 parsed = VectorUtil::ParseVector(c.text, fallback);
    EXPECT_FLOAT_EQ(parsed.x, c.expected.x);
    EXPECT_FLOAT_EQ(parsed.y, c.expected.y);
    EXPECT_FLOAT_EQ(parsed.z, c.expected.z);
  }
}

TEST_F(GeometryToolsTest, GroundHeightProbesObjectAndTerrainLayers) {
  // When nothing is hit, the height passed in comes back unchanged.
  EXPECT_FLOAT_EQ(VectorUtil::GroundHeight(0, 42, 0), 42) << "empty space";
  Floor(-3, LayerUtil::TerrainLayer());
  // The floor at -3 is raised to 0 and then 0.01 is added, as for every hit: the box at 2 below
  // gives 2.01.
  EXPECT_FLOAT_EQ(VectorUtil::GroundHeight(0, 42, 0), 0.01f) << "ground below 0 reads as 0";
  EXPECT_FLOAT_EQ(VectorUtil::GroundHeight(20, 42, 0), 42) << "beside the floor";
  // This box lies above the terrain at the same spot, so the higher surface has to win.
  engine::BoxCollider* prop = Floor(2, LayerUtil::ObjectLayer());
  EXPECT_FLOAT_EQ(VectorUtil::GroundHeight(0, 42, 0), 2.01f);
  prop->GetGameObject()->SetLayer(LayerUtil::PlayerLayer());
  EXPECT_FLOAT_EQ(VectorUtil::GroundHeight(0, 42, 0), 0.01f) << "other layers are not ground";

  // An undefined ground layer reads -1, which stands for bit 31: a collider on layer 31 counts.
  engine::LayerMask::SetLayerName(13, "");
  // Without this reset the kept number 13 would still be used and the changed name would have no
  // effect.
  LayerUtil::ResetForTests();
  Floor(5, 31);
  EXPECT_FLOAT_EQ(VectorUtil::GroundHeight(0, 42, 0), 5.01f);
}

TEST_F(GeometryToolsTest, RaycastAllFindsBoxesOnMaskedLayersNearestFirst) {
  engine::BoxCollider* low = Floor(-1, 0);
  engine::BoxCollider* high = Floor(3, 4);
  // The direction has length 2 on purpose. Distances are still in world units: from 10 down to the
  // top at 3 is 7, not 3.5.
  auto hits = engine::Physics::RaycastAll({0, 10, 0}, {0, -2, 0}, 100);
  ASSERT_EQ(hits.size(), 2u);
  // The lower box was created first, so this order comes from sorting by distance and not from
  // creation.
  EXPECT_EQ(hits[0].transform.Get(), high->GetTransform());
  EXPECT_FLOAT_EQ(hits[0].normal.y, 1);
  EXPECT_FLOAT_EQ(hits[0].point.y, 3);
  EXPECT_FLOAT_EQ(hits[0].distance, 7);
  EXPECT_EQ(hits[1].transform.Get(), low->GetTransform());
  // The mask has only bit 0 set, which leaves out the upper box on layer 4.
  EXPECT_EQ(engine::Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100, 1 << 0).size(), 1u);
  // The nearest top face is 7 away, beyond the reach of 5.
  EXPECT_EQ(engine::Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 5).size(), 0u) << "out of reach";
  // A direction of zero length cannot be normalised, and the result is an empty list.
  EXPECT_TRUE(engine::Physics::RaycastAll({0, 10, 0}, {0, 0, 0}, 100).empty());
  EXPECT_TRUE(engine::Physics::RaycastAll({0, 10, 0}, {0, 1, 0}, 100).empty()) << "behind the ray";
  // One box is taken out through its inactive object, the other through its own switch, so the
  // empty result covers both ways.
  high->GetGameObject()->SetActive(false);
  low->enabled = false;
  EXPECT_TRUE(engine::Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100).empty());

  // The box turns and scales with its object.
  engine::BoxCollider* tilted = Floor(0, 0);
  tilted->GetTransform()->SetLocalScale({1, 4, 1});
  hits = engine::Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100);
  // The two earlier boxes are still switched off, so only the scaled one can be hit.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.y, 1.5f, 1e-4);  // centre at -0.5, half height 0.5 * 4
}

}  // namespace
}  // namespace club
