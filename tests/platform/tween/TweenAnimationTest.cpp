// The tween component over a stand-in placement component (the providers of the kinds).
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using Kind = tween::TweenAnimationKind;
using tween::TweenAnimation;
using tween::Vector3;

// Holds bare values in place of a real transform, so a test can set a start and read a result
// straight from the fields.
class Placement : public engine::MonoBehaviour {
 public:
  Vector3 localPosition{}, localScale{1, 1, 1};
  float alpha = 1;
};

// Makes the getter and setter for one member of the object's Placement. The pointer to member
// picks the field, so one template serves both the vectors and the float. The two lambdas carry
// their own copy of the reference because they are called long after this function has returned.
template <class T>
tween::Accessor<T> Field(engine::GameObject& object, T Placement::*member) {
  Placement* p = object.GetComponent<Placement>();
  // An object without a Placement gets an empty accessor, with neither getter nor setter filled
  // in.
  if (p == nullptr) return {};
  engine::Ref<Placement> ref = p;
  return {[ref, member] { return (*ref).*member; }, [ref, member](const T& v) { (*ref).*member = v; }};
}

// Points three kinds at Placement for the length of one test. The registrations are made through
// static calls and would outlast the fixture, so the destructor has to undo them.
class TweenAnimationTest : public ::testing::Test {
 protected:
  TweenAnimationTest() {
    tween::TweenTargets::Register(
        Kind::LocalMove, tween::TweenTargets::Vector3Provider(
                             [](engine::GameObject& o) { return Field(o, &Placement::localPosition); }));
    tween::TweenTargets::Register(
        Kind::Scale, tween::TweenTargets::Vector3Provider(
                         [](engine::GameObject& o) { return Field(o, &Placement::localScale); }));
    tween::TweenTargets::Register(Kind::Fade, tween::TweenTargets::FloatProvider([](engine::GameObject& o) {
                                    return Field(o, &Placement::alpha);
                                  }));
  }
  ~TweenAnimationTest() override {
    // Fade is cleared by name, while the placement kinds are overwritten by the registration that
    // follows.
    tween::TweenTargets::Clear(Kind::Fade);
    tween::RegisterTransformTargets();  // back to the real placement
  }

  // As instantiation does: fields first, then the object wakes up.
  TweenAnimation* Make(Kind kind, void (*setup)(TweenAnimation&) = nullptr) {
    // A second call overwrites object and placement, so they refer to the newest widget. A test
    // with two widgets must reach the first through the returned component.
    object = engine::GameObject::Create("widget");
    object->SetActive(false);
    placement = object->AddComponent<Placement>();
    TweenAnimation* anim = object->AddComponent<TweenAnimation>();
    anim->animationType = kind;
    anim->target = object;
    anim->easeType = tween::Ease::Linear;
    // Setup runs after the defaults, so it can replace them, and before the wake-up that builds
    // the tween. It is a plain function pointer: a lambda passed here cannot capture anything.
    if (setup) setup(*anim);
    object->SetActive(true);
    return anim;
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  engine::GameObject* object = nullptr;
  Placement* placement = nullptr;
};

TEST_F(TweenAnimationTest, BuildsOnCreationAndRaisesOnlySwitchedOnEvents) {
  std::vector<std::string> journal;
  TweenAnimation* anim = Make(Kind::LocalMove, [](TweenAnimation& a) {
    a.endValueV3 = {8, 0, 0};
    a.hasOnComplete = true;
    a.hasOnPlay = false;
  });
  ASSERT_TRUE(anim->tween);
  EXPECT_EQ(anim->tween->GetTarget(), object);
  EXPECT_EQ(anim->onPlay, nullptr);  // dropped at the build: its switch is off
  // Added after the build, still heard.
  anim->onComplete->AddListener([&] { journal.push_back("complete"); });
  // Linear from 0 to 8 in one second: two quarter-second frames give 4, and two more give 8.
  player.Tick(2, 0.25);
  EXPECT_NEAR(placement->localPosition.x, 4.0f, 1e-5);
  player.Tick(2, 0.25);
  EXPECT_EQ(placement->localPosition.x, 8.0f);
  EXPECT_EQ(journal, std::vector<std::string>{"complete"});

  // New values and a rebuild leave the old tween alone; the delay stays on the component.
  anim->delay = 0.5f;
  // Changing fields does nothing to a tween already built, hence the CreateTween call. The new one
  // goes from 8 to 0 after half a second of delay: two frames leave x at 8, and the next two bring
  // it to 4.
  anim->endValueV3 = {0, 0, 0};
  anim->CreateTween();
  anim->tween->Play();
  player.Tick(2, 0.25);
  EXPECT_EQ(placement->localPosition.x, 8.0f);
  player.Tick(2, 0.25);
  EXPECT_NEAR(placement->localPosition.x, 4.0f, 1e-5);
}

TEST_F(TweenAnimationTest, FromRelativeAutoPlayAndTheTargetLookups) {
  TweenAnimation* anim = Make(Kind::Fade, [](TweenAnimation& a) {
    // The alpha starts at 1, so with isFrom the tween runs from 0 up to 1 instead of down.
    a.endValueFloat = 0;
    a.isFrom = true;
    a.autoPlay = false;
    a.autoKill = false;
  });
  EXPECT_EQ(placement->alpha, 0.0f);  // From: at the end value at once
  player.Tick(2, 0.25);
  EXPECT_EQ(placement->alpha, 0.0f);  // not playing by itself
  anim->DOPlay();
  player.Tick(2, 0.25);
  EXPECT_NEAR(placement->alpha, 0.5f, 1e-5);
  // Playing backwards continues from the current position: one quarter-second takes alpha from 0.5
  // to 0.25.
  anim->DOPlayBackwardsAll();
  player.Tick(1, 0.25);
  EXPECT_NEAR(placement->alpha, 0.25f, 1e-5);
  anim->DORewind();
  EXPECT_EQ(placement->alpha, 0.0f);

  // Without a target: a warning, and the current tween stays.
  const auto before = anim->tween;
  anim->target = nullptr;
  anim->CreateTween();
  EXPECT_EQ(anim->tween, before);
  EXPECT_TRUE(console.Contains("TweenAnimation: no target"));
  anim->target = object;
  // The fixture registers nothing for CameraRect. The rebuild must leave the current tween in
  // place, just as it does without a target.
  anim->animationType = Kind::CameraRect;
  anim->CreateTween();
  EXPECT_EQ(anim->tween, before);
}

TEST_F(TweenAnimationTest, BezierMoveFollowsItsFiftyPointsAndScaleSteps) {
  TweenAnimation* anim = Make(Kind::BezierMove, [](TweenAnimation& a) {
    // Keeps the wake-up from building, so that the position and the control points can be written
    // first and CreateTween called by hand.
    a.isActive = false;
    a.useScaleStep = true;
    // Pairs of scale and time. The times add up to one second, so the scale is 2 after the first
    // frame, 3 after the second and 1 after the fourth.
    a.scaleSteps = {{{2, 0.25f}, {3, 0.25f}, {1, 0.5f}}};
  });
  EXPECT_FALSE(anim->tween);
  // What the panel operation writes for a hop from (10, 20).
  placement->localPosition = {10, 20, 0};
  anim->controlPoint1 = {60, 120};
  anim->controlPoint2 = {160, 120};
  anim->endValueV3 = {90, 20, 0};
  anim->CreateTween();
  ASSERT_TRUE(anim->tween);
  // A lookup by object therefore does not find this tween, unlike the one of a LocalMove, whose
  // target is the object.
  EXPECT_EQ(anim->tween->GetTarget(), nullptr);  // not registered under the object
  const auto bezier = [](double t) {
    const double u = 1 - t;
    return std::pair<double, double>{
        10 * u * u * u + 60 * 3 * t * u * u + 160 * 3 * t * t * u + 90 * t * t * t,
        20 * u * u * u + 120 * 3 * t * u * u + 120 * 3 * t * t * u + 20 * t * t * t};
  };
  // The curve's length and its point at each quarter of it, measured finely here.
  std::vector<std::pair<double, double>> samples;
  // lengths[i] is the distance along the curve from its start to samples[i], so both vectors stay
  // the same size and share an index.
  std::vector<double> lengths{0};
  for (int i = 0; i <= 20000; ++i) {
    samples.push_back(bezier(i / 20000.0));
    if (i > 0) {
      lengths.push_back(lengths.back() + std::hypot(samples[static_cast<std::size_t>(i)].first -
                                                        samples[static_cast<std::size_t>(i) - 1].first,
                                                    samples[static_cast<std::size_t>(i)].second -
                                                        samples[static_cast<std::size_t>(i) - 1].second));
    }
  }
  float highest = 0;
  for (int frame = 1; frame <= 4; ++frame) {
    player.Tick(1, 0.25);
    // Finds the first sample at or past this quarter of the length. In the last frame the wanted
    // length equals lengths.back(), so the search stops on the last sample at the latest.
    std::size_t i = 0;
    while (lengths[i] < lengths.back() * frame / 4.0) ++i;
    EXPECT_NEAR(placement->localPosition.x, samples[i].first, 1.0) << frame;
    EXPECT_NEAR(placement->localPosition.y, samples[i].second, 1.0) << frame;
    highest = std::max(highest, placement->localPosition.y);
    if (frame == 1) {
      EXPECT_EQ(placement->localScale.x, 2.0f);
    }
    if (frame == 2) {
      EXPECT_EQ(placement->localScale.x, 3.0f);
    }
  }
  EXPECT_EQ(placement->localPosition, (Vector3{90, 20, 0}));
  EXPECT_EQ(placement->localScale.x, 1.0f);
  // The curve's top, 75 above the start, is near the half-way point in time.
  EXPECT_EQ(bezier(0.5).second, 95.0);

  // Random first control point: drawn between the point and the range; same sign for the second.
  anim->useRandom = true;
  anim->randomRange = {-80, 40};
  anim->controlPoint1 = {-20, 20};
  anim->controlPoint2 = {30, 50};
  anim->sameSign = true;
  anim->endValueV3 = {0, 0, 0};
  const std::vector<Vector3> points = anim->BezierPoints({0, 0, 0});
  // The draw is random, so the checks keep to what does not depend on it: the number of points and
  // the last one. An assertion, because back() on an empty vector is undefined.
  ASSERT_EQ(points.size(), 50u);
  EXPECT_EQ(points.back(), (Vector3{0, 0, 0}));
}

TEST_F(TweenAnimationTest, FieldsCopyAndSaveAsJson) {
  TweenAnimation* anim = Make(Kind::Scale, [](TweenAnimation& a) {
    a.duration = 0.4f;
    a.easeType = tween::Ease::OutBack;
    a.loops = -1;
    a.loopType = tween::LoopType::Yoyo;
    a.id = "pulse";
    a.endValueV3 = {1.2f, 1.2f, 1};
    a.scaleSteps[1] = {0.5f, 2};
    a.hasOnComplete = true;
  });
  engine::GameObject* other = engine::GameObject::Create("copy");
  TweenAnimation* copy = other->AddComponent<TweenAnimation>();
  copy->LoadFields(anim->SaveFields());
  // Comparing the saved forms covers all saved fields at once. The checks after it make sure that
  // values other than the defaults really arrived.
  EXPECT_EQ(copy->SaveFields(), anim->SaveFields());
  EXPECT_EQ(copy->id, "pulse");
  EXPECT_EQ(copy->loopType, tween::LoopType::Yoyo);
  EXPECT_EQ(copy->scaleSteps[1].time, 2.0f);
  copy->CopyFieldsFrom(*anim);
  // A plain field copy keeps the target as it is, so it is still the first object and not the one
  // that owns the copy. Instantiation, by contrast, redirects it.
  EXPECT_EQ(copy->target.Get(), object);

  // Enum numbers out of range, a string for a number, two components for a vector of three, a
  // fraction for a loop count, and an array in place of the object.
  for (const char* bad : {R"({"easeType": 38})", R"({"animationType": -1})", R"({"duration": "long"})",
                          R"({"endValueV3": [1, 2]})", R"({"loops": 1.5})", R"([1])"}) {
    EXPECT_THROW(tween::FieldsFromJson(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
  }
  // An empty object is valid: fields that are not named keep their defaults.
  EXPECT_EQ(tween::FieldsFromJson(nlohmann::json::parse("{}")).duration, 1.0f);
}

TEST_F(TweenAnimationTest, DestroyingTheObjectEndsItsTweens) {
  TweenAnimation* anim = Make(Kind::BezierMove, [](TweenAnimation& a) { a.endValueV3 = {10, 0, 0}; });
  Make(Kind::LocalMove, [](TweenAnimation& a) { a.endValueV3 = {10, 0, 0}; });
  // Held separately because the component, and its own tween member with it, goes away with the
  // object below.
  const auto bezier = anim->tween;
  ASSERT_TRUE(bezier);
  player.Tick(1, 0.25);
  engine::DestroyImmediate(anim->GetGameObject());
  // No frame has run since the destruction, so the tween has to end with its component. The
  // package could not find it through the object, as a Bezier move is not registered under one.
  EXPECT_FALSE(bezier->IsActive());
  // This is the second widget, as the later Make call replaced the pointer.
  engine::DestroyImmediate(object);
  player.Tick(1, 0.25);
  EXPECT_EQ(tween::TweenManager::Get().GetActiveCount(), 0u);
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

}  // namespace
