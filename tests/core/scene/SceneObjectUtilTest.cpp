// The scene-object utilities, Bezier curves, the tick clock and the touch test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/scene/Bezier.h"
#include "core/scene/EmptyBehaviour.h"
#include "core/containers/IntKey.h"
#include "core/scene/SceneObjectUtil.h"
#include "core/time/TickClock.h"
#include "core/scene/TouchUtil.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Records the order in which objects are enabled and disabled.
class Recorder : public engine::MonoBehaviour {
 public:
  // Stays null on a recorder that Record() has not set up, so both callbacks test it before
  // writing.
  std::shared_ptr<std::vector<std::string>> trace;
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  // Runs when the object stops being active, either by its own switch or because a parent went
  // off. The entry carries the object's name, so "off:root" can come from the top object or from
  // the child of a with the same name.
  void OnDisable() override {
    if (trace != nullptr) trace->push_back("off:" + GetGameObject()->GetName());
  }
  // Separate from the "off:" entries so that a trace shows whether an object was merely switched
  // off or really destroyed.
  void OnDestroy() override {
    if (trace != nullptr) trace->push_back("destroy:" + GetGameObject()->GetName());
  }
};

class SceneObjectUtilTest : public CoreFixture {
 protected:
  // root { a { a1 }, b }; "root" also names one of a's children.
  SceneObjectUtilTest()
      : root(GameObject::Create("root")),
        a(GameObject::Create("a", root)),
        a1(GameObject::Create("a1", a)),
        namedLikeRoot(GameObject::Create("root", a)),
        b(GameObject::Create("b", root)) {}

  // Gives all five objects a recorder that writes to one common log, which makes the order between
  // objects visible. The objects are active at this point; a test that switches one off during its
  // setup has to clear the trace afterwards.
  void Record() {
    for (GameObject* object : {root, a, a1, namedLikeRoot, b}) object->AddComponent<Recorder>()->trace = log;
  }

  // Members are initialised in declaration order, and the constructor passes earlier members as
  // parents. Keep root before a, and a before a1 and namedLikeRoot, or a child would be created
  // under an uninitialised pointer.
  GameObject* root;
  GameObject* a;
  GameObject* a1;
  GameObject* namedLikeRoot;
  GameObject* b;
  // Shared with the recorders, which outlive the fixture's members.
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  // Bound to the list that log owns, so it has to be declared after log.
  std::vector<std::string>& trace = *log;
};

TEST_F(SceneObjectUtilTest, LookUps) {
  engine::Transform* top = root->GetTransform();
  // With true, the name is searched at any depth, and the start object itself counts. From a, the
  // match is its child named "root"; from the top, which bears that name itself, the search ends
  // at once on the top.
  EXPECT_EQ(SceneObjectUtil::FindChild(a->GetTransform(), "root", true), namedLikeRoot->GetTransform());
  EXPECT_EQ(SceneObjectUtil::FindChild(top, "root", true), top);
  // With false, the text is a path from the start object: "a/root" is followed step by step, while
  // "a1" is not a direct child of the top and gives null.
  EXPECT_EQ(SceneObjectUtil::FindChild(top, "a/root", false), namedLikeRoot->GetTransform());
  EXPECT_EQ(SceneObjectUtil::FindChild(top, "a1", false), nullptr);
  EXPECT_EQ(SceneObjectUtil::FindChild(top, "", true), nullptr);
  EXPECT_EQ(SceneObjectUtil::FindChild(nullptr, "a", true), nullptr);
  EXPECT_EQ(SceneObjectUtil::FindChildObject(top, "a/a1", false), a1);

  auto* own = root->AddComponent<EmptyBehaviour>();
  auto* inChild = a1->AddComponent<EmptyBehaviour>();
  // An empty path means the start object itself here, unlike in FindChild, where an empty name
  // finds nothing.
  EXPECT_EQ(SceneObjectUtil::GetComponentInChild<EmptyBehaviour>(top, ""), own);
  EXPECT_EQ(SceneObjectUtil::GetComponentInChild<EmptyBehaviour>(top, "a/a1"), inChild);
  // The object a exists but has no such component yet. The one on its child a1 is not picked up,
  // so the look-up stops at the object the path names.
  EXPECT_EQ(SceneObjectUtil::GetComponentInChild<EmptyBehaviour>(top, "a"), nullptr);
  EXPECT_EQ(SceneObjectUtil::GetComponentInChild<EmptyBehaviour>(top, "nowhere"), nullptr);
  EXPECT_EQ(SceneObjectUtil::GetComponentInChild(top, "a/a1", "EmptyBehaviour"), inChild);
  EXPECT_EQ(SceneObjectUtil::GetComponentInChild(top, "a/a1", "NoSuchType"), nullptr);
  // One, not two: a1 has the component as well, but the list covers the named object without its
  // descendants.
  EXPECT_EQ(SceneObjectUtil::GetComponentsInChild<EmptyBehaviour>(top, "").size(), 1u);
  EXPECT_TRUE(SceneObjectUtil::GetComponentsInChild<EmptyBehaviour>(nullptr, "").empty());

  EXPECT_EQ(SceneObjectUtil::GetOrAddComponentInChild<EmptyBehaviour>(root, "a/a1"), inChild);
  EmptyBehaviour* added = SceneObjectUtil::GetOrAddComponentInChild<EmptyBehaviour>(root, "b");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(b->GetComponent<EmptyBehaviour>(), added);
  // An empty path gives null in this call although root already has the component, so the adding
  // form does not treat it as the start object. A missing path neither creates objects nor adds
  // anything.
  EXPECT_EQ(SceneObjectUtil::GetOrAddComponentInChild<EmptyBehaviour>(root, ""), nullptr);
  EXPECT_EQ(SceneObjectUtil::GetOrAddComponentInChild<EmptyBehaviour>(root, "b/missing"), nullptr);
  EXPECT_EQ(SceneObjectUtil::GetOrAddComponentInChild<EmptyBehaviour>(nullptr, "b"), nullptr);
  EmptyBehaviour* onA = SceneObjectUtil::GetOrAddComponent<EmptyBehaviour>(a);
  ASSERT_NE(onA, nullptr);
  EXPECT_EQ(a->GetComponent<EmptyBehaviour>(), onA);
  EXPECT_EQ(SceneObjectUtil::GetOrAddComponent<EmptyBehaviour>(a), onA);
}

TEST_F(SceneObjectUtilTest, InstantiateUnderLayersAndActivity) {
  // The original is made inactive and scaled by 2 so that the checks can tell a reset from a plain
  // copy: the copy is active and has scale 1.
  a->SetActive(false);
  a->GetTransform()->SetLocalScale({2, 2, 2});
  GameObject* copy = SceneObjectUtil::InstantiateUnder(a, b);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_EQ(copy->GetParent(), b);
  EXPECT_EQ(copy->GetTransform()->GetLocalScale(), Vector3::One());
  auto* behaviour = a1->AddComponent<EmptyBehaviour>();
  // Passing a component copies the object it sits on and returns the matching component of the
  // copy, whose object is then a child of root.
  EmptyBehaviour* copied = SceneObjectUtil::InstantiateUnder(behaviour, root);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetGameObject()->GetParent(), root);
  EXPECT_EQ(SceneObjectUtil::InstantiateUnder(static_cast<GameObject*>(nullptr), root), nullptr);

  SceneObjectUtil::SetLayerRecursively(root, 5);
  for (GameObject* object : {root, a, a1, namedLikeRoot, b}) EXPECT_EQ(object->GetLayer(), 5);
  // Layer 7 reaches a and its child a1 but not b, which keeps 5 from the call before because it
  // lies outside a's subtree.
  EXPECT_TRUE(SceneObjectUtil::SetLayerAll(a, 7));
  EXPECT_EQ(a1->GetLayer(), 7);
  EXPECT_EQ(b->GetLayer(), 5);
  EXPECT_FALSE(SceneObjectUtil::SetLayerAll(nullptr, 7));
}

TEST_F(SceneObjectUtilTest, SetActiveRecursivelyGoesChildrenFirstAndSkipsObjectsInTheState) {
  Record();
  // b is already off before the call, and its own entry is cleared away with the trace. If the
  // call disabled it again, an extra "off:b" would show up in the comparison.
  b->SetActive(false);
  trace.clear();
  SceneObjectUtil::SetActiveRecursively(root, false);
  // The first "off:root" is a's child of that name and the second is the top object. Switching a
  // parent off first would take its children out of the active hierarchy together with it, and the
  // order would differ.
  EXPECT_EQ(trace, (std::vector<std::string>{"off:a1", "off:root", "off:a", "off:root"}));
  for (GameObject* object : {root, a, a1, namedLikeRoot, b}) EXPECT_FALSE(object->ActiveSelf());
  SceneObjectUtil::SetActiveRecursively(root, true);
  for (GameObject* object : {root, a, a1, namedLikeRoot, b}) EXPECT_TRUE(object->ActiveInHierarchy());
}

TEST_F(SceneObjectUtilTest, DestroyChildrenDetachesAtOnceAndDestroysAtTheEndOfTheFrame) {
  Record();
  // A Ref turns false once its object is destroyed, which a raw pointer cannot show. That is why a
  // and a1 are watched through Refs across the tick.
  engine::Ref<GameObject> child(a);
  engine::Ref<GameObject> grandchild(a1);
  SceneObjectUtil::DestroyChildren(root);
  EXPECT_EQ(root->GetChildCount(), 0u);
  EXPECT_EQ(a->GetChildCount(), 0u);
  EXPECT_TRUE(child);
  EXPECT_FALSE(a->ActiveSelf());
  // Detached and switched off, but there is no "destroy:" entry before the tick. The comparison
  // has to stay ahead of Tick(), which adds the destruction.
  EXPECT_EQ(trace, (std::vector<std::string>{"off:a1", "off:root", "off:a", "off:b"}));
  player.Tick();
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandchild);
  EXPECT_TRUE(engine::IsAlive(root));
  SceneObjectUtil::DestroyChildren(nullptr);
}

TEST(BezierTest, PathsAndCurves) {
  engine::Player player;
  auto make = [](Vector3 at) {
    GameObject* object = GameObject::Create("control");
    object->GetTransform()->SetPosition(at);
    return object->GetTransform();
  };
  engine::Transform* p0 = make({0, 0, 0});
  engine::Transform* p1 = make({4, 4, 0});
  engine::Transform* p2 = make({8, 0, 0});

  // With one control point the result is that point for each t, including values outside 0 to 1.
  for (float t : {-1.0f, 0.0f, 0.3f, 1.5f}) EXPECT_EQ(BezierPath::Evaluate({p1}, t), (Vector3{4, 4, 0}));
  // At t = 0.5 the weights are 1/4, 1/2 and 1/4: x = 0 + 2 + 2 = 4 and y = 0 + 2 + 0 = 2. A t of
  // 1.5 is held at 1 and gives the end point.
  EXPECT_EQ(BezierPath::Evaluate({p0, p1, p2}, 0.5f), (Vector3{4, 2, 0}));
  EXPECT_EQ(BezierPath::Evaluate({p0, p1, p2}, 1.5f), (Vector3{8, 0, 0}));
  // A null control point counts as the origin: halfway from (0, 0, 0) to (8, 0, 0) is 4. Were it
  // skipped, p2 alone would remain and the result would be 8.
  EXPECT_EQ(BezierPath::Evaluate({nullptr, p2}, 0.5f), (Vector3{4, 0, 0}));
  EXPECT_THROW(BezierPath::Evaluate({}, 0.5f), std::invalid_argument);

  // 1/4 adds up to exactly 1: the end point comes twice.
  const std::vector<Vector3> four = BezierPath::GetPoints({p0, p1, p2}, 4);
  ASSERT_EQ(four.size(), 6u);
  EXPECT_EQ(four[4], (Vector3{8, 0, 0}));
  EXPECT_EQ(four[5], (Vector3{8, 0, 0}));
  // A step count of zero or less leaves just the start and the end point.
  for (int n : {0, -3}) EXPECT_EQ(BezierPath::GetPoints({p0, p1, p2}, n), (std::vector<Vector3>{{0, 0, 0}, {8, 0, 0}}));
  // Unlike Evaluate, GetPoints answers a null control point with an empty list, and an empty list
  // of control points raises no exception.
  EXPECT_TRUE(BezierPath::GetPoints({p0, nullptr}, 4).empty());
  EXPECT_TRUE(BezierPath::GetPoints({}, 4).empty());

  const Vector3 c0{0, 0, 0}, c1{0, 4, 0}, c2{4, 4, 0}, c3{4, 0, 0};
  // The samples lie at t = 1/4, 2/4, 3/4 and 4/4, so the start point is left out. At 1/2 the
  // weights are 1/8, 3/8, 3/8 and 1/8: x = 12/8 + 4/8 = 2 and y = 12/8 + 12/8 = 3.
  const std::vector<Vector3> cubic = BezierCurve::CubicPoints(4, c0, c1, c2, c3);
  ASSERT_EQ(cubic.size(), 4u);
  EXPECT_EQ(cubic[0], BezierCurve::Cubic(0.25f, c0, c1, c2, c3));
  EXPECT_EQ(cubic[1], (Vector3{2, 3, 0}));
  EXPECT_EQ(cubic[3], c3);
  EXPECT_EQ(BezierCurve::QuadraticPoints(2, c0, c1, c2).back(), c2);
  EXPECT_EQ(BezierCurve::Quadratic(0.5f, c0, c1, c2), (Vector3{1, 3, 0}));
  // Zero samples is a valid request with an empty result, while a negative count throws.
  EXPECT_TRUE(BezierCurve::CubicPoints(0, c0, c1, c2, c3).empty());
  EXPECT_THROW(BezierCurve::QuadraticPoints(-1, c0, c1, c2), std::invalid_argument);
}

// A zone with daylight saving time (no time-zone database needed).
class BerlinZone {
 public:
  // TZ belongs to the whole process, and tzset() makes the C library read it again. In this POSIX
  // notation the sign is reversed: CET-1 lies one hour ahead of UTC.
  BerlinZone() {
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
  }
  // Ends the zone with the object's scope and leaves the process on UTC, so that later time checks
  // do not run in summer time.
  ~BerlinZone() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

using TickClockTest = CoreFixture;

TEST_F(TickClockTest, ClockRules) {
  // Values below 50 ms, negative ones included, become 0 seconds. From 50 on they are plainly
  // divided by 1000.
  EXPECT_EQ(TickClock::MillisToSeconds(49), 0.0f);
  EXPECT_FLOAT_EQ(TickClock::MillisToSeconds(50), 0.05f);
  EXPECT_FLOAT_EQ(TickClock::MillisToSeconds(1500), 1.5f);
  EXPECT_EQ(TickClock::MillisToSeconds(-100), 0.0f);
  EXPECT_EQ(&TickClock::Instance(), &TickClock::Instance());
  EXPECT_EQ(TickClock::Instance().LastTick(), 0u);

  // 2024-07-01 12:00:00 UTC: summer time (+2) now, winter time (+1) at the epoch, so the rule's
  // difference is an hour more than the real count of seconds.
  constexpr std::int64_t summer = 1'719'835'200;
  // The new start is read after one tick of zero length, so the expected value is exactly the
  // number set here.
  player.SetWallClockStart(std::chrono::system_clock::time_point(std::chrono::seconds(summer)));
  player.Tick(1, 0.0);
  EXPECT_EQ(TickClock::UnixSeconds(), summer);
  {
    BerlinZone zone;
    // Local time is 14:00 now and was 01:00 at the epoch. The difference of the two local times is
    // therefore the real count plus 2 hours minus 1 hour, or 3600 seconds more.
    EXPECT_EQ(TickClock::UnixSeconds(), summer + 3600);
    EXPECT_EQ(TickClock::Now().Hour(), 14);
  }
  // Before the epoch nothing fits.
  player.SetWallClockStart(std::chrono::system_clock::time_point(std::chrono::seconds(-5)));
  player.Tick(1, 0.0);
  EXPECT_EQ(TickClock::UnixSeconds(), 0u);
}

TEST(TickClockRecordTest, PeakFollowsTheLargestValue) {
  TickClock& clock = TickClock::Instance();
  // The clock is one shared instance whose peak may already have been raised, so the values are
  // relative to it. From a peak of 0, recording 10 and then 3 leaves the current value at 3 and
  // the peak at 10.
  const std::uint32_t peakBefore = clock.Peak();
  clock.Record(peakBefore + 10);
  clock.Record(peakBefore + 3);
  EXPECT_EQ(clock.Current(), peakBefore + 3);
  EXPECT_EQ(clock.Peak(), peakBefore + 10);
}

TEST(TouchUtilTest, PressingAndMerging) {
  engine::Player player;
  struct Step {
    std::function<void()> feed;
    bool pressing;
  };
  // The steps build on one another: the button and the touch stay as the previous step left them,
  // so the order matters. A touch in its Ended phase no longer counts as pressing, while a
  // Stationary one still does.
  const std::vector<Step> steps = {
      {[] {}, false},
      {[] { engine::Input::FeedMouseButton(0, true); }, true},
      {[] { engine::Input::FeedMouseButton(0, false); }, false},
      {[] { engine::Input::FeedTouch(1, {5, 5}, engine::TouchPhase::Began); }, true},
      {[] { engine::Input::FeedTouch(1, {6, 5}, engine::TouchPhase::Moved); }, true},
      {[] { engine::Input::FeedTouch(1, {6, 5}, engine::TouchPhase::Stationary); }, true},
      {[] { engine::Input::FeedTouch(1, {6, 5}, engine::TouchPhase::Ended); }, false},
      {[] {}, false},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].feed();
    // Fed input is checked after a tick, once it has become the state of the current frame.
    player.Tick();
    EXPECT_EQ(TouchUtil::IsPressing(), steps[i].pressing) << "step " << i;
  }

  std::vector<int> a;
  const std::vector<int> twice = {9, 9};
  // With true, a value already in the target is skipped, and that includes values added by the
  // same call: the second 9 finds the first, so one remains.
  TouchUtil::AddRange(&a, &twice, true);
  EXPECT_EQ(a, std::vector<int>{9});
  TouchUtil::AddRange(&a, &twice, false);
  EXPECT_EQ(a, (std::vector<int>{9, 9, 9}));
  // Source and target are the same list. Its three elements are appended once, giving six; a loop
  // up to the growing size would never end.
  TouchUtil::AddRange(&a, &a, false);
  EXPECT_EQ(a.size(), 6u);
  // The element type is spelled out because nullptr gives the compiler nothing to deduce it from.
  // A null list on either side leaves the target alone.
  TouchUtil::AddRange<int>(nullptr, &twice, true);
  TouchUtil::AddRange<int>(&a, nullptr, true);
  EXPECT_EQ(a.size(), 6u);

  EXPECT_EQ(IntKey{5}.CompareTo(3), 1);
  EXPECT_EQ(IntKey{-5}.CompareTo(3), -1);
  EXPECT_EQ(IntKey{3}.CompareTo(3), 0);
}

}  // namespace
}  // namespace club::test
