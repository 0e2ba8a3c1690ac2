// The UI components in stored templates (their own field names and defaults) and in copies made
// by Instantiate (settings along, references into the copied tree turned to the copies, run-time
// handlers left behind).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Instantiate.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/input/ButtonScale.h"
#include "ui/input/ButtonTween.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/widgets/LayerOrder.h"
#include "ui/text/NumberText.h"
#include "ui/input/OrvanePressAndDragScript.h"
#include "ui/skeleton/SpineFontComponent.h"
#include "ui/text/TextBubbleAutoSize.h"
#include "ui/input/VoiceButtonEX.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// Adds template decoding to the shared UI fixture. The resolver turns asset references into null,
// so these tests cover fields, defaults and references inside the tree, not assets.
class UIComponentTypesTest : public ui_components_test::UiComponentsTest {
 protected:
  // Uses EXPECT because ASSERT cannot return from a function with a result. On failure the
  // decoder's message is reported and null still comes back, so a caller must ASSERT on the tree
  // before reading it.
  std::shared_ptr<GameObject> Decode(const json& stored) {
    std::string error;
    std::shared_ptr<GameObject> tree = engine::TemplateCodec::Decode(stored, assets, &error);
    EXPECT_NE(tree, nullptr) << error;
    return tree;
  }
  ui_components_test::NoAssets assets;
};

// Looks the types up by the full names that stored templates use. ASSERT guards the first lookup,
// since the next line dereferences its result, and the base chain is followed from ButtonScale
// through ButtonBase to the engine's Button.
TEST_F(UIComponentTypesTest, TypesAreRegisteredUnderTheirScriptNames) {
  const engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  ASSERT_NE(types.FindByFullName("GameUI.ButtonScale"), nullptr);
  EXPECT_EQ(types.FindByFullName("GameUI.ButtonScale")->GetBase()->GetFullName(), "GameUI.ButtonBase");
  EXPECT_EQ(types.FindByFullName("GameUI.ButtonBase")->GetBase()->GetFullName(), "engine.UI.Button");
  for (const char* name : {"EventTriggerListener", "OrvanePressAndDragScript", "OrvaneAniFinishHandler",
                           "GameUI.ButtonColor", "GameUI.ButtonTween", "VoiceButtonEX", "TextBubbleAutoSize",
                           "UIFollowTarget", "NumberText", "LayerOrder", "OrvaneDynamicLayer",
                           "VellicorRenderLayChange", "OrvanePtcMoveScript", "OrvaneCoinParticleSystem",
                           "CoinAnimationCSMonoBehaviour", "CoinFlyTestDriver", "OrvaneFlashLogoEffectScript",
                           "FlashLightSweep", "OrvaneLogoEffectMonoBehaviour", "LogoLightSweep", "TiltParallax",
                           "WaypointList", "WaypointMover", "PathWaypointSync", "PigIcon"}) {
    // Streams the name because the loop shares one check, so a failure has to say which type is
    // not registered.
    EXPECT_NE(types.FindByFullName(name), nullptr) << name;
  }
}

// Stores a few fields per component and expects the stored values where given and the component's
// defaults elsewhere, then writes the tree out, reads it again and finally breaks one field at a
// time.
TEST_F(UIComponentTypesTest, StoredFieldsUseTheComponentsNamesAndDefaults) {
  // Two keys, 0 at time 0 and 2 at time 1, so the value half way is 1.0, which is checked after
  // decoding.
  const json curve = json::array({{{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 2}}});
  // The order matters: the broken templates further down address TextBubbleAutoSize as index 2 and
  // ButtonScale as index 5. Inserting a component before them means changing those indices too.
  const json components = json::array(
      {{{"type", "engine.RectTransform"}},
       {{"type", "engine.UI.Text"}},
       {{"type", "TextBubbleAutoSize"}, {"fields", {{"m_offset_x", 80}, {"m_isFlip", true}}}},
       {{"type", "NumberText"},
        {"fields", {{"m_TextNum", {{"object", "Words"}, {"component", "engine.UI.Text"}}}}}},
       {{"type", "LayerOrder"}, {"fields", {{"order", 3}}}},
       {{"type", "GameUI.ButtonScale"},
        {"fields", {{"duration", 0.3}, {"pressScale", {0.5, 0.6, 0.7}}, {"m_AnimationCurveUp", curve}}}}});
  json wordsStored = json::object();
  wordsStored["name"] = "Words";
  wordsStored["components"] = components;
  json root = json::object();
  root["name"] = "Bubble";
  root["components"] = json::array({{{"type", "engine.RectTransform"}}});
  root["children"] = json::array({wordsStored});
  json stored = json::object();
  stored["root"] = root;
  std::shared_ptr<GameObject> tree = Decode(stored);
  ASSERT_NE(tree, nullptr);
  // The components sit on a child rather than the root, so the NumberText reference to "Words" has
  // to be resolved by object name within the tree.
  GameObject* words = tree->GetTransform()->Find("Words")->GetGameObject();
  auto* sizer = words->GetComponent<club::TextBubbleAutoSize>();
  ASSERT_NE(sizer, nullptr);
  EXPECT_EQ(sizer->m_offset_x, 80);
  EXPECT_TRUE(sizer->m_isFlip);
  // From here the sizer's fields were not stored, so these are its defaults. A changed default in
  // the component would alter templates that leave the field out, and shows up here.
  EXPECT_EQ(sizer->m_offset_y, 160);
  EXPECT_EQ(sizer->m_min_size, 500);
  EXPECT_EQ(sizer->m_text_offset, 25);
  EXPECT_TRUE(sizer->m_iscenter);
  EXPECT_TRUE(sizer->m_multline);
  EXPECT_FALSE(sizer->m_Lower_corner_alignment);
  // The reference was stored as an object name and a component type; it must end at the very Text
  // decoded on the same object, not at an equal one.
  EXPECT_EQ(words->GetComponent<club::NumberText>()->m_TextNum.Get(), words->GetComponent<engine::UI::Text>());
  auto* layer = words->GetComponent<club::LayerOrder>();
  EXPECT_EQ(layer->order, 3);
  // Only order was stored for this component, so the layer name and isUI show their defaults.
  EXPECT_EQ(layer->layerName, "Default");
  EXPECT_TRUE(layer->isUI);
  auto* button = words->GetComponent<GameUI::ButtonScale>();
  ASSERT_NE(button, nullptr);
  EXPECT_FLOAT_EQ(button->duration, 0.3f);
  EXPECT_EQ(button->pressScale, engine::Vector3(0.5f, 0.6f, 0.7f));
  EXPECT_FLOAT_EQ(button->m_AnimationCurveUp.Evaluate(0.5f), 1.0f);

  // The written form reads back the same; a wrong kind of value fails the template by name.
  const json written = engine::TemplateCodec::Encode(*tree);
  // Decodes what Encode produced, without the original JSON, so a field that Encode drops or
  // misnames comes back as its default and the curve comparison fails.
  std::shared_ptr<GameObject> again = Decode(written);
  ASSERT_NE(again, nullptr);
  auto* buttonAgain = again->GetTransform()->Find("Words")->GetGameObject()->GetComponent<GameUI::ButtonScale>();
  EXPECT_EQ(buttonAgain->m_AnimationCurveUp, button->m_AnimationCurveUp);
  json broken = stored;
  // The field is a boolean, and the number 1 is not converted to true: the whole template is
  // refused and the error names the field.
  broken["root"]["children"][0]["components"][2]["fields"]["m_iscenter"] = 1;
  std::string error;
  EXPECT_EQ(engine::TemplateCodec::Decode(broken, assets, &error), nullptr);
  EXPECT_NE(error.find("m_iscenter"), std::string::npos) << error;
  // Starts again from the good template, so the curve is the one fault left and the second error
  // cannot come from m_iscenter.
  broken = stored;
  // A curve key with a value but no time is refused as well.
  broken["root"]["children"][0]["components"][5]["fields"]["m_AnimationCurveUp"] = json::array({{{"value", 1}}});
  EXPECT_EQ(engine::TemplateCodec::Decode(broken, assets, &error), nullptr);
  EXPECT_NE(error.find("m_AnimationCurveUp"), std::string::npos) << error;
}

// Builds a row whose components refer to its own children and carry handlers set at run time,
// copies it, and checks the copy against the source.
TEST_F(UIComponentTypesTest, CopiesCarrySettingsAndInnerReferencesButNoRunTimeHandlers) {
  auto* image = ui_test::MakeUi<engine::UI::Image>("Row", canvas->GetGameObject(), {0, 0, 300, 60});
  GameObject* row = image->GetGameObject();
  auto* slider = ui_test::MakeUi<engine::UI::Slider>("Slider", row, {0, 0, 200, 20});
  auto* relay = row->AddComponent<club::OrvanePressAndDragScript>();
  // The slider is a child of the row, so the reference points inside the copied tree and has to be
  // turned to the copy's slider.
  relay->slider = slider;
  relay->mOnDragHandler = club::OrvanePressAndDragScript::OnDragEventHandler([](engine::UI::PointerEventData*) {});
  auto* label = ui_test::MakeUi<engine::UI::Text>("Text", row, {0, 0, 100, 20});
  auto* number = row->AddComponent<club::NumberText>();
  number->m_TextNum = label;
  auto* hub = club::EventTriggerListener::Get(row);
  // Handlers like this one and the drag and press handlers belong to the running source object;
  // the copy must start without them.
  hub->onClick.Add(club::EventTriggerListener::ObjectEventHandler([](GameObject*) {}));
  auto* voice = ui_test::MakeUi<club::VoiceButtonEX>("Voice", row, {0, 0, 50, 50});
  voice->m_VoiceName = "hi";
  auto* tweenButton = row->AddComponent<GameUI::ButtonBase>();
  tweenButton->duration = 0.25f;
  tweenButton->onPress.Add(System::Action_bool([](bool) {}));
  row->AddComponent<GameUI::ButtonTween>()->m_IsColor = false;

  GameObject* copy = engine::Instantiate(row, canvas->GetTransform());
  ASSERT_NE(copy, nullptr);
  auto* relayCopy = copy->GetComponent<club::OrvanePressAndDragScript>();
  ASSERT_NE(relayCopy, nullptr);
  // Compared with the slider found under the copy, since a reference still pointing at the
  // source's slider would also be non-null.
  EXPECT_EQ(relayCopy->slider.Get(), copy->GetTransform()->Find("Slider")->GetGameObject()->GetComponent<engine::UI::Slider>());
  EXPECT_FALSE(relayCopy->mOnDragHandler);
  auto* numberCopy = copy->GetComponent<club::NumberText>();
  // Shows the turned reference by its effect: 42 appears in the copy's text while the source's
  // label stays empty.
  numberCopy->SetNumber(42);
  EXPECT_EQ(copy->GetTransform()->Find("Text")->GetGameObject()->GetComponent<engine::UI::Text>()->GetText(), "42");
  EXPECT_EQ(label->GetText(), "");
  EXPECT_TRUE(copy->GetComponent<club::EventTriggerListener>()->onClick.IsEmpty());
  EXPECT_EQ(copy->GetTransform()->Find("Voice")->GetGameObject()->GetComponent<club::VoiceButtonEX>()->m_VoiceName, "hi");
  auto* buttonCopy = copy->GetComponent<GameUI::ButtonBase>();
  EXPECT_FLOAT_EQ(buttonCopy->duration, 0.25f);
  // Checked before the tick, because the copy's tween adds a handler of its own during it.
  EXPECT_TRUE(buttonCopy->onPress.IsEmpty());
  auto* tweenCopy = copy->GetComponent<GameUI::ButtonTween>();
  EXPECT_FALSE(tweenCopy->m_IsColor);
  player.Tick(1);  // the copy's tween finds the copy's button, not the original
  EXPECT_EQ(tweenCopy->m_ButtonBase.Get(), buttonCopy);
  // The source's handler was left behind and the list was empty before the tick, so the single
  // entry was added during that tick. A second entry would mean a handler came along or was added
  // twice.
  EXPECT_EQ(buttonCopy->onPress.Count(), 1);
}

// A text a script set to nil stays no text in the written form; the character map reads back, and a
// copy gets a map of its own.
TEST_F(UIComponentTypesTest, NullTextsAndCharacterMapsReadBack) {
  auto* font = ui_test::MakeUi<club::SpineFontComponent>("Font", canvas->GetGameObject(), {0, 0, 100, 20});
  font->regionMap->items = {{u'7', "seven"}};
  auto* layer = font->GetGameObject()->AddComponent<club::LayerOrder>();
  // LayerOrder's default name is "Default", so a null left out of the written form would come back
  // as that text. The missing value has to be written as such.
  layer->layerName.reset();
  std::shared_ptr<GameObject> again = Decode(engine::TemplateCodec::Encode(*font->GetGameObject()));
  ASSERT_NE(again, nullptr);
  auto* fontAgain = again->GetComponent<club::SpineFontComponent>();
  // The text was never set here, so it has to come back as no value rather than as an empty
  // string.
  EXPECT_FALSE(fontAgain->str.has_value());
  ASSERT_EQ(fontAgain->regionMap->items.size(), 1u);
  EXPECT_EQ(fontAgain->regionMap->items[0].region, "seven");
  EXPECT_FALSE(again->GetComponent<club::LayerOrder>()->layerName.has_value());

  GameObject* copy = engine::Instantiate(font->GetGameObject());
  auto* fontCopy = copy->GetComponent<club::SpineFontComponent>();
  // Compares the map pointers, not their contents: with a shared map, a change made through the
  // copy would alter the source too. The size check then shows that the entry was copied along.
  EXPECT_NE(fontCopy->regionMap, font->regionMap);
  EXPECT_EQ(fontCopy->regionMap->items.size(), 1u);
}

}  // namespace
