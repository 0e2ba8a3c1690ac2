// The coin fly, light sweep, tilt, waypoint and pig icon components in stored templates: their
// fields under their own names, reference lists into the tree, the written form reading back the
// same, and copies pointing into their own tree.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/tween/TweenPath.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/motion/CoinAnimationCSMonoBehaviour.h"
#include "ui/motion/CoinFlyTestDriver.h"
#include "ui/effects/LightSweepEffect.h"
#include "ui/motion/OrvaneCoinParticleSystem.h"
#include "ui/motion/PathWaypointSync.h"
#include "ui/widgets/PigIcon.h"
#include "ui/motion/SpinRoot.h"
#include "ui/motion/TiltParallax.h"
#include "ui/motion/WaypointList.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// A stored reference names an object by its path from the template's root, not from the object
// that holds it: Coins reaches its own child as Coins/M1, and an empty path is the root itself.
// Without a component name the reference is to the object, as for Pool.
json Ref(const char* path, const char* component = nullptr) {
  json ref = {{"object", path}};
  if (component != nullptr) ref["component"] = component;
  return ref;
}

// In nlohmann's brace lists, a list made up of pairs that start with a string becomes an object,
// and other lists become arrays. A single component therefore needs one more pair of braces than
// its own object, or the components entry would be an object instead of an array.
json Child(const char* name, json components) {
  return {{"name", name}, {"components", std::move(components)}, {"children", json::array()}};
}

// A lobby piece: a coin lender with its effect, a swept logo, a tilted background, a waypoint
// flyer on a path and a pig icon.
json LobbyTemplate() {
  const json transform = {{"type", "engine.Transform"}};
  // The three mover fields cover three cases: the first is a reference, the second a stored null,
  // and the third is left out. Star comes later in the tree than Coins, so a reference may have to
  // wait until its target has been built.
  json coins = Child("Coins", {{{"type", "OrvaneCoinParticleSystem"},
                                {"fields",
                                 {{"duration", 1.5},
                                  {"explosionTime", 0.25},
                                  {"_target", Ref("Star", "engine.Transform")},
                                  {"mOrvanePtcMoveScript01", Ref("Coins/M1", "OrvanePtcMoveScript")},
                                  {"mOrvanePtcMoveScript02", nullptr},
                                  {"m_particleSystem_bomb", Ref("Coins/Bomb", "engine.ParticleSystem")}}}}});
  coins["children"] = json::array(
      {Child("M1", {{{"type", "engine.ParticleSystem"}},
                    {{"type", "OrvanePtcMoveScript"}, {"fields", {{"delay", 0.3}, {"targetPosition", {1, 2, 3}}}}}}),
       Child("Bomb", {{{"type", "engine.ParticleSystem"}}})});
  // The path stores three points but PathWaypointSync names only two markers, so a copy can show
  // both what the sync overwrites and what it leaves. The null in the waypoint list has to keep
  // its place between A and B.
  json flyer = Child("Flyer", {{{"type", "WaypointList"},
                                {"fields",
                                 {{"waypoints", {Ref("A", "engine.Transform"), nullptr, Ref("B", "engine.Transform")}},
                                  {"movingDurations", {0.5, 1, 2}}}}},
                               {{"type", "WaypointMover"}},
                               {{"type", "tween.TweenPath"},
                                {"fields",
                                 {{"duration", 4},
                                  {"pathType", 1},
                                  {"autoPlay", false},
                                  {"waypoints", {{0, 0, 0}, {9, 9, 9}, {5, 5, 5}}}}}},
                               {{"type", "PathWaypointSync"},
                                {"fields", {{"tranPoints", {Ref("A", "engine.Transform"), Ref("B", "engine.Transform")}}}}}});
  // TiltParallax leaves out fields such as Y_Offset and YInverse, which then have to keep their
  // defaults. The driver refers to the lender with an empty path because both sit on the root.
  json root = {
      {"name", "Lobby"},
      {"components",
       {{{"type", "CoinAnimationCSMonoBehaviour"},
         {"fields", {{"m_GPool", Ref("Pool")}, {"m_GTemplate", Ref("Coins", "OrvaneCoinParticleSystem")}}}},
        {{"type", "CoinFlyTestDriver"},
         {"fields",
          {{"mCoinAnimationCsMonoBehaviour", Ref("", "CoinAnimationCSMonoBehaviour")},
           {"m_TOrigin", Ref("A", "engine.Transform")},
           {"m_TTarget", Ref("B", "engine.Transform")}}}}}},
      {"children",
       {Child("Pool", json::array()), coins, Child("A", {transform}), Child("B", {transform}), Child("Star", {transform}),
        Child("Logo", {{{"type", "LogoLightSweep"},
                        {"fields",
                         {{"LightWidth", 0.5},
                          {"LightAngle", 30},
                          {"DelayTime", 0.2},
                          {"DurationTime", 0.8},
                          {"IntervalTime", 3},
                          {"Direction", 2},
                          {"ShowObjArray", {Ref("Star", "engine.Transform"), nullptr}},
                          {"ShowObjDelayTime", 0.1},
                          {"HideObjTime", 0.4}}}}}),
        Child("Label", {{{"type", "engine.RectTransform"}}, {{"type", "engine.UI.Text"}}}),
        Child("Background", {{{"type", "TiltParallax"},
                              {"fields",
                               {{"X_Offset", -2},
                                {"deltaMaxY", 0.5},
                                {"XInverse", true},
                                {"time", 0.5},
                                {"sensetive", 0.1},
                                {"X_RotationOffset", 3},
                                {"Xtext", Ref("Label", "engine.UI.Text")},
                                {"showUI", true}}}}}),
        flyer,
        Child("Pig", {{{"type", "engine.Animator"}},
                      {{"type", "PigIcon"},
                       {"fields",
                        {{"pigStates", {Ref("A"), Ref("B")}},
                         {"saleObj", Ref("Star")},
                         {"tipObj", nullptr},
                         {"effectAni", Ref("Pig", "engine.Animator")}}}}})}}};
  return {{"kind", "template"}, {"root", root}};
}

class EffectFieldsTest : public ui_components_test::UiComponentsTest {
 protected:
  // Returns null when decoding fails. The message is written to error on each call, replacing what
  // an earlier one left, so one string can serve several decodes; without a pointer it is dropped.
  std::shared_ptr<GameObject> Decode(const json& stored, std::string* error = nullptr) {
    std::string message;
    std::shared_ptr<GameObject> tree = engine::TemplateCodec::Decode(stored, assets, &message);
    if (error != nullptr) *error = message;
    return tree;
  }
  ui_components_test::NoAssets assets;
};

engine::Transform* Find(GameObject& root, const char* path) {
  return root.GetTransform()->Find(path);
}

// Every reference of the tree's components points at the objects of `root`.
void ExpectReferencesInto(GameObject& root) {
  // ASSERT_ macros return from this helper alone, so a caller goes on after a failure here.
  // Pointers are compared with objects looked up under the same root, so in a copy a reference
  // still aimed at the source tree fails, even though the names are equal.
  auto* lender = root.GetComponent<club::CoinAnimationCSMonoBehaviour>();
  ASSERT_NE(lender, nullptr);
  EXPECT_EQ(lender->m_GPool.Get(), Find(root, "Pool")->GetGameObject());
  auto* coins = Find(root, "Coins")->GetGameObject()->GetComponent<club::OrvaneCoinParticleSystem>();
  EXPECT_EQ(lender->m_GTemplate.Get(), coins);
  EXPECT_EQ(coins->_target.Get(), Find(root, "Star"));
  EXPECT_EQ(coins->mOrvanePtcMoveScript01.Get(),
            Find(root, "Coins/M1")->GetGameObject()->GetComponent<club::OrvanePtcMoveScript>());
  EXPECT_EQ(coins->mOrvanePtcMoveScript02.Get(), nullptr);
  EXPECT_EQ(coins->m_particleSystem_bomb.Get(),
            Find(root, "Coins/Bomb")->GetGameObject()->GetComponent<engine::ParticleSystem>());
  auto* driver = root.GetComponent<club::CoinFlyTestDriver>();
  EXPECT_EQ(driver->mCoinAnimationCsMonoBehaviour.Get(), lender);
  EXPECT_EQ(driver->m_TOrigin.Get(), Find(root, "A"));
  EXPECT_EQ(driver->m_TTarget.Get(), Find(root, "B"));

  auto* sweep = Find(root, "Logo")->GetGameObject()->GetComponent<club::LogoLightSweep>();
  ASSERT_EQ(sweep->ShowObjArray.size(), 2u);
  EXPECT_EQ(sweep->ShowObjArray[0].Get(), Find(root, "Star"));
  EXPECT_EQ(sweep->ShowObjArray[1].Get(), nullptr);
  EXPECT_EQ(Find(root, "Background")->GetGameObject()->GetComponent<club::TiltParallax>()->Xtext.Get(),
            Find(root, "Label")->GetGameObject()->GetComponent<engine::UI::Text>());

  GameObject* flyer = Find(root, "Flyer")->GetGameObject();
  auto* list = flyer->GetComponent<club::WaypointList>();
  ASSERT_EQ(list->waypoints.size(), 3u);
  EXPECT_EQ(list->waypoints[0].Get(), Find(root, "A"));
  // An empty entry is kept, not squeezed out: B has to stay at index 2.
  EXPECT_EQ(list->waypoints[1].Get(), nullptr);
  EXPECT_EQ(list->waypoints[2].Get(), Find(root, "B"));
  auto* sync = flyer->GetComponent<club::PathWaypointSync>();
  ASSERT_EQ(sync->tranPoints.size(), 2u);
  EXPECT_EQ(sync->tranPoints[1].Get(), Find(root, "B"));

  GameObject* pig = Find(root, "Pig")->GetGameObject();
  auto* icon = pig->GetComponent<club::PigIcon>();
  // This list is reached through a pointer, unlike the waypoint vector, and its entries are
  // objects rather than components.
  ASSERT_EQ(icon->pigStates->items.size(), 2u);
  EXPECT_EQ(icon->pigStates->items[0].Get(), Find(root, "A")->GetGameObject());
  EXPECT_EQ(icon->pigStates->items[1].Get(), Find(root, "B")->GetGameObject());
  EXPECT_EQ(icon->saleObj.Get(), Find(root, "Star")->GetGameObject());
  EXPECT_EQ(icon->tipObj.Get(), nullptr);
  EXPECT_EQ(icon->effectAni.Get(), pig->GetComponent<engine::Animator>());
}

// One tree goes through three stages: decoded from the hand-written form, written and decoded
// again, then copied live. The same reference check runs after each, while single field values are
// checked after the first.
TEST_F(EffectFieldsTest, FieldsReadBackFromTheWrittenFormAndCopiesPointIntoTheirOwnTree) {
  std::string error;
  std::shared_ptr<GameObject> tree = Decode(LobbyTemplate(), &error);
  ASSERT_NE(tree, nullptr) << error;
  ExpectReferencesInto(*tree);

  auto* coins = Find(*tree, "Coins")->GetGameObject()->GetComponent<club::OrvaneCoinParticleSystem>();
  EXPECT_FLOAT_EQ(coins->duration, 1.5f);
  EXPECT_FLOAT_EQ(coins->explosionTime, 0.25f);
  auto* mover = coins->mOrvanePtcMoveScript01.Get();
  EXPECT_FLOAT_EQ(mover->delay, 0.3f);
  EXPECT_EQ(mover->targetPosition, engine::Vector3(1, 2, 3));
  auto* sweep = Find(*tree, "Logo")->GetGameObject()->GetComponent<club::LogoLightSweep>();
  EXPECT_FLOAT_EQ(sweep->LightWidth, 0.5f);
  EXPECT_FLOAT_EQ(sweep->LightAngle, 30);
  EXPECT_FLOAT_EQ(sweep->DelayTime, 0.2f);
  EXPECT_FLOAT_EQ(sweep->DurationTime, 0.8f);
  EXPECT_FLOAT_EQ(sweep->IntervalTime, 3);
  EXPECT_EQ(sweep->Direction, 2);
  EXPECT_FLOAT_EQ(sweep->ShowObjDelayTime, 0.1f);
  EXPECT_FLOAT_EQ(sweep->HideObjTime, 0.4f);
  auto* tilt = Find(*tree, "Background")->GetGameObject()->GetComponent<club::TiltParallax>();
  EXPECT_FLOAT_EQ(tilt->X_Offset, -2);
  EXPECT_FLOAT_EQ(tilt->Y_Offset, -0.75f);  // left out: the default
  EXPECT_FLOAT_EQ(tilt->deltaMaxY, 0.5f);
  EXPECT_TRUE(tilt->XInverse);
  EXPECT_FALSE(tilt->YInverse);
  EXPECT_FLOAT_EQ(tilt->time, 0.5f);
  EXPECT_FLOAT_EQ(tilt->sensetive, 0.1f);
  EXPECT_FLOAT_EQ(tilt->X_RotationOffset, 3);
  EXPECT_TRUE(tilt->showUI);
  EXPECT_EQ(tilt->Ytext.Get(), nullptr);
  GameObject* flyer = Find(*tree, "Flyer")->GetGameObject();
  EXPECT_EQ(flyer->GetComponent<club::WaypointList>()->movingDurations, (std::vector<float>{0.5f, 1, 2}));
  auto* path = flyer->GetComponent<tween::TweenPath>();
  EXPECT_FLOAT_EQ(path->duration, 4);
  // The type is stored as a number, and 1 has to come out as CatmullRom.
  EXPECT_EQ(path->pathType, tween::PathType::CatmullRom);
  EXPECT_FALSE(path->autoPlay);
  EXPECT_EQ(path->GetWaypointCount(), 3);

  // The written form reads back to the same tree and writes the same again.
  const json written = engine::TemplateCodec::Encode(*tree);
  std::shared_ptr<GameObject> again = Decode(written, &error);
  ASSERT_NE(again, nullptr) << error;
  ExpectReferencesInto(*again);
  // Two written forms are compared, not the hand-written input, which leaves some fields out. A
  // written value that is lost or changed on the second reading would make the two differ, even in
  // a field that no line above checks.
  EXPECT_EQ(engine::TemplateCodec::Encode(*again), written);

  // A live copy points into itself; the path sync puts the markers' places into the path.
  Find(*tree, "A")->SetPosition({10, 0, 0});
  Find(*tree, "B")->SetPosition({0, 20, 0});
  // The markers are moved in the source before the copy is made, so the copy's own A and B start
  // at the new places and its sync reads them from there.
  GameObject* copy = engine::Instantiate(tree.get());
  ASSERT_NE(copy, nullptr);
  ExpectReferencesInto(*copy);
  const std::vector<engine::Vector3>& placed =
      Find(*copy, "Flyer")->GetGameObject()->GetComponent<tween::TweenPath>()->GetWaypoints();
  ASSERT_EQ(placed.size(), 3u);
  // The sync writes over the points it has markers for: (0, 0, 0) becomes A's (10, 0, 0) and (9,
  // 9, 9) becomes B's (0, 20, 0). The third point has no marker and stays (5, 5, 5).
  EXPECT_EQ(placed[0], engine::Vector3(10, 0, 0));
  EXPECT_EQ(placed[1], engine::Vector3(0, 20, 0));
  EXPECT_EQ(placed[2], engine::Vector3(5, 5, 5));
}

TEST_F(EffectFieldsTest, TheWheelKeepsItsStagesAndLightsThroughTheWrittenForm) {
  // A curve is stored as a list of keys with a time and a value. This one runs from 0 to 1, and
  // its middle is expected at 0.5 below.
  const json curve = json::array({{{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 1}}});
  const json stored = {
      {"kind", "template"},
      {"root",
       {{"name", "Wheel"},
        {"components",
         {{{"type", "engine.Animator"}},
          {{"type", "SpinRoot"},
           {"fields",
            {{"speeds", {12, -3}},
             {"aniCurves", {curve, curve}},
             {"durations", {1.5, 0.5}},
             {"ratio", 2},
             {"outlightAni", Ref("", "engine.Animator")}}}}}}}}};
  std::string error;
  std::shared_ptr<GameObject> tree = Decode(stored, &error);
  ASSERT_NE(tree, nullptr) << error;
  // The first round checks the tree from the hand-written form, the second the one decoded from
  // its written form. The wheel is looked up again in each round because assigning the new tree
  // releases the old one, with its components.
  for (int round = 0; round < 2; ++round) {
    auto* wheel = tree->GetComponent<club::SpinRoot>();
    EXPECT_EQ(wheel->speeds->items, (std::vector<float>{12, -3}));
    ASSERT_EQ(wheel->aniCurves->items.size(), 2u);
    EXPECT_FLOAT_EQ(wheel->aniCurves->items[1]->Evaluate(0.5f), 0.5f);
    EXPECT_EQ(wheel->durations->items, (std::vector<float>{1.5f, 0.5f}));
    EXPECT_FLOAT_EQ(wheel->ratio, 2);
    EXPECT_EQ(wheel->outlightAni.Get(), tree->GetComponent<engine::Animator>());
    tree = Decode(engine::TemplateCodec::Encode(*tree), &error);
    ASSERT_NE(tree, nullptr) << error;
  }
  // A copy has lists of its own.
  GameObject* copy = engine::Instantiate(tree.get());
  auto* copied = copy->GetComponent<club::SpinRoot>();
  // Lists behind a pointer could end up shared between source and copy. Adding a third speed to
  // the copy must leave the source with its two.
  copied->speeds->items.push_back(1);
  EXPECT_EQ(tree->GetComponent<club::SpinRoot>()->speeds->items.size(), 2u);
  EXPECT_EQ(copied->outlightAni.Get(), copy->GetComponent<engine::Animator>());
}

TEST_F(EffectFieldsTest, FieldsOfTheWrongKindFailTheTemplateNamingTheField) {
  struct Case {
    const char* type;
    json fields;
    const char* named;
  };
  // Each case has a single bad field, so the message has only that one to name. They cover a
  // number or text where a list belongs, a null in place of a list (a single reference may be
  // null, a list may not), a bad entry inside a list, a point with two coordinates instead of
  // three, a path type outside the known ones, a reference without its object key, and a curve key
  // that has a time but no value.
  const Case cases[] = {
      {"LogoLightSweep", {{"ShowObjArray", 3}}, "ShowObjArray"},
      {"FlashLightSweep", {{"ShowObjArray", {7}}}, "ShowObjArray"},
      {"WaypointList", {{"waypoints", nullptr}}, "waypoints"},
      {"WaypointList", {{"movingDurations", {1, "two"}}}, "movingDurations"},
      {"PathWaypointSync", {{"tranPoints", {{{"path", "A"}}}}}, "tranPoints"},
      {"PigIcon", {{"pigStates", "A"}}, "pigStates"},
      {"tween.TweenPath", {{"waypoints", {{1, 2}}}}, "waypoints"},
      {"tween.TweenPath", {{"pathType", 7}}, "pathType"},
      {"OrvaneCoinParticleSystem", {{"duration", "long"}}, "duration"},
      {"CoinAnimationCSMonoBehaviour", {{"m_GPool", 5}}, "m_GPool"},
      {"SpinRoot", {{"aniCurves", {{{{"time", 0}}}}}}, "aniCurves"},
      {"SpinRoot", {{"speeds", 4}}, "speeds"},
  };
  // EXPECT_ macros let the loop run on after a failed case, and the type and fields in the output
  // tell which one it was.
  for (const Case& c : cases) {
    const json stored = {
        {"kind", "template"},
        {"root", {{"name", "widget"}, {"components", {{{"type", c.type}, {"fields", c.fields}}}}}}};
    std::string error;
    // The whole template is refused: Decode returns null instead of a tree with the bad field left
    // at its default.
    EXPECT_EQ(Decode(stored, &error), nullptr) << c.type << " " << c.fields.dump();
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace
