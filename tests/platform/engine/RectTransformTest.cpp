/*
 * Checks the rectangle arithmetic of RectTransform: how anchors, pivot, anchored position and size
 * delta combine into a rectangle, a local position and offsets, and how points pass between local
 * and world space. Most expectations are worked out against the 200 x 100 parent that the fixture
 * builds, and results are read straight after the setters, with no tick in between. Near does the
 * comparing, as the values are floating point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "tests/platform/engine/MathSupport.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using engine_test::Near;

namespace {

RectTransform* MakeRect(const char* name, GameObject* parent = nullptr) {
  // Create gives the object a plain transform, which AddComponent replaces, so the returned
  // pointer is also the object's transform.
  return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// A 200 x 100 parent centred on its pivot: its rectangle is (-100, -50, 200, 100).
class RectMaths : public testing::Test {
 protected:
  RectMaths() {
    parent_ = MakeRect("parent");
    parent_->SetSizeDelta({200, 100});
  }

  // Members are built before the constructor body runs, so the player already exists when the
  // parent is created there.
  engine::Player player_;
  RectTransform* parent_ = nullptr;
};

TEST_F(RectMaths, AnchoringGivesRectPositionAndOffsets) {
  // The fields up to sizeDelta are fed to the setters; rect and those after it are the expected
  // results.
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;
    Vector2 localPosition, offsetMin, offsetMax;
  };
  // The size is the parent's span between the anchors plus sizeDelta, and the rectangle starts at
  // minus pivot times size. For the top edge: width 200 + 0 and height 0 + 30, starting at (-0.5 x
  // 200, -1 x 30) = (-100, -30). The anchor point lies at y = 50 in the parent, so an anchored y
  // of -10 gives a local y of 40.
  const std::vector<Case> cases = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {40, 30},
       {-20, -15, 40, 30},
       {10, 20},
       {-10, 5},
       {30, 35}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {-90, -45, 180, 90},
       {0, 0},
       {10, 5},
       {-10, -5}},
      {"bottom-left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {5, 5},
       {50, 20},
       {0, 0, 50, 20},
       {-95, -45},
       {5, 5},
       {55, 25}},
      {"top edge, full width",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -10},
       {0, 30},
       {-100, -30, 200, 30},
       {0, 40},
       {0, -40},
       {0, -10}},
      {"right edge, full height",
       {1, 0},
       {1, 1},
       {1, 0.5f},
       {-4, 0},
       {60, 0},
       {-60, -50, 60, 100},
       {96, 0},
       {-64, 0},
       {-4, 0}},
  };
  for (const Case& c : cases) {
    RectTransform* child = MakeRect("child", parent_->GetGameObject());
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetAnchoredPosition(c.anchoredPosition);
    child->SetSizeDelta(c.sizeDelta);
    EXPECT_TRUE(Near(child->GetRect(), c.rect)) << c.what;
    EXPECT_TRUE(Near(child->GetLocalPosition(), Vector3{c.localPosition, 0})) << c.what;
    // An offset is the distance of a corner from its own anchor: the minimum is anchoredPosition -
    // pivot x sizeDelta. In the centred case that is 10 - 0.5 x 40 = -10 and 20 - 0.5 x 30 = 5.
    EXPECT_TRUE(Near(child->GetOffsetMin(), c.offsetMin)) << c.what;
    EXPECT_TRUE(Near(child->GetOffsetMax(), c.offsetMax)) << c.what;
    // Setting the offsets back reproduces the size delta and anchored position.
    child->SetSizeDelta({1, 1});
    // Size and position are spoiled first, so the two offsets alone must rebuild them; this works
    // only if setting the maximum leaves the minimum corner where it was put. In the centred case
    // the width is 30 - (-10) = 40 and the anchored x is -10 + 0.5 x 40 = 10.
    child->SetAnchoredPosition({0, 0});
    child->SetOffsetMin(c.offsetMin);
    child->SetOffsetMax(c.offsetMax);
    EXPECT_TRUE(Near(child->GetSizeDelta(), c.sizeDelta)) << c.what;
    EXPECT_TRUE(Near(child->GetAnchoredPosition(), c.anchoredPosition)) << c.what;
    engine::DestroyImmediate(child->GetGameObject());
  }
}

TEST_F(RectMaths, ZeroOffsetsFillTheParent) {
  RectTransform* child = MakeRect("fill", parent_->GetGameObject());
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  // An off-centre pivot, with a position and size that are not zero, shows that zero offsets fill
  // the parent whatever was set before.
  child->SetPivot({0.2f, 0.7f});
  child->SetAnchoredPosition({7, 3});
  child->SetSizeDelta({5, 5});
  child->SetOffsetMin({0, 0});
  child->SetOffsetMax({0, 0});
  EXPECT_TRUE(Near(child->GetSizeDelta(), {0, 0}));
  EXPECT_TRUE(Near(child->GetAnchoredPosition(), {0, 0}));
  EXPECT_TRUE(Near(child->GetRect().Size(), {200, 100}));
  // The parent grows: the child follows.
  parent_->SetSizeDelta({400, 300});
  // The corner is minus pivot times the new size: -0.2 x 400 = -80 and -0.7 x 300 = -210.
  EXPECT_TRUE(Near(child->GetRect(), {-80, -210, 400, 300}));
}

TEST_F(RectMaths, WorldCornersRunLeftBottomLeftTopRightTopRightBottom) {
  parent_->SetLocalPosition({1000, 500, 0});
  parent_->SetLocalScale({2, 2, 1});
  RectTransform* child = MakeRect("child", parent_->GetGameObject());
  child->SetAnchoredPosition({10, 20});
  child->SetSizeDelta({40, 30});
  const auto corners = child->GetWorldCorners();
  // In the parent the child spans x from -10 to 30 and y from 5 to 35. Doubled and moved by (1000,
  // 500), that becomes 980 to 1060 and 510 to 570.
  EXPECT_TRUE(Near(corners[0], {980, 510, 0}));
  EXPECT_TRUE(Near(corners[1], {980, 570, 0}));
  EXPECT_TRUE(Near(corners[2], {1060, 570, 0}));
  EXPECT_TRUE(Near(corners[3], {1060, 510, 0}));
  EXPECT_TRUE(child->ContainsWorldPoint({1000, 540, 0}));
  // One unit past the right edge at 1060.
  EXPECT_FALSE(child->ContainsWorldPoint({1061, 540, 0}));

  // Turned a quarter about z: the left-bottom corner goes to the right-bottom place.
  parent_->SetLocalScale({1, 1, 1});
  parent_->SetLocalPosition({0, 0, 0});
  child->SetAnchoredPosition({0, 0});
  child->SetLocalEulerAngles({0, 0, 90});
  const auto turned = child->GetWorldCorners();
  // A quarter turn takes (x, y) to (-y, x), so the corner (-20, -15) lands on (15, -20). The index
  // stays with the rectangle's own corner, wherever the turn puts it.
  EXPECT_TRUE(Near(turned[0], {15, -20, 0}));
  EXPECT_TRUE(Near(turned[2], {-15, 20, 0}));
}

TEST_F(RectMaths, PointsMoveBetweenRectangles) {
  RectTransform* a = MakeRect("a", parent_->GetGameObject());
  a->SetAnchoredPosition({10, 20});
  RectTransform* b = MakeRect("b", parent_->GetGameObject());
  b->SetAnchoredPosition({50, 0});
  // The point is given in a and returned in b: a's origin is at (10, 20) in the parent, and taking
  // away b's (50, 0) leaves (-40, 20).
  EXPECT_TRUE(Near(a->LocalPointIn(*b, {0, 0}), {-40, 20}));
  EXPECT_TRUE(Near(a->LocalPointIn(*b, {5, -5}), {-35, 15}));

  // Into a rectangle that is scaled and turned.
  b->SetLocalScale({2, 2, 1});
  b->SetLocalEulerAngles({0, 0, 90});
  Vector2 local;
  ASSERT_TRUE(b->WorldToLocalPoint(b->TransformPoint({3, 4, 0}), local));
  EXPECT_TRUE(Near(local, {3, 4}));
  // From b's origin at (50, 0) the point is (0, 10) away; undoing the quarter turn gives (10, 0),
  // and undoing the scale of 2 gives (5, 0).
  EXPECT_TRUE(Near(b->InverseTransformPoint(Vector3{50, 10, 0}), {5, 0, 0}));
  // A zero scale flattens the x axis, so no single local point answers to a world point and the
  // conversion reports false.
  b->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(b->WorldToLocalPoint({0, 0, 0}, local));
}

TEST_F(RectMaths, ReplacingThePlainTransformKeepsThePlacement) {
  GameObject* object = GameObject::Create("plain", parent_->GetGameObject());
  object->GetTransform()->SetLocalPosition({3, 4, 5});
  object->GetTransform()->SetLocalScale({2, 2, 2});
  auto* rect = object->AddComponent<RectTransform>();
  ASSERT_EQ(object->GetTransform(), rect);
  EXPECT_TRUE(Near(rect->GetLocalPosition(), {3, 4, 5}));
  // The anchored and local positions agree because the anchors meet at the parent's centre, which
  // is also its pivot and so the origin of its local space.
  EXPECT_TRUE(Near(rect->GetAnchoredPosition3D(), {3, 4, 5}));
  EXPECT_TRUE(Near(rect->GetLocalScale(), {2, 2, 2}));

  // The depth survives a move of the anchored position; SetParent keeps the world position.
  rect->SetAnchoredPosition({8, 9});
  EXPECT_TRUE(Near(rect->GetLocalPosition(), {8, 9, 5}));
  RectTransform* other = MakeRect("other");
  other->SetLocalPosition({100, 0, 0});
  const Vector3 before = rect->GetPosition();
  rect->SetParent(other);
  EXPECT_TRUE(Near(rect->GetPosition(), before));
  // The world x of 8 is kept, so seen from the new parent at 100 it is 8 - 100 = -92.
  EXPECT_TRUE(Near(rect->GetAnchoredPosition(), {-92, 9}));
}

TEST_F(RectMaths, SizeWithCurrentAnchors) {
  RectTransform* child = MakeRect("child", parent_->GetGameObject());
  child->SetAnchorMin({0.25f, 0});
  child->SetAnchorMax({0.75f, 1});
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
  // The anchors span half of 200 and all of 100, so a width of 150 needs 150 - 100 = 50 and a
  // height of 40 needs 40 - 100 = -60.
  EXPECT_TRUE(Near(child->GetSizeDelta(), {50, -60}));
  EXPECT_TRUE(Near(child->GetRect().Size(), {150, 40}));
}

}  // namespace
