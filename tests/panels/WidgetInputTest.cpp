// Input control operations of the panel manager: toggles, sliders, input fields, dropdowns and
// buttons on widget addresses, with their change callbacks.
#include <stdexcept>

#include "panels/ControlLuaBehaviour.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "tests/panels/PanelFixture.h"

namespace club::test {
namespace {

using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;
using ClubFramework::WidgetAddress;

template <class T>
T* AddWidget(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->AddComponent<engine::RectTransform>();
  return object->AddComponent<T>();
}

// The settings panel: two toggles named "sound" and two sliders named "volume" (in different
// groups), an input field, a bare button without a label, and an item "row" (a control behaviour)
// holding a dropdown and a button; "plain" carries a plain LuaBehaviour holding a dropdown.
class WidgetInputTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    AddPanel(PanelRecord("p_setPanel", 1, 1));
    engine::GameObject* root = templates["p_setPanel"].get();
    for (const char* group : {"a", "b"}) {
      engine::GameObject* holder = engine::GameObject::Create(group, root);
      holder->AddComponent<engine::RectTransform>();
      AddWidget<engine::UI::Toggle>(holder, "sound");
      AddWidget<engine::UI::Slider>(holder, "volume");
    }
    AddWidget<engine::UI::InputField>(root, "name");
    AddWidget<engine::UI::Button>(root, "bare");
    engine::GameObject* row = engine::GameObject::Create("row", root);
    row->AddComponent<engine::RectTransform>();
    auto* dropdown = AddWidget<engine::UI::Dropdown>(row, "pick");
    dropdown->SetCaptionText(AddWidget<engine::UI::Text>(dropdown->GetGameObject(), "Label"));
    AddWidget<engine::UI::Button>(row, "go");
    panel = Open("p_set");
    for (const char* path : {"a/sound", "b/sound"}) toggles.push_back(PanelManager::GetPanelComponent(panel, "Toggle", path));
    for (const char* path : {"a/volume", "b/volume"}) sliders.push_back(PanelManager::GetPanelComponent(panel, "Slider", path));
    input = PanelManager::GetPanelComponent(panel, "InputField", "name");
    bare = PanelManager::GetPanelComponent(panel, "Button", "bare");
    rowId = PanelManager::GetPanelComponent(panel, "ControlLuaBehaviour", "row");
    rowDropdown = PanelManager::GetPanelComponent({panel, rowId}, "Dropdown", "pick");
    rowButton = PanelManager::GetPanelComponent({panel, rowId}, "Button", "go");
  }
  template <class T>
  T* At(const WidgetAddress& at) const {
    return at.Get<T>();
  }

  int panel = -1;
  std::vector<int> toggles;
  std::vector<int> sliders;
  int input = -1;
  int bare = -1;
  int rowId = -1;
  int rowDropdown = -1;
  int rowButton = -1;
};

TEST_F(WidgetInputTest, ChangeCallbacksKeysAndRemovals) {
  std::vector<float> heard;
  PanelManager::AddSliderChange({panel, sliders[0]}, System::Action_float([&heard](float v) { heard.push_back(v); }));
  PanelManager::SetSliderValue({panel, sliders[0]}, 0.5f);
  PanelManager::SetSliderValue({panel, sliders[0]}, 0.5f);  // no change: no call
  EXPECT_EQ(heard, (std::vector<float>{0.5f}));
  EXPECT_EQ(PanelManager::GetSliderValue({panel, sliders[0]}), 0.5f);
  // Slider keys are object names: the second "volume" is refused and gets no listener.
  EXPECT_THROW(PanelManager::AddSliderChange({panel, sliders[1]}, System::Action_float([&heard](float v) {
                 heard.push_back(-v);
               })),
               std::invalid_argument);
  PanelManager::SetSliderValue({panel, sliders[1]}, 0.25f);
  EXPECT_EQ(heard.size(), 1u);
  // Toggle keys carry the component index: both "sound" toggles take a callback.
  std::vector<std::string> toggled;
  for (int index : toggles) {
    PanelManager::AddToggleChange({panel, index}, System::Action_bool([&toggled, index](bool on) {
                                    toggled.push_back(std::to_string(index) + (on ? "on" : "off"));
                                  }));
  }
  PanelManager::SetToggleisOn({panel, toggles[0]}, true);
  PanelManager::SetToggleisOn({panel, toggles[1]}, true);
  EXPECT_EQ(toggled.size(), 2u);
  EXPECT_TRUE(PanelManager::GetToggleValue({panel, toggles[0]}));

  // With a registration, Remove takes every run-time listener of that control.
  auto* first = At<engine::UI::Toggle>({panel, toggles[0]});
  int other_listener = 0;
  first->GetOnValueChanged().AddListener([&other_listener](bool) { ++other_listener; });
  PanelManager::RemoveToggleChange({panel, toggles[0]});
  PanelManager::SetToggleisOn({panel, toggles[0]}, false);
  EXPECT_EQ(toggled.size(), 2u);
  EXPECT_EQ(other_listener, 0);
  // Without one (removed already), Remove leaves the listeners alone.
  first->GetOnValueChanged().AddListener([&other_listener](bool) { ++other_listener; });
  PanelManager::RemoveToggleChange({panel, toggles[0]});
  PanelManager::SetToggleisOn({panel, toggles[0]}, true);
  EXPECT_EQ(other_listener, 1);
  // Slider keys are shared by name: removing through the second "volume" forgets the key and
  // clears the second slider's listeners only, so the first still calls back and may register again.
  PanelManager::RemoveSliderChange({panel, sliders[1]});
  PanelManager::SetSliderValue({panel, sliders[0]}, 0.9f);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_NO_THROW(PanelManager::AddSliderChange({panel, sliders[1]}, System::Action_float([](float) {})));
  // Missing controls: setters do nothing, getters give their defaults.
  PanelManager::SetToggleisOn({panel, sliders[0]}, true);
  EXPECT_FALSE(PanelManager::GetToggleValue({panel, 99}));
  EXPECT_EQ(PanelManager::GetSliderMaxValue({7, 0}), 0.0f);
}

TEST_F(WidgetInputTest, SliderRangesAndTheirTween) {
  PanelManager::SetSliderMinValue({panel, sliders[0]}, 10);
  PanelManager::SetSliderMaxValue({panel, sliders[0]}, 20);
  EXPECT_EQ(PanelManager::GetSliderMinValue({panel, sliders[0]}), 10.0f);
  EXPECT_EQ(PanelManager::GetSliderMaxValue({panel, sliders[0]}), 20.0f);
  EXPECT_EQ(PanelManager::GetSliderValue({panel, sliders[0]}), 10.0f);
  std::vector<float> heard;
  PanelManager::AddSliderChange({panel, sliders[0]}, System::Action_float([&heard](float v) { heard.push_back(v); }));
  PanelManager::ChangeSliderValue({panel, sliders[0]}, 20, 0.5f);
  player.Tick(3, 0.125f);
  const float midway = PanelManager::GetSliderValue({panel, sliders[0]});
  EXPECT_GT(midway, 10.0f);
  EXPECT_LT(midway, 20.0f);
  EXPECT_NE(midway, std::floor(midway)) << "not snapped to whole numbers";
  player.Tick(4, 0.125f);
  EXPECT_EQ(PanelManager::GetSliderValue({panel, sliders[0]}), 20.0f);
  EXPECT_GE(heard.size(), 3u) << "every step goes through the setter";
}

TEST_F(WidgetInputTest, InputFieldsLimitsTypesAndSelectingAll) {
  auto* field = At<engine::UI::InputField>({panel, input});
  PanelManager::SetInputLimit({panel, input}, 4);
  PanelManager::SetInputLimit({panel, input}, -1);
  PanelManager::SetInputType({panel, input}, 2);
  PanelManager::SetInputType({panel, input}, 3);
  EXPECT_EQ(field->GetCharacterLimit(), 4);
  EXPECT_EQ(field->GetInputType(), engine::UI::InputField::InputType::Password);
  PanelManager::SetInputLimit({panel, input}, 0);
  PanelManager::SetInputFieldValue({panel, input}, "hello");
  EXPECT_EQ(PanelManager::GetInputFieldValue({panel, input}), "hello");

  PanelManager::SelectInputAll({panel, input});  // no keyboard: nothing
  field->ActivateInputField();
  ASSERT_NE(field->GetKeyboard(), nullptr);
  field->GetKeyboard()->SetSelection({2, 0});
  PanelManager::SelectInputAll({panel, input});
  EXPECT_EQ(field->GetKeyboard()->GetSelection(), (engine::UI::TouchScreenKeyboard::Selection{0, 5}))
      << "the whole text";
  field->SetText("");
  field->GetKeyboard()->SetSelection({0, 0});
  PanelManager::SelectInputAll({panel, input});
  EXPECT_EQ(field->GetKeyboard()->GetSelection(), (engine::UI::TouchScreenKeyboard::Selection{0, 0}));
  EXPECT_EQ(PanelManager::GetInputFieldValue({panel, bare}), "");
}

TEST_F(WidgetInputTest, DropdownsTakeControlBehavioursAndKeepTheirIndexRules) {
  const WidgetAddress pick{panel, rowId, rowDropdown};
  auto* dropdown = At<engine::UI::Dropdown>(pick);
  auto texts = [](std::vector<std::string> items) { return std::make_shared<bridge::StringArray>(std::move(items)); };
  std::vector<int> picked;
  PanelManager::AddDropdownChange(pick, System::Action_int([&picked](int index) { picked.push_back(index); }));
  PanelManager::InitDropdownValue(pick, texts({"low", "mid", "high"}), 3);  // out of range: kept
  EXPECT_EQ(dropdown->GetOptions().size(), 3u);
  EXPECT_EQ(dropdown->GetValue(), 0);
  PanelManager::InitDropdownValue(pick, texts({"low", "mid", "high"}), 1);
  EXPECT_EQ(PanelManager::GetCurDropdowmValue(pick), "mid");
  EXPECT_EQ(picked, (std::vector<int>{1}));
  // Emptying the options puts the dropdown back at index 0 (the engine's rule), so index 0 is
  // unchanged: nobody is told; the caption shows the new first text.
  PanelManager::InitDropdownValue(pick, texts({"one", "two"}), 0);
  EXPECT_EQ(PanelManager::GetCurDropdowmValue(pick), "one");
  EXPECT_EQ(picked.size(), 1u);
  EXPECT_THROW(PanelManager::InitDropdownValue(pick, nullptr, 0), std::invalid_argument);
  EXPECT_EQ(dropdown->GetOptions().size(), 2u) << "a null list changes nothing";
  PanelManager::RemoveDropdownChange(pick);
  dropdown->SetValue(1);
  EXPECT_EQ(picked.size(), 1u);

  // A plain LuaBehaviour at the child index: the dropdown members do nothing.
  engine::GameObject* plainObject = engine::GameObject::Create("plain", Object("p_setPanel"));
  plainObject->AddComponent<engine::RectTransform>();
  auto* plainDropdown = AddWidget<engine::UI::Dropdown>(plainObject, "pick");
  auto* plain = plainObject->AddComponent<LuaBehaviour>();
  const int plainId = Panel("p_setPanel")->AddBehaviour(plain);
  const int plainPick = plain->AddBehaviour(plainDropdown);
  PanelManager::InitDropdownValue({panel, plainId, plainPick}, texts({"x"}), 0);
  PanelManager::InitDropdownValue({panel, plainId, plainPick}, nullptr, 0);
  EXPECT_TRUE(plainDropdown->GetOptions().empty());
  EXPECT_EQ(PanelManager::GetCurDropdowmValue({panel, plainId, plainPick}), "");
  EXPECT_TRUE(console.Contains("LuaBehaviour.GetBehaviour<ControlLuaBehaviour> faild behaviour type is LuaBehaviour"));
}

TEST_F(WidgetInputTest, ButtonsLabelsAndTheOneChildForm) {
  EXPECT_EQ(PanelManager::GetButtonValue({panel, bare}), "") << "no child Text";
  PanelManager::SetButtonValue({panel, bare}, "x");
  PanelManager::SetButtonEnable({panel, rowId, rowButton}, false);
  EXPECT_FALSE(At<engine::UI::Button>({panel, rowId, rowButton})->GetInteractable());
  // The one-child form needs a control behaviour; the two-child form takes any behaviour.
  engine::GameObject* plainObject = engine::GameObject::Create("plain", Object("p_setPanel"));
  plainObject->AddComponent<engine::RectTransform>();
  auto* button = AddWidget<engine::UI::Button>(plainObject, "b");
  auto* plain = plainObject->AddComponent<LuaBehaviour>();
  const int plainId = Panel("p_setPanel")->AddBehaviour(plain);
  const int plainButton = plain->AddBehaviour(button);
  PanelManager::SetButtonEnable({panel, plainId, plainButton}, false);
  EXPECT_TRUE(button->GetInteractable());
  auto* inner = AddWidget<ClubFramework::ControlLuaBehaviour>(plainObject, "inner");
  const int innerId = plain->AddBehaviour(inner);
  const int innerButton = inner->AddBehaviour(button);
  PanelManager::SetButtonEnable({panel, plainId, innerId, innerButton}, false);
  EXPECT_FALSE(button->GetInteractable());
  PanelManager::SetToggleEnable({panel, toggles[0]}, false);
  EXPECT_FALSE(At<engine::UI::Toggle>({panel, toggles[0]})->GetInteractable());
}

}  // namespace
}  // namespace club::test
