/*
 * Builds a small UI tree, encodes its scroll view's object to JSON, decodes that into a second
 * tree and compares the two. The copy must hold the same values, and its references must point at
 * objects of the copy. A damaged version of the same JSON must then decode to null, with an error
 * text naming the bad field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using namespace engine::UI;

namespace {

// Answers null for whatever asset is asked for, so the tree under test has to decode without
// outside assets.
class NoAssets : public engine::AssetResolver {
 public:
  std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override {
    return nullptr;
  }
};

}  // namespace

// Stored templates carry the fields and the references into their own tree.
TEST(UiTemplateFieldsTest, ControlsAndGroupsSurviveTheStoredForm) {
  engine::Player player;
  Canvas* canvas = ui_test::MakeCanvas();
  auto* scroll = ui_test::MakeUi<ScrollRect>("Scroll", canvas->GetGameObject(), {0, 0, 100, 100});
  auto* content = ui_test::MakeUi<VerticalLayoutGroup>("Content", scroll->GetGameObject(), {0, 0, 100, 300});
  content->SetSpacing(7);
  content->SetPadding({1, 2, 3, 4});
  scroll->SetContent(content->GetGameObject()->GetComponent<engine::RectTransform>());
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  auto* slider = ui_test::MakeUi<Slider>("Slider", scroll->GetGameObject(), {0, 0, 100, 10});
  slider->SetMaxValue(20);
  slider->SetMinValue(10);
  slider->SetWholeNumbers(true);
  // 15 is whole and lies inside 10..20, so neither the range nor the whole-number setting has
  // reason to change it.
  slider->SetValue(15);

  const nlohmann::json stored = engine::TemplateCodec::Encode(*scroll->GetGameObject());
  NoAssets assets;
  std::string error;
  std::shared_ptr<engine::GameObject> copy = engine::TemplateCodec::Decode(stored, assets, &error);
  ASSERT_NE(copy, nullptr) << error;
  auto* scrollCopy = copy->GetComponent<ScrollRect>();
  ASSERT_NE(scrollCopy, nullptr);
  EXPECT_EQ(scrollCopy->GetMovementType(), ScrollRect::MovementType::Clamped);
  ASSERT_NE(scrollCopy->GetContent(), nullptr);
  EXPECT_EQ(scrollCopy->GetContent()->GetName(), "Content");
  // The name check alone would also pass if the copy still pointed into the source tree; comparing
  // the pointers rules that out.
  EXPECT_NE(scrollCopy->GetContent(), scroll->GetContent());
  auto* group = scrollCopy->GetContent()->GetGameObject()->GetComponent<VerticalLayoutGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetSpacing(), 7);
  EXPECT_EQ(group->GetPadding(), (RectOffset{1, 2, 3, 4}));
  auto* sliderCopy = copy->GetTransform()->Find("Slider")->GetGameObject()->GetComponent<Slider>();
  ASSERT_NE(sliderCopy, nullptr);
  EXPECT_EQ(sliderCopy->GetMinValue(), 10);
  EXPECT_EQ(sliderCopy->GetMaxValue(), 20);
  EXPECT_TRUE(sliderCopy->GetWholeNumbers());
  EXPECT_EQ(sliderCopy->GetValue(), 15);

  // A wrong type is an error, not a guess.
  nlohmann::json broken = stored;
  // Only the ScrollRect on the root object is altered, so the failure can be traced to this one
  // field.
  for (auto& component : broken["root"]["components"]) {
    if (component["type"] == "engine.UI.ScrollRect") component["fields"]["movementType"] = 9;
  }
  EXPECT_EQ(engine::TemplateCodec::Decode(broken, assets, &error), nullptr);
  EXPECT_NE(error.find("movementType"), std::string::npos) << error;
}
