// Tilt parallax from the device's acceleration, waypoint movers and the path marker sync.
#include <cmath>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/tween/TweenPath.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/motion/PathWaypointSync.h"
#include "ui/motion/TiltParallax.h"
#include "ui/motion/WaypointList.h"
#include "ui/motion/WaypointMover.h"

namespace {

using club::TiltParallax;
using engine::GameObject;
using engine::Input;
using engine::Vector3;

// Seconds per simulated frame; 60 frames make 3 seconds, enough for three one-second legs of a
// waypoint list.
constexpr float kFrame = 0.05f;

using ui_components_test::Near;

// One tilted object that starts at {2, 3, 5}. Expected positions are written as that start plus or
// minus an offset, so a shift that piled up from one frame to the next would show.
class TiltParallaxTest : public ui_components_test::UiComponentsTest {
 protected:
  TiltParallaxTest() {
    object->GetTransform()->SetPosition({2, 3, 5});
    tilt = object->AddComponent<TiltParallax>();
    tilt->time = 1;  // the whole way each frame, so every frame shows its target
  }
  // Feeds one device reading, runs a single frame and returns where the object then stands. The
  // reading has to be fed before the tick, since the tilt reacts during the frame.
  Vector3 TiltTo(float x, float y) {
    Input::FeedAcceleration({x, y, -1});
    player.Tick(1, kFrame);
    return object->GetTransform()->GetPosition();
  }

  GameObject* object = GameObject::Create("background");
  TiltParallax* tilt = nullptr;
};

TEST_F(TiltParallaxTest, TiltShiftsPastTheDeadZoneUpToTheFullOffset) {
  struct Case {
    float x, y;
    Vector3 position;
    const char* what;
  };
  // The rows share one object, so their order matters. The filter compares sizes of tilt: -0.9
  // straight after 0.9 would leave filteredInput at 0.9, and the 0.45 row between them makes the
  // mirrored reading count as a change. For 0.45 in a span of 0.15 to 0.75 the factor is (0.45 -
  // 0.15) / 0.6 = 0.5, and half of 1.25 is 0.625.
  const std::vector<Case> cases = {
      {0.1f, 0, {2, 3, 5}, "below the dead zone: nothing moves"},
      {0.9f, 0, {2 - 1.25f, 3, 5}, "beyond the saturation: the full X_Offset"},
      {0.45f, 0, {2 - 0.625f, 3, 5}, "half way through the span: half the offset"},
      {-0.9f, 0, {2 + 1.25f, 3, 5}, "the other way round: mirrored"},
      {0, 0.9f, {2, 3, 5}, "a positive y reads as upright"},
      {0, -0.95f, {2, 3 + 0.75f, 5}, "a negative y beyond the saturation: the full Y_Offset, mirrored"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(TiltTo(c.x, c.y), c.position)) << c.what;

  tilt->XInverse = true;
  EXPECT_TRUE(Near(TiltTo(0.9f, 0), {2 + 1.25f, 3, 5})) << "XInverse mirrors the shift";
}

// A reading replaces the held one when its size differs enough: 0.91 is 0.01 away from 0.9 and is
// dropped, 0.92 is 0.02 away and is taken, so the limit lies between the two.
TEST_F(TiltParallaxTest, ChangesSmallerThanTheSensitivityAreIgnored) {
  TiltTo(0.9f, -0.5f);
  EXPECT_FLOAT_EQ(tilt->filteredInput.x, 0.9f);
  TiltTo(0.91f, -0.49f);
  EXPECT_FLOAT_EQ(tilt->filteredInput.x, 0.9f);
  EXPECT_FLOAT_EQ(tilt->filteredInput.y, -0.5f);
  TiltTo(-0.9f, -0.5f);
  EXPECT_FLOAT_EQ(tilt->filteredInput.x, 0.9f) << "only the size of the tilt counts";
  TiltTo(0.92f, -0.5f);
  EXPECT_FLOAT_EQ(tilt->filteredInput.x, 0.92f);
}

TEST_F(TiltParallaxTest, EasesInByTimeTurnsAndShowsTheReading) {
  GameObject* texts = GameObject::Create("texts");
  auto* xText = GameObject::Create("x", texts)->AddComponent<engine::UI::Text>();
  auto* yText = GameObject::Create("y", texts)->AddComponent<engine::UI::Text>();
  tilt->Xtext = xText;
  tilt->Ytext = yText;
  // `time` is the fraction of the remaining way covered in a frame: at 0.5, one frame moves 0.625
  // of the 1.25 in x and 0.375 of the 0.75 in y.
  tilt->time = 0.5f;
  TiltTo(0.9f, -0.95f);
  EXPECT_TRUE(Near(object->GetTransform()->GetPosition(), {2 - 0.625f, 3 + 0.375f, 5})) << "half the way";
  EXPECT_EQ(xText->GetText(), "0.9");
  EXPECT_EQ(yText->GetText(), "-0.95");
  // Back to the whole way, so that one more frame reaches the full rotation and the angles can be
  // compared with their targets.
  tilt->time = 1;
  TiltTo(0.9f, -0.95f);
  // Turned by the full offsets: about y by Y_RotationOffset, about x by -X_RotationOffset.
  const Vector3 angles = object->GetTransform()->GetEulerAngles();
  EXPECT_NEAR(angles.x, 1, 1e-3f);
  EXPECT_NEAR(angles.y, 1, 1e-3f);
  EXPECT_NEAR(angles.z, 0, 1e-3f);
}

TEST_F(TiltParallaxTest, ResetTakesTheCurrentPlacementAsTheStartAndTheFlagStopsIt) {
  TiltTo(0.9f, 0);
  object->GetTransform()->SetPosition({10, 10, 0});
  // Reset(true) clears the held reading as well as taking the new start. The 0.9 that follows
  // therefore counts as a change from 0, although the same tilt was applied before.
  tilt->Reset(true);
  EXPECT_EQ(tilt->filteredInput, (Vector3{0, 0, 0}));
  EXPECT_TRUE(Near(TiltTo(0.9f, 0), {10 - 1.25f, 10, 0})) << "shifted from the new start";

  tilt->Reset(false);
  object->GetTransform()->SetPosition({4, 4, 4});
  EXPECT_TRUE(Near(TiltTo(-0.9f, -0.9f), {4, 4, 4})) << "inactive: nothing moves";

  // Activating again makes {4, 4, 4} the start, which is the base of the two checks below.
  tilt->Reset(true);
  tilt->showUI = true;
  EXPECT_TRUE(Near(TiltTo(0.9f, 0), {4, 4, 4})) << "showUI without a drag keeps still";
  tilt->dragging = true;
  tilt->dragX = 0.9f;
  // The device is fed a level reading here, so the full shift can come from dragX alone.
  EXPECT_TRUE(Near(TiltTo(0, 0), {4 - 1.25f, 4, 4})) << "the drag input instead of the device";
}

TEST(TiltFactorTest, DeadZoneSaturationAndAThresholdOfNoWidth) {
  struct Case {
    float tilt, deadZone, saturation, factor;
  };
  // Inside the span the factor is the distance past the dead zone over the width of the span,
  // without the sign of the tilt: 0.45 and -0.45 both give 0.3 / 0.6 = 0.5. The edges belong to
  // the outer values, 0 at 0.15 and 1 at 0.75.
  for (const Case& c : std::vector<Case>{{0.1f, 0.15f, 0.75f, 0},
                                         {0.15f, 0.15f, 0.75f, 0},
                                         {0.45f, 0.15f, 0.75f, 0.5f},
                                         {-0.45f, 0.15f, 0.75f, 0.5f},
                                         {0.75f, 0.15f, 0.75f, 1},
                                         {0.8f, 0.15f, 0.75f, 1},
                                         // Saturation at the dead zone: a step from 0 to 1 there.
                                         {0.49f, 0.5f, 0.5f, 0},
                                         {0.5f, 0.5f, 0.5f, 1},
                                         {0.51f, 0.5f, 0.5f, 1}}) {
    const float factor = TiltParallax::TiltFactor(c.tilt, c.deadZone, c.saturation);
    // With both limits at 0.5 the span has no width, and a plain division would give infinity or
    // NaN.
    EXPECT_TRUE(std::isfinite(factor));
    EXPECT_FLOAT_EQ(factor, c.factor) << c.tilt << " in " << c.deadZone << " .. " << c.saturation;
  }
}

class WaypointTest : public ui_components_test::UiComponentsTest {
 protected:
  // Places a marker object of its own in the scene and returns its transform, the form in which
  // the lists hold their points.
  engine::Transform* Marker(const char* name, Vector3 at) {
    GameObject* marker = GameObject::Create(name);
    marker->GetTransform()->SetPosition(at);
    return marker->GetTransform();
  }
};

TEST_F(WaypointTest, MoverRunsTheLegsAndMovesAgainOnlyOnceItsListRestarted) {
  GameObject* walker = GameObject::Create("walker");
  // Kept inactive until both components are set up, so that the list and the mover start with the
  // waypoints in place.
  walker->SetActive(false);
  auto* list = walker->AddComponent<club::WaypointList>();
  auto* mover = walker->AddComponent<club::WaypointMover>();
  engine::Transform* gone = Marker("gone", {50, 50, 50});
  list->waypoints = {Marker("a", {10, 0, 0}), gone, Marker("b", {10, 10, 0}), Marker("c", {0, 10, 0})};
  list->movingDurations = {1, 1, 1};  // one short: the list ends at "b"
  // The destroyed marker still takes up its place: the three durations pair with "a", "gone" and
  // "b". If it were dropped from the count, the third duration would carry the walker on to "c".
  engine::DestroyImmediate(gone->GetGameObject());
  walker->SetActive(true);
  player.Tick(1, kFrame);
  // One frame is enough for the mover to take its legs from the list, so the cursor already stands
  // behind the last usable entry while the walker has hardly moved.
  EXPECT_EQ(list->GetCursor(), 3);
  player.Tick(60, kFrame);
  EXPECT_TRUE(Near(walker->GetTransform()->GetPosition(), {10, 10, 0})) << "ends on the last leg's waypoint";
  // A used-up list answers with a null waypoint and a duration of 0, which is how a caller learns
  // that there are no more legs.
  EXPECT_EQ(list->NextWaypoint().first, nullptr);
  EXPECT_EQ(list->NextWaypoint().second, 0.0f);

  // The mover alone re-enabled: its list is used up, nothing moves.
  walker->GetTransform()->SetPosition({-5, 0, 0});
  mover->SetEnabled(false);
  mover->SetEnabled(true);
  player.Tick(60, kFrame);
  EXPECT_TRUE(Near(walker->GetTransform()->GetPosition(), {-5, 0, 0}));

  // The whole object re-enabled: the list restarts first, then the mover moves again.
  walker->SetActive(false);
  walker->SetActive(true);
  player.Tick(60, kFrame);
  EXPECT_TRUE(Near(walker->GetTransform()->GetPosition(), {10, 10, 0}));
}

TEST_F(WaypointTest, MoverWithoutAListStaysPut) {
  GameObject* walker = GameObject::Create("walker");
  walker->AddComponent<club::WaypointMover>();
  player.Tick(5, kFrame);
  EXPECT_EQ(walker->GetTransform()->GetPosition(), (Vector3{0, 0, 0}));
}

TEST_F(WaypointTest, PathSyncPlacesMarkersAndIgnoresThoseBeyondThePath) {
  GameObject* flyer = GameObject::Create("flyer");
  flyer->SetActive(false);
  auto* path = flyer->AddComponent<tween::TweenPath>();
  path->autoPlay = false;
  path->SetWaypoints({{0, 0, 0}, {0, 0, 0}, {7, 7, 7}});
  auto* sync = flyer->AddComponent<club::PathWaypointSync>();
  engine::Transform* gone = Marker("gone", {9, 9, 9});
  // Markers match waypoints by index. The first two overwrite theirs, the destroyed third leaves
  // {7, 7, 7}, and the last two have no waypoint to go to; the path is not made longer for them.
  sync->tranPoints = {Marker("p0", {1, 2, 3}), Marker("p1", {4, 5, 6}), gone, Marker("p3", {8, 8, 8}),
                      Marker("p4", {9, 9, 9})};
  engine::DestroyImmediate(gone->GetGameObject());
  flyer->SetActive(true);
  const std::vector<Vector3> expected = {{1, 2, 3}, {4, 5, 6}, {7, 7, 7}};
  EXPECT_EQ(path->GetWaypoints(), expected) << "a destroyed marker leaves its waypoint";
  // The surplus is reported in a single warning, not once per marker.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "PathWaypointSync: 5 markers for a path of 3"), 1u);
}

}  // namespace
