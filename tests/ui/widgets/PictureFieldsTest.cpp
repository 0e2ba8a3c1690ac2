// The picture, skeleton and particle widgets in stored templates, and their copies.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Instantiate.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/widgets/AvatarRtManager.h"
#include "ui/widgets/FxSetting.h"
#include "assets/objects/ObjectSwitcher.h"
#include "ui/widgets/UIIcon.h"
#include "ui/motion/WaypointParticles.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// The test builds a stored template as JSON with Template and turns it into live objects with
// Decode, so each field value it checks has passed through the codec and was not set by hand.
class PictureFieldsTest : public ui_components_test::UiComponentsTest {
 protected:
  // A failed decode gives a null tree and puts the reason in `error`. The text is assigned on
  // success too, so it replaces whatever the caller's string held before.
  std::shared_ptr<GameObject> Decode(const json& stored, std::string* error = nullptr) {
    std::string message;
    std::shared_ptr<GameObject> tree = engine::TemplateCodec::Decode(stored, assets, &message);
    if (error != nullptr) *error = message;
    return tree;
  }
  // `children` defaults to an empty JSON array, not to null, so the stored root has a list under
  // that key even when it has no children.
  static json Template(json components, json children = json::array()) {
    return {{"kind", "template"},
            {"root", {{"name", "widget"}, {"components", std::move(components)}, {"children", std::move(children)}}}};
  }
  ui_components_test::NoAssets assets;
};

TEST_F(PictureFieldsTest, FieldsAreReadUnderTheirNamesAndCopiesPointIntoTheirOwnTree) {
  const engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // The lookup uses the bare names, although the C++ classes used below live in namespace club.
  for (const char* name : {"UIIcon", "UIRawImage", "AvatarRtManager", "CameraRenderTexture", "SpineAnim",
                           "SpineAvatarShadow", "UIParticle", "ParticleSystemPlayer", "OrvaneUICoinPlayParticle",
                           "ObjectSwitcher", "ParticleStopCallback", "WaypointParticles", "FxSetting",
                           "ParticleMaterialInstance", "ParticleMaskClip", "ShadowParameter"}) {
    EXPECT_NE(types.FindByFullName(name), nullptr) << name;
  }
  // These are references by object name. They resolve to the children "A" and "B" listed at the
  // end of the template.
  const json a = {{"object", "A"}};
  const json b = {{"object", "B"}};
  // nlohmann makes a brace list an object only when every element is a pair that starts with a
  // string. So {256, 128} stays an array, and {a, nullptr} is a list of two entries.
  const json stored = Template(
      {{{"type", "UIIcon"}, {"fields", {{"mGroup", "webtexture"}, {"m_isurl", true}, {"textureMode", false}}}},
       {{"type", "AvatarRtManager"}, {"fields", {{"textureSize", {256, 128}}}}},
       {{"type", "ObjectSwitcher"}, {"fields", {{"m_StopList", {a, nullptr}}, {"m_OpenList", {b}}}}},
       {{"type", "FxSetting"}, {"fields", {{"mFxConfList", {{{"gameobject", a}, {"fxlevel", 6}}}}}}},
       {{"type", "WaypointParticles"},
        {"fields", {{"IsPath", true}, {"Time", 0.5}, {"Waypoints", {{0, 0, 0}, {1, 2, 3}}}}}}},
      {{{"name", "A"}, {"components", json::array()}}, {{"name", "B"}, {"components", json::array()}}});
  std::shared_ptr<GameObject> tree = Decode(stored);
  ASSERT_NE(tree, nullptr);
  auto* icon = tree->GetComponent<club::UIIcon>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->mGroup, "webtexture");
  EXPECT_TRUE(icon->m_isurl);
  EXPECT_FALSE(icon->textureMode);
  EXPECT_EQ(tree->GetComponent<club::AvatarRtManager>()->textureSize, (engine::Vector2{256, 128}));
  auto* switcher = tree->GetComponent<club::ObjectSwitcher>();
  ASSERT_EQ(switcher->m_StopList.size(), 2u);
  EXPECT_EQ(switcher->m_StopList[0].Get(), tree->GetTransform()->Find("A")->GetGameObject());
  // A stored null keeps its place in the list as an empty reference, which is why the size above
  // is 2 and not 1.
  EXPECT_EQ(switcher->m_StopList[1].Get(), nullptr);
  EXPECT_EQ(switcher->m_OpenList[0].Get(), tree->GetTransform()->Find("B")->GetGameObject());
  auto* fx = tree->GetComponent<club::FxSetting>();
  ASSERT_EQ(fx->mFxConfList.size(), 1u);
  EXPECT_EQ(fx->mFxConfList[0].fxlevel, 6);
  EXPECT_EQ(fx->mFxConfList[0].gameobject.Get(), switcher->m_StopList[0].Get());
  auto* path = tree->GetComponent<club::WaypointParticles>();
  EXPECT_FLOAT_EQ(path->Time, 0.5f);
  EXPECT_EQ(path->Waypoints.size(), 2u);

  // A copy keeps the settings and points at its own children.
  GameObject* copy = engine::Instantiate(tree.get());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<club::ObjectSwitcher>();
  // The copy has its own "A". A reference still aimed at the source tree would differ from it and
  // fail here.
  EXPECT_EQ(copied->m_StopList[0].Get(), copy->GetTransform()->Find("A")->GetGameObject());
  // The entry compared with was just shown to lie in the copy, so this proves that references
  // nested inside list structs are redirected as well.
  EXPECT_EQ(copy->GetComponent<club::FxSetting>()->mFxConfList[0].gameobject.Get(), copied->m_StopList[0].Get());
  EXPECT_EQ(copy->GetComponent<club::UIIcon>()->mGroup, "webtexture");

  // Fields of the wrong kind fail the template, naming the field.
  for (const json& bad : {json{{"type", "FxSetting"}, {"fields", {{"mFxConfList", 3}}}},
                          json{{"type", "ObjectSwitcher"}, {"fields", {{"m_OpenList", {1}}}}},
                          json{{"type", "WaypointParticles"}, {"fields", {{"Waypoints", {{1, 2}}}}}}}) {
    // Declared inside the loop so that the message of one case cannot satisfy the check of the
    // next.
    std::string error;
    // The cases are a number where a list belongs, a number where an object reference belongs, and
    // a waypoint with two coordinates where the good template has three.
    EXPECT_EQ(Decode(Template({bad}), &error), nullptr) << bad.dump();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
