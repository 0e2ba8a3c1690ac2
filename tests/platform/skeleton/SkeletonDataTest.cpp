/*
 * Checks the skeleton data layer without an engine or a player: text is parsed into shared data,
 * and a Skeleton built on that data holds a pose of its own. The first tests cover what parsing
 * yields and which inputs it refuses, with a message for each. The later ones cover the mix table
 * that belongs to the data, the choice of attachments by skin, and the passing of transforms from
 * parent to child bone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/Skeleton.h"
#include "tests/platform/skeleton/SkeletonFixture.h"

namespace {

using skeleton::SkeletonData;

TEST(SkeletonDataTest, ReadsBonesSlotsSkinsEventsAndAnimations) {
  auto data = skeleton_test::MakeHero();
  EXPECT_EQ(data->GetName(), "hero");
  ASSERT_EQ(data->GetBones().size(), 2u);
  // Parents and bones are held as indices into the listed order, so 0 is the root and, below, 1 is
  // the arm.
  EXPECT_EQ(data->FindBone("arm")->parent, 0);
  EXPECT_EQ(data->FindSlot("hand")->bone, 1);
  EXPECT_FLOAT_EQ(data->FindSlot("hand")->color.r, 1.0f);
  // The slot colour ff000080 is read as red, green, blue, alpha in two hex digits each; 80 is 128
  // of 255, about 0.502.
  EXPECT_NEAR(data->FindSlot("hand")->color.a, 128.0f / 255.0f, 1e-6);
  ASSERT_NE(data->GetDefaultSkin(), nullptr);
  ASSERT_NE(data->FindSkin("gold"), nullptr);
  EXPECT_EQ(data->FindSkin("silver"), nullptr);

  // Animations keep the listed order; a missing duration is the last key's time.
  ASSERT_EQ(data->GetAnimations().size(), 4u);
  EXPECT_EQ(data->GetAnimations()[0].name, "walk");
  EXPECT_DOUBLE_EQ(data->FindAnimation("walk")->duration, 1.0);
  EXPECT_DOUBLE_EQ(data->FindAnimation("jump")->duration, 0.5);
  EXPECT_DOUBLE_EQ(data->FindAnimation("idle")->duration, 2.0);
  EXPECT_EQ(data->FindAnimation("run"), nullptr);

  // Event keys take the event's defaults unless they override them.
  const auto& keys = data->FindAnimation("walk")->events;
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].stringValue, "left");
  EXPECT_EQ(keys[1].stringValue, "right");
  // The second key overrides only the string, so the integer still comes from the event's
  // definition.
  EXPECT_EQ(keys[1].intValue, 1);

  EXPECT_FLOAT_EQ(data->GetMixTable().GetMix("walk", "jump"), 0.25f);
  // Mixes have a direction. Only walk to jump is listed, so the way back gets the default, which
  // is 0 until set.
  EXPECT_FLOAT_EQ(data->GetMixTable().GetMix("jump", "walk"), 0.0f);
}

TEST(SkeletonDataTest, RefusesBrokenData) {
  // Each input has one fault, paired with a piece of the message it must cause, so a refusal for
  // some other reason fails the test. The number 1e300 is valid JSON and fits a double, but is far
  // beyond a float's limit of about 3.4e38.
  const struct {
    const char* json;
    const char* fragment;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "not an object"},
      {R"({"bones": [{"name": "a", "parent": "b"}]})", "parent \"b\""},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "listed twice"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "unknown bone"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zz0000"}]})",
       "bad colour"},
      {R"({"bones": [{"name": "a", "x": "1"}]})", "not a number"},
      {R"({"bones": [{"name": "a", "x": 1e300}]})", "out of range"},
      {R"({"animations": [{"name": "x", "duration": -1}]})", "negative duration"},
      {R"({"animations": [{"name": "x", "events": [{"time": 1, "name": "nope"}]}]})", "unknown event"},
      {R"({"events": [{"name": "e"}], "animations": [{"name": "x", "events": [{"time": 1, "name": "e"},
          {"time": 0.5, "name": "e"}]}]})",
       "out of time order"},
      {R"({"events": [{"name": "e"}], "animations": [{"name": "x", "events": [{"time": -1, "name": "e"}]}]})",
       "negative time"},
      {R"({"skins": [{"name": "s", "attachments": {"nowhere": {}}}]})", "unknown slot"},
      {R"({"animations": [{"name": "a"}], "mixes": [{"from": "a", "to": "b", "duration": 1}]})",
       "unknown animation"},
      {R"({"bones": {"name": "a"}})", "not a list"},
      {R"({"bones": [{"x": 1}]})", "without a name"},
  };
  // Both entry points must refuse every case: TryParse by returning null with a message, Parse by
  // throwing.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(SkeletonData::TryParse(c.json, &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
    EXPECT_THROW(SkeletonData::Parse(c.json), skeleton::SkeletonDataError);
  }
}

TEST(SkeletonDataTest, MixTableIsSharedAndChecked) {
  auto data = skeleton_test::MakeHero();
  skeleton::AnimationStateData& table = data->GetMixTable();
  table.SetDefaultMix(0.1f);
  EXPECT_FLOAT_EQ(table.GetMix("idle", "walk"), 0.1f);
  table.SetMix("idle", "walk", 0.4f);
  EXPECT_TRUE(table.HasMix("idle", "walk"));
  EXPECT_FLOAT_EQ(data->GetMixTablePtr()->GetMix("idle", "walk"), 0.4f);
  EXPECT_THROW(table.SetMix("idle", "walk", -1.0f), std::invalid_argument);
  // NaN needs its own case because every ordered comparison with it is false, so a plain test for
  // less than zero would let it through.
  EXPECT_THROW(table.SetMix("idle", "walk", std::nanf("")), std::invalid_argument);
  // The refused calls left the earlier value in place.
  EXPECT_FLOAT_EQ(table.GetMix("idle", "walk"), 0.4f);
}

TEST(SkeletonDataTest, SkinsPickAttachmentsWithTheDefaultSkinBehind) {
  auto data = skeleton_test::MakeHero();
  skeleton::Skeleton body(data);
  const int hand = data->FindSlot("hand")->index;
  const int torso = data->FindSlot("body")->index;
  // The slot names its attachment "hand", and the skin in use decides which picture that means:
  // hand_plain by default, hand_gold in "gold".
  EXPECT_EQ(body.GetAttachment(hand)->path, "hand_plain");
  EXPECT_TRUE(body.SetSkin("gold"));
  EXPECT_EQ(body.GetAttachment(hand)->path, "hand_gold");
  EXPECT_EQ(body.GetAttachment(torso)->name, "body");  // not in "gold": from the default skin
  EXPECT_FALSE(body.SetSkin("silver"));
  // A failed skin change keeps the current skin.
  EXPECT_EQ(body.GetSkin()->GetName(), "gold");
  EXPECT_FALSE(body.SetAttachment("hand", "sword"));
  EXPECT_TRUE(body.SetAttachment("hand", ""));
  EXPECT_EQ(body.GetAttachment(hand), nullptr);
  // An index past the hero's two slots gives null, not an exception.
  EXPECT_EQ(body.GetAttachment(99), nullptr);
}

TEST(SkeletonDataTest, WorldTransformFollowsTheParent) {
  auto data = skeleton_test::MakeHero();
  skeleton::Skeleton body(data);
  body.GetBones()[0].rotation = 90;
  // World values are worked out here, so this must follow the change of rotation. Turning the root
  // by 90 degrees carries the arm's offset (10, 0) to (10 cos 90, 10 sin 90) = (0, 10).
  body.UpdateWorldTransform();
  const skeleton::Bone& arm = *body.FindBone("arm");
  EXPECT_NEAR(arm.worldX, 0.0f, 1e-4);
  EXPECT_NEAR(arm.worldY, 10.0f, 1e-4);
}

}  // namespace
