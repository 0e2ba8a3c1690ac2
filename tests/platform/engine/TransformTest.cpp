/*
 * Checks rotations, parent-child placement, sibling order, layers and tags against values worked
 * out by hand. Most tests run a table of cases or build a small hierarchy, then compare results
 * through Near for vectors and SameRotation for angles, since float results and Euler triples need
 * not match digit for digit. Every test that creates a GameObject first makes an engine::Player,
 * whose active scene is where root objects end up. Positive yaw turns forward (0, 0, 1) to the
 * right, positive pitch turns it down, and positive roll turns right up; the expected numbers
 * follow from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/platform/engine/MathSupport.h"
#include "tests/support/ConsoleCapture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine_test::Near;
using engine_test::SameRotation;

namespace {

// The mixed rows fix the order of the three turns. For {90, 90, 0}, pitch first takes forward to
// (0, -1, 0), and the yaw then leaves that vertical vector alone; with the yaw first, forward
// would go to (1, 0, 0) and the pitch would not move it.
TEST(Quaternion, EulerTurnsAboutZThenXThenY) {
  struct Case {
    Vector3 euler, vector, expected;
  };
  const std::vector<Case> cases = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw: forward turns right
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch: forward turns down
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z first: right -> up, then x: up -> forward
      {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
  };
  for (const Case& c : cases) {
    // The failing row is named by its input angles, because the loop reports each row from the
    // same source line.
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.vector, c.expected)) << testing::PrintToString(c.euler);
  }
}

// Angles are read back wrapped into one turn: -30 becomes 330 and 450 becomes 90. The rows stay
// away from a pitch of 90, where the triple is no longer unique.
TEST(Quaternion, EulerAnglesComeBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  const std::vector<Case> cases = {
      {{30, 45, 60}, {30, 45, 60}},     {{-30, 0, 0}, {330, 0, 0}}, {{0, 450, 0}, {0, 90, 0}},
      {{10, -20, 350}, {10, 340, 350}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.in).EulerAngles(), c.out)) << testing::PrintToString(c.in);
  }
  // Straight down (gimbal lock): still the same rotation.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(90, 30, 0).EulerAngles(), {90, 30, 0}));
}

// World position is the child's local position scaled by the parent, then rotated, then moved. In
// "scale before rotation" (1, 0, 0) becomes (2, 0, 0) and the yaw takes it to (0, 0, -2); rotating
// first would leave the x scale of 2 nothing to stretch and give (0, 0, -1). In "rotations add up"
// the yaw takes (0, 0, 1) to (1, 0, 0), the parent's offset makes it (11, 0, 0), and the two yaws
// sum to 180.
TEST(Transform, WorldPlacementFollowsTheParentChain) {
  struct Case {
    const char* what;
    Vector3 parentPosition, parentEuler, parentScale;
    Vector3 childPosition, childEuler;
    Vector3 worldPosition, worldEuler;
  };
  const std::vector<Case> cases = {
      {"moved parent", {1, 2, 3}, {}, {1, 1, 1}, {1, 0, 0}, {}, {2, 2, 3}, {}},
      {"yawed parent", {}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {}, {0, 0, -1}, {0, 90, 0}},
      {"scaled parent", {}, {}, {2, 2, 2}, {1, 1, 0}, {}, {2, 2, 0}, {}},
      {"rolled parent", {0, 0, 5}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {}, {0, 1, 5}, {0, 0, 90}},
      {"pitched parent", {}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {}, {0, -1, 0}, {90, 0, 0}},
      {"scale before rotation", {}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {}, {0, 0, -2}, {0, 90, 0}},
      {"rotations add up", {10, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {0, 90, 0}, {11, 0, 0}, {0, 180, 0}},
  };
  engine::Player player;
  for (const Case& c : cases) {
    // A fresh pair for each row keeps one row's placement out of the next.
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    parent->GetTransform()->SetLocalPosition(c.parentPosition);
    parent->GetTransform()->SetLocalEulerAngles(c.parentEuler);
    parent->GetTransform()->SetLocalScale(c.parentScale);
    child->GetTransform()->SetLocalPosition(c.childPosition);
    child->GetTransform()->SetLocalEulerAngles(c.childEuler);
    Transform* t = child->GetTransform();
    EXPECT_TRUE(Near(t->GetPosition(), c.worldPosition)) << c.what;
    EXPECT_TRUE(SameRotation(t->GetEulerAngles(), c.worldEuler)) << c.what;
    // And back: world values set on the child give the same local ones.
    t->SetPosition(c.worldPosition);
    // The rotation is set after the position. Neither setter may disturb the other's result, since
    // both local values are checked afterwards.
    t->SetRotation(Quaternion::Euler(c.worldEuler));
    EXPECT_TRUE(Near(t->GetLocalPosition(), c.childPosition)) << c.what;
    EXPECT_TRUE(SameRotation(t->GetLocalEulerAngles(), c.childEuler)) << c.what;
    // The round trip goes through the child's whole chain, so it also covers the rows with a
    // scaled parent, where the inverse has to divide by the scale.
    EXPECT_TRUE(Near(t->InverseTransformPoint(t->TransformPoint({1, 2, 3})), {1, 2, 3})) << c.what;
    engine::DestroyImmediate(parent);
  }
}

// The same parent serves both modes of SetParent, so its offset, yaw and scale all show in the
// results. By default the world placement is kept and the local values are recomputed; with false
// the local values are kept and the world placement moves.
TEST(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
  engine::Player player;
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetLocalPosition({5, 0, 0});
  parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 2});

  GameObject* kept = GameObject::Create("kept");
  kept->GetTransform()->SetLocalPosition({5, 0, 2});
  kept->GetTransform()->SetParent(parent->GetTransform());
  EXPECT_TRUE(Near(kept->GetTransform()->GetPosition(), {5, 0, 2}));
  // The offset from the parent is (0, 0, 2). Undoing the 90 degree yaw gives (-2, 0, 0), and
  // dividing by the scale of 2 gives (-1, 0, 0). Scale and rotation are undone the same way: 1 / 2
  // = 0.5 and 0 - 90 = 270.
  EXPECT_TRUE(Near(kept->GetTransform()->GetLocalPosition(), {-1, 0, 0}));
  EXPECT_TRUE(Near(kept->GetTransform()->GetLocalScale(), {0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(SameRotation(kept->GetTransform()->GetLocalEulerAngles(), {0, 270, 0}));

  GameObject* local = GameObject::Create("local");
  local->GetTransform()->SetLocalPosition({5, 0, 2});
  local->GetTransform()->SetParent(parent->GetTransform(), false);
  EXPECT_TRUE(Near(local->GetTransform()->GetLocalPosition(), {5, 0, 2}));
  // Local (5, 0, 2) is scaled to (10, 0, 4), the yaw turns that into (4, 0, -10), and the parent's
  // position makes it (9, 0, -10).
  EXPECT_TRUE(Near(local->GetTransform()->GetPosition(), {9, 0, -10}));

  // Back to the root, keeping the world placement.
  kept->GetTransform()->SetParent(nullptr);
  // A null parent means the root. Local and world values are the same there, so the placement from
  // before the first SetParent comes back, including the scale of 1.
  EXPECT_EQ(kept->GetTransform()->GetParent(), nullptr);
  EXPECT_TRUE(Near(kept->GetTransform()->GetLocalPosition(), {5, 0, 2}));
  EXPECT_TRUE(Near(kept->GetTransform()->GetLocalScale(), {1, 1, 1}));
}

// Both objects start with the same yaw and get the same pitch, so the difference in their results
// comes from the Space argument alone.
TEST(Transform, RotateAboutOwnOrWorldAxesAndLookAt) {
  engine::Player player;
  Transform* self = GameObject::Create("self")->GetTransform();
  self->SetLocalEulerAngles({0, 90, 0});
  self->Rotate({90, 0, 0}, engine::Space::Self);
  // In Self space the pitch acts before the existing yaw: forward goes down and the yaw leaves it
  // there, while right is untouched by the pitch and the yaw takes it to (0, 0, -1).
  EXPECT_TRUE(Near(self->GetForward(), {0, -1, 0}));
  EXPECT_TRUE(Near(self->GetRight(), {0, 0, -1}));

  Transform* world = GameObject::Create("world")->GetTransform();
  world->SetLocalEulerAngles({0, 90, 0});
  world->Rotate({90, 0, 0}, engine::Space::World);
  // In World space the yaw has already turned forward onto the x axis, and a pitch about that same
  // axis does not move it.
  EXPECT_TRUE(Near(world->GetForward(), {1, 0, 0}));

  struct Case {
    Vector3 target, euler;
  };
  // The looker stays at the origin, so each target is also the direction to look in. For (1, 1, 0)
  // that is a yaw of 90 and 45 degrees upwards; up is negative pitch, hence 315. The row with no
  // rotation stands last because the check after the loop expects that state.
  const std::vector<Case> cases = {
      {{10, 0, 0}, {0, 90, 0}}, {{0, 0, -3}, {0, 180, 0}}, {{1, 1, 0}, {315, 90, 0}}, {{0, 0, 4}, {0, 0, 0}}};
  Transform* looker = GameObject::Create("looker")->GetTransform();
  for (const Case& c : cases) {
    looker->LookAt(c.target);
    EXPECT_TRUE(SameRotation(looker->GetEulerAngles(), c.euler)) << testing::PrintToString(c.target);
  }
  // Looking at its own position changes nothing.
  looker->LookAt(looker->GetPosition());
  EXPECT_TRUE(SameRotation(looker->GetEulerAngles(), {0, 0, 0}));
}

// One hierarchy is changed step by step, so the later expectations depend on the earlier calls:
// the order of siblings decides the order of descendants, and detaching comes last because it
// takes the tree apart.
TEST(Transform, SiblingsChildrenPathsAndDescendants) {
  engine::Player player;
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root);
  GameObject* b = GameObject::Create("b", root);
  GameObject* c = GameObject::Create("c", root);
  GameObject* ax = GameObject::Create("x", a);
  GameObject* axb = GameObject::Create("b", ax);
  // Switched off early so that path lookup, the descendant list and detaching are all seen to
  // include an inactive object.
  ax->SetActive(false);
  Transform* t = root->GetTransform();

  // The order goes from a, b, c to c, a, b, and then to c, b, a once a is moved last.
  c->GetTransform()->SetAsFirstSibling();
  a->GetTransform()->SetAsLastSibling();
  EXPECT_EQ(t->GetChild(0), c->GetTransform());
  EXPECT_EQ(t->GetChild(1), b->GetTransform());
  EXPECT_EQ(t->GetChild(2), a->GetTransform());
  // One past the last child gives null rather than an error.
  EXPECT_EQ(t->GetChild(3), nullptr);
  b->GetTransform()->SetSiblingIndex(99);  // clamped to the end
  // Moving b to the end gives c, a, b, so its index is 2 of 3 children.
  EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 2u);

  // One direct child per step: "a/b" does not reach the grandchild a/x/b; inactive objects count.
  EXPECT_EQ(t->Find("a/x/b"), axb->GetTransform());
  EXPECT_EQ(t->Find("a/b"), nullptr);
  // Two objects are named "b"; a plain name reaches the direct child and not a/x/b.
  EXPECT_EQ(t->Find("b"), b->GetTransform());

  std::vector<std::string> names;
  for (Transform* d : t->GetDescendants()) names.push_back(d->GetName());
  // Depth first, with each parent before its children: a is followed by x and x's own b before the
  // walk returns to root's b. The root itself is left out unless true is passed, and then it comes
  // first.
  EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "x", "b", "b"}));
  EXPECT_EQ(t->GetDescendants(true).front(), t);

  a->GetTransform()->SetLocalPosition({1, 0, 0});
  root->GetTransform()->SetLocalPosition({10, 0, 0});
  a->GetTransform()->DetachChildren();
  EXPECT_EQ(a->GetTransform()->GetChildCount(), 0u);
  EXPECT_EQ(ax->GetParent(), nullptr);
  EXPECT_EQ(ax->GetScene(), player.GetScenes().GetActiveScene());
  // Detaching keeps the world placement. x sat at a's origin, so its new local position is 10 + 1
  // = 11 along x.
  EXPECT_TRUE(Near(ax->GetTransform()->GetLocalPosition(), {11, 0, 0}));
}

// The objects form a chain whose middle link is inactive, which makes the grandchild inactive in
// the hierarchy although it was not switched off itself.
TEST(GameObject, LayersAndTags) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root);
  GameObject* grandchild = GameObject::Create("grandchild", child);
  child->SetActive(false);

  const int ui = engine::LayerMask::NameToLayer("UI");
  EXPECT_EQ(ui, 5);
  EXPECT_EQ(engine::LayerMask::NameToLayer("Terrain"), 13);
  EXPECT_EQ(engine::LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(engine::LayerMask::LayerToName(0), "Default");
  // Each known name sets the bit of its layer, here 32 + 1 = 33. An unknown name adds nothing,
  // although its layer number of -1 could not be used as a shift.
  EXPECT_EQ(engine::LayerMask::GetMask("UI", "Default", "NoSuchLayer"), (1 << 5) | 1);

  root->SetLayer(3);
  EXPECT_EQ(child->GetLayer(), 0) << "a plain SetLayer leaves the children";
  root->SetLayerRecursively(ui);
  EXPECT_EQ(grandchild->GetLayer(), ui) << "inactive descendants too";
  // Layers run from 0 to 31, one for each bit of the mask. 32 is refused with a console message,
  // and the layer set before stays.
  root->SetLayer(32);
  EXPECT_EQ(root->GetLayer(), ui);
  EXPECT_TRUE(console.Contains("between 0 and 31"));

  EXPECT_EQ(root->GetTag(), "Untagged");
  root->SetTag("Player");
  grandchild->SetTag("Player");
  EXPECT_TRUE(root->CompareTag("Player"));
  EXPECT_EQ(GameObject::FindWithTag("Player"), root);
  // The grandchild carries the tag too, but its inactive parent keeps it out of the search.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u) << "inactive objects are not found";
}

// Compares two routes to the same world point: one combined matrix, and the transform's own walk
// through its parents. For (1, 1, 0) the child's scale and offset give (2, 3, 0), the root's scale
// gives (4, 6, 0), the roll gives (-6, 4, 0), and the root's position gives (-5, 6, 3).
TEST(TransformMatrix, TheLocalToWorldMatrixMapsPointsAsTheHierarchyDoes) {
  engine::Player player;
  GameObject* root = GameObject::Create("root");
  root->GetTransform()->SetLocalPosition({1, 2, 3});
  root->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  root->GetTransform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", root);
  child->GetTransform()->SetLocalPosition({1, 0, 0});
  // An uneven scale makes y differ from x and z, so a mix-up between scaling and turning shows in
  // the results.
  child->GetTransform()->SetLocalScale({1, 3, 1});
  const engine::Matrix4x4 matrix = child->GetTransform()->GetLocalToWorldMatrix();
  for (const Vector3& point : {Vector3{0, 0, 0}, Vector3{1, 1, 0}, Vector3{-2, 0.5f, 4}}) {
    EXPECT_TRUE(Near(matrix.MultiplyPoint(point), child->GetTransform()->TransformPoint(point)));
  }
  // (1, 0, 0) of the child: two units along the parent's turned x axis, from (1, 2, 3).
  EXPECT_TRUE(Near(matrix.MultiplyPoint({0, 0, 0}), Vector3{1, 4, 3}));
  // MultiplyVector leaves out the translation: (1, 0, 0) is doubled by the root's scale and rolled
  // onto y, without (1, 4, 3) being added.
  EXPECT_TRUE(Near(matrix.MultiplyVector({1, 0, 0}), Vector3{0, 2, 0}));
  // Exact comparison works here because multiplying by one and adding zeros does not round.
  EXPECT_EQ(engine::Matrix4x4::Identity() * matrix, matrix);
  EXPECT_EQ(GameObject::Create("plain")->GetTransform()->GetLocalToWorldMatrix(), engine::Matrix4x4::Identity());
}

}  // namespace
