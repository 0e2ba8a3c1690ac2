// Tweens of real placement: transforms, rect transforms, and the component copied by
// instantiation.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenPath.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Four tweens run on the one child transform while a fifth runs on a separate rect. All are linear
// over one second, so half a second of frames must show the midpoints: y 4 of 8, world x 110
// between 100 and 120, scale 2 between 1 and 3.
TEST(TransformShortcutsTest, MovesRotatesScalesAndAnchors) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  engine::GameObject* parent = engine::GameObject::Create("parent");
  parent->GetTransform()->SetPosition({100, 0, 0});
  engine::GameObject* child = engine::GameObject::Create("child", parent);
  engine::Transform* t = child->GetTransform();
  engine::GameObject* panel = engine::GameObject::Create("panel");
  auto* rect = panel->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({0, -40});

  tween::DOLocalMoveY(t, 8, 1)->SetEase(tween::Ease::Linear);
  tween::DOMoveX(t, 120, 1)->SetEase(tween::Ease::Linear);                // world x: from 100
  // From 0 the short way to 350 is -10 degrees, so halfway is -5, which reads back as 355. Turning
  // the long way would give 175.
  tween::DOLocalRotate(t, {0, 0, 350}, 1)->SetEase(tween::Ease::Linear);  // -10 the short way
  tween::DOScale(t, 3, 1)->SetEase(tween::Ease::Linear);
  auto anchor = tween::DOAnchorPos(rect, {20, 0}, 1);
  anchor->SetEase(tween::Ease::Linear);
  player.Tick(2, 0.25);
  EXPECT_NEAR(t->GetLocalPosition().y, 4, 1e-4);
  EXPECT_NEAR(t->GetPosition().x, 110, 1e-4);
  EXPECT_NEAR(t->GetLocalEulerAngles().z, 355, 1e-3);
  EXPECT_NEAR(t->GetLocalScale().x, 2, 1e-5);
  EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{10, -20}));
  // DOKill goes by target and returns how many tweens it ended: the four on the transform. The
  // rect is another target, so its tween lives on and reaches (20, 0) below.
  EXPECT_EQ(tween::DOKill(t), 4);
  EXPECT_EQ(tween::TweenManager::Get().GetTweens(rect).size(), 1u);
  player.Tick(2, 0.25);
  EXPECT_NEAR(t->GetLocalPosition().y, 4, 1e-4);  // killed where it was
  EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{20, 0}));
  // A destroyed or missing transform gives a dead tween, not a crash or a log.
  EXPECT_FALSE(tween::DOScale(static_cast<engine::Transform*>(nullptr), 2, 1)->IsActive());
  engine::DestroyImmediate(panel);
  EXPECT_FALSE(tween::DOSizeDelta(rect, {1, 1}, 1)->IsActive());
  player.Tick(1, 0.25);
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

TEST(TransformShortcutsTest, TheComponentOnACopiedTemplateMovesTheCopy) {
  engine::Player player;
  engine::GameObject* original = engine::GameObject::Create("p_itemPanel");
  // Deactivated before the component is added, so the fields can be filled without a tween being
  // built from their defaults.
  original->SetActive(false);
  auto* anim = original->AddComponent<tween::TweenAnimation>();
  anim->animationType = tween::TweenAnimationKind::LocalMove;
  anim->target = original;
  anim->endValueV3 = {0, 50, 0};
  anim->easeType = tween::Ease::Linear;
  engine::GameObject* copy = engine::Instantiate(original);
  copy->SetActive(true);
  auto* copied = copy->GetComponent<tween::TweenAnimation>();
  ASSERT_NE(copied, nullptr);
  // The target named the template's own object, so instantiation has to redirect it to the copy.
  // Left as it was, the copy's tween would move the template and both position checks at the end
  // would fail.
  EXPECT_EQ(copied->target.Get(), copy);
  EXPECT_EQ(copied->endValueV3, (Vector3{0, 50, 0}));
  ASSERT_TRUE(copied->tween);
  EXPECT_FALSE(anim->tween);  // the inactive original never woke up
  player.Tick(2, 0.25);
  EXPECT_NEAR(copy->GetTransform()->GetLocalPosition().y, 25, 1e-4);
  EXPECT_EQ(original->GetTransform()->GetLocalPosition().y, 0);
}

}  // namespace

namespace {

TEST(TweenPathTest, WaypointsSetByIndexBeforeStartAreTheOnesTravelled) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  engine::GameObject* mover = engine::GameObject::Create("mover");
  auto* path = mover->AddComponent<tween::TweenPath>();
  path->SetWaypoints({{10, 0, 0}, {10, 10, 0}});
  path->duration = 1;
  EXPECT_EQ(path->GetWaypointCount(), 2);
  EXPECT_TRUE(path->SetWaypoint(1, {10, 20, 0}));
  EXPECT_FALSE(path->SetWaypoint(2, {99, 99, 99})) << "outside the list";
  EXPECT_FALSE(path->SetWaypoint(-1, {99, 99, 99}));
  EXPECT_EQ(path->GetWaypoints().size(), 2u);
  // 30 frames of 0.05 s make 1.5 s, more than the one-second duration, so the mover is at rest on
  // the end point. The first frame runs Start, which is why the waypoint edits above come before
  // it.
  player.Tick(30, 0.05f);
  ASSERT_NE(path->tween, nullptr) << "built at Start";
  EXPECT_EQ(mover->GetTransform()->GetPosition(), (Vector3{10, 20, 0})) << "ends on the last waypoint set";

  // A copy carries the waypoints and builds its own tween.
  engine::GameObject* copy = engine::Instantiate(mover);
  auto* copied = copy->GetComponent<tween::TweenPath>();
  EXPECT_EQ(copied->GetWaypoints(), path->GetWaypoints());
  // No frame has run since the copy was made, so its Start has not built anything yet.
  EXPECT_EQ(copied->tween, nullptr);

  // Without waypoints nothing is built.
  auto* empty = engine::GameObject::Create("still")->AddComponent<tween::TweenPath>();
  // These frames give Start its chance, so a null tween now means that it declined to build.
  player.Tick(2, 0.05f);
  EXPECT_EQ(empty->tween, nullptr);
}

}  // namespace
