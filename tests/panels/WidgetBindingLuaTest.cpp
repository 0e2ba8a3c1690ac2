// The script members of the widget operations, called from Lua through the real binding: counts,
// invalid-arguments texts, argument kinds, nil selves, missing widgets, the selections by type, and
// the registration order.
#include <algorithm>
#include <memory>

#include "panels/PanelManager.h"
#include "panels/UIConfigManager.h"
#include "platform/bridge/Conformance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/panels/KitPanelFixture.h"

namespace club::test {
namespace {

using ClubFramework::PanelManager;

// The kit panel (panel id 0): label 0, image 1, toggle 2, slider 3, item row 4 (a control
// behaviour) whose list holds its image 0, dropdown 1 and move tween 2; the panel's own move
// tween is 5.
class WidgetBindingLuaTest : public KitPanelFixture {
 protected:
  // The template must be complete before OpenKit opens it. The indices the tests use do not come
  // from the order of building here but from the order of the registrations in the script at the
  // end.
  void SetUp() override {
    KitPanelFixture::SetUp();
    engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>();
    kit = engine::GameObject::CreateTemplate("p_kitPanel");
    kit->AddComponent<engine::RectTransform>();
    Widget<engine::UI::Text>(kit.get(), "label")->SetText("old");
    Widget<engine::UI::Image>(kit.get(), "icon");
    Widget<engine::UI::Toggle>(kit.get(), "toggle");
    Widget<engine::UI::Slider>(kit.get(), "slider");
    engine::GameObject* row = engine::GameObject::Create("row", kit.get());
    row->AddComponent<engine::RectTransform>();
    Widget<engine::UI::Image>(row, "icon");
    auto* dropdown = Widget<engine::UI::Dropdown>(row, "pick");
    dropdown->SetCaptionText(Widget<engine::UI::Text>(dropdown->GetGameObject(), "Label"));
    Move(row);
    Move(kit.get());
    // Built but not registered here. The test of positions registers it later and counts on it
    // getting entry 8.
    Widget<engine::UI::GridLayoutGroup>(kit.get(), "grid");
    OpenKit();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // panel.
    ASSERT_NE(PanelManager::GetLuaBehaviourByID(0), nullptr);
    // Each assert both registers a widget and pins its index. The row, registered as entry 4,
    // starts a list of its own at 0, so (0, 4, 1) is the row's dropdown while (0, 1) is the
    // panel's image. PM is left global because the later chunks use it without setting it again.
    Run(R"(
      PM = ClubFramework.PanelManager
      assert(PM.GetPanelComponent(0, "Text", "label") == 0)
      assert(PM.GetPanelComponent(0, "Image", "icon") == 1)
      assert(PM.GetPanelComponent(0, "Toggle", "toggle") == 2)
      assert(PM.GetPanelComponent(0, "Slider", "slider") == 3)
      assert(PM.GetPanelComponent(0, "ControlLuaBehaviour", "row") == 4)
      assert(PM.GetPanelComponent(0, 4, "Image", "icon") == 0)
      assert(PM.GetPanelComponent(0, 4, "Dropdown", "pick") == 1)
      assert(PM.GetDOTweenAnimation(0, 4, 2, "") == 2)
      assert(PM.GetDOTweenAnimation(0, 2, "") == 5)
    )");
  }
  // The RectTransform goes on before the widget, so the widget's object has rectangle data. The
  // test of positions depends on this when it casts the transforms of the label and the row's
  // icon.
  template <class T>
  static T* Widget(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object->AddComponent<T>();
  }
  // The tween targets the object it sits on. Its type is what GetDOTweenAnimation matches in
  // SetUp, and its other fields are filled in by the script members under test.
  static void Move(engine::GameObject* object) {
    auto* component = object->AddComponent<tween::TweenAnimation>();
    component->animationType = tween::TweenAnimationKind::LocalMove;
    component->target = object;
    component->isActive = false;
  }
  // Reads the widget behind a script address from C++, so a test can compare what a script call
  // changed. {0, 1} is entry 1 of panel 0, and {0, 4, 2} is entry 2 in the list of the panel's
  // child 4.
  template <class T>
  static T* At(const ClubFramework::WidgetAddress& at) {
    return at.Get<T>();
  }
};

// Every member's forms: a count outside them is refused with the member's text.
TEST_F(WidgetBindingLuaTest, CountsOutsideTheFormsAreRefused) {
  struct Member {
    const char* name;
    int first;  // the smallest count (the manager counted for instance members)
    // The largest count, taken in the same way. Only the counts next to the range are tried, so a
    // gap inside it would not be noticed here.
    int last;
    // Set for members called on the manager itself; PM.Instance is then passed first and counts as
    // one value.
    bool instance = false;
  };
  // Most ranges follow from the address, which takes two, three or four integers. SetTextValue
  // adds one text, which gives 3 to 5. SetUIPosition adds two numbers and, in its longest form, a
  // flag, which gives 4 to 7. SetImageColor starts at 3 with one packed colour and ends at 8 with
  // a four-integer address and four channels. A new overload that takes another count must widen
  // its row here.
  const Member members[] = {
      {"SetTextValue", 3, 5},        {"GetTextValue", 2, 4},        {"GetTextLength", 2, 4},
      {"SetTextColor", 14, 16},      {"SetTextAlignment", 3, 5},    {"GetTextPreferredWidth", 2, 4},
      {"SetImageValue", 3, 5},       {"SetImageValueAndResize", 3, 5},
      {"GetImageAtlas", 2, 4},       {"ClearImageRef", 2, 4},       {"SetImageColor", 3, 8},
      {"SetImageAlpha", 3, 4},       {"SetImageEnable", 3, 5},      {"SetImageFillAmount", 3, 5},
      {"SetImageRaycastTarget", 3, 5}, {"SetImageAlphaHitTestMinimumThreshold", 3, 5},
      {"SetImageGray", 3, 4},        {"SetMaterial", 3, 4},         {"SetMaterialAttributeValueByName", 4, 5},
      {"SetButtonEnable", 3, 5},     {"SetButtonValue", 3, 5},      {"GetButtonValue", 2, 4},
      {"SetToggleEnable", 3, 5},     {"SetToggleisOn", 3, 5},       {"GetToggleValue", 2, 4},
      {"AddToggleChange", 3, 5},     {"RemoveToggleChange", 2, 4},  {"SetSliderValue", 3, 5},
      {"SetSliderMinValue", 3, 5},   {"SetSliderMaxValue", 3, 5},   {"GetSliderValue", 2, 4},
      {"GetSliderMinValue", 2, 4},   {"GetSliderMaxValue", 2, 4},   {"ChangeSliderValue", 4, 6},
      {"AddSliderChange", 3, 5},     {"RemoveSliderChange", 2, 4},  {"SetInputFieldValue", 3, 5},
      {"GetInputFieldValue", 2, 4},  {"SetInputLimit", 3, 5},       {"SetInputType", 3, 5},
      {"SelectInputAll", 2, 4},      {"InitDropdownValue", 4, 6},   {"GetCurDropdowmValue", 2, 4},
      {"AddDropdownChange", 3, 5},   {"RemoveDropdownChange", 2, 4},
      {"GetDOTweenAnimation", 3, 5}, {"DOTweenAnimationPlayMove", 7, 9},
      {"SetDOTweenAnimationPlayMove", 6, 11}, {"DOTweenAnimationPlayMove_Type", 8, 10},
      {"DOTweenBezierAnimationPlayMove", 6, 8}, {"DOTweenAnimationPlayScale", 7, 9},
      {"DOTweenAnimationPlayEnd", 5, 7}, {"DOTweenAnimationPlayText", 4, 6},
      {"DOTweenAnimationPlayFade", 6, 8}, {"DOTweenAnimationPlayFade_Type", 7, 9},
      {"DOTweenAnimationPlay", 3, 5}, {"DOTweenAnimationPlayAll", 2, 4}, {"DOTweenAnimationRewind", 2, 4},
      {"DOTweenAnimationRewindAll", 2, 4}, {"DOTweenAnimationPlayForward", 2, 4},
      {"DOTweenAnimationPlayBackwards", 2, 4},
      {"SetOnComplete", 4, 6, true}, {"SetOnPlay", 5, 7, true}, {"RemoveAllOnComplete", 3, 5, true},
      {"SetObjPosition", 4, 6},      {"SetObjRelativePosition", 4, 6}, {"SetObjOffset_X", 3, 5},
      {"GetObjPositionX", 2, 4},     {"GetObjPositionY", 2, 4},     {"SetObjSize", 4, 6},
      {"SetObjRotation", 5, 7},      {"SetObjRotationAbsolute", 5, 7}, {"ResetObj", 3, 5},
      {"SetObjName", 3, 5},          {"SetObjFirstSibling", 2, 4},  {"SetObjLastSibling", 2, 4},
      {"SetSiblingIndex", 3, 5},     {"SetLocalScale", 5, 7},       {"SetLocalPosition", 5, 7},
      {"GetLocalPosition", 5, 7},    {"SetLocalRotation", 5, 7},    {"SetSizeDelta", 4, 6},
      {"GetSizeDelta", 4, 6},        {"SetAnchoredPosition", 4, 6}, {"GetAnchoredPosition", 4, 6},
      {"SetOffsetMin", 4, 6},        {"GetOffsetMin", 4, 6},        {"SetOffsetMax", 4, 6},
      {"GetOffsetMax", 4, 6},        {"SetNativeSize", 2, 4},       {"SetUIPosition", 4, 7},
      {"GetUIPosition", 4, 6},       {"GetUI3DPosition", 5, 7},     {"SetUIScale", 5, 7},
      {"SetUIScaleWithGameView", 5, 7}, {"SetUISize", 4, 6},        {"GetUISize", 4, 6},
      {"SetUIRotation", 5, 7},       {"SetUIAnchorType", 3, 5},     {"SetUIPos_Size", 6, 8},
      {"SetSibling_Index", 3, 5},    {"SetParent", 6, 8},           {"SetScrollRectVertical", 3, 5},
      {"SetScrollRectHorizontal", 3, 5}, {"AddScrollRectChange", 3, 5}, {"RemoveScrollValueChanged", 2, 4},
      {"StopMovement", 2, 4},        {"SetGridLayoutGroupSpacing", 4, 6}, {"GetGridLayoutGroupSpacing", 4, 6},
      {"SetObjPositionByTemplate", 5, 7},
      {"SetExButtonEnable", 3, 5},   {"SetExButtonValue", 3, 5},    {"GetExButtonValue", 2, 4},
      {"ExButtonAddClick", 3, 5},    {"ExButtonRemoveClick", 2, 4}, {"OnValueChanged", 3, 5},
      {"RemoveValueChanged", 2, 4},  {"SetParticle", 3, 5},         {"SetParticleScale", 5, 7},
      {"SetParticlePos", 5, 7},      {"PlayParticle", 2, 4},        {"SetMaterialAttribute", 4, 6},
      {"RemoveParticleAllChildren", 2, 4}, {"DeleteSpine", 2, 4},   {"SetSpine", 4, 6},
      {"SetSpineSkin", 3, 5},        {"SpinePlay", 4, 7},           {"SpineStop", 2, 4},
      {"PlaySpineFadeIn", 4, 6},     {"SetSpineGray", 3, 5},        {"SetAnimationMix", 4, 7},
      {"GetAnimEndTime", 2, 4},      {"OnValueChangeVec3", 4, 5},   {"PlayBaseResAnim", 4, 6},
      {"StopBaseResAnim", 3, 5},     {"PlayResAnim", 4, 6},
      {"SetEventClickDown", 4, 6, true}, {"SetEventClickUp", 4, 6, true}, {"SetEventClickEnter", 4, 6, true},
      {"SetEventClickExit", 4, 6, true}, {"SetEventClick", 4, 6, true}, {"SetEventBeginDrag", 4, 6, true},
      {"SetEventDrag", 4, 6, true},  {"SetEventEndDrag", 4, 6, true}, {"SetEventSelect", 4, 6, true},
      {"DelEventClickDown", 3, 5, true}, {"DelEventClickUp", 3, 5, true}, {"DelEventClickEnter", 3, 5, true},
      {"DelEventClickExit", 3, 5, true}, {"DelEventClick", 3, 5, true}, {"DelEventBeginDrag", 3, 5, true},
      {"DelEventDrag", 3, 5, true},  {"DelEventEndDrag", 3, 5, true}, {"DelEventSelect", 3, 5, true},
  };
  for (const Member& m : members) {
    // SetTextValue, with 3 to 5, is tried with 2 and 6 values. The widest row is SetTextColor with
    // 16, so the list in the chunk has to hold at least 17 values.
    for (int count : {m.first - 1, m.last + 1}) {
      // Cut the list to the count: the chunk passes exactly `count` values.
      const std::string chunk = "local args = {" + std::string(m.instance ? "PM.Instance" : "") +
                                (m.instance ? ", " : "") + "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}\n" +
                                "PM." + m.name + "(unpack(args, 1, " + std::to_string(count) + "))";
      // The whole message is compared, so the error has to carry the member's own name and no
      // position in front of it.
      EXPECT_EQ(ErrorOf(chunk), std::string("invalid arguments to method: ClubFramework.PanelManager.") + m.name)
          << m.name << " with " << count;
    }
  }
}

TEST_F(WidgetBindingLuaTest, ArgumentKindsNilSelvesAndEscapes) {
  struct Case {
    const char* chunk;
    // A part of the message, found anywhere in the error, since the text around it differs with
    // the kind of failure.
    const char* error;
  };
  // The counts here are valid, so it is a value that fails. SetTextColor gets its smallest count,
  // 14, with a string in tenth place. A nil manager gives the null reference text, while a number
  // in its place gives a type error. In the last case the C++ literal puts two backslashes into
  // the chunk, Lua reads them as one, and the member receives a backslash before q, an escape it
  // refuses.
  for (const Case& c : {
           Case{"PM.SetImageGray(0, 1, nil)", "boolean expected, got nil"},
           Case{"PM.SetTextColor(0, 0, 1, 1, 1, 1, 1, 1, 1, 'x', 1, 1, 1, 1)", "number expected, got string"},
           Case{"PM.SetImageColor(0, 1, {})", "expected, got table"},
           Case{"PM.AddToggleChange(0, 2, 5)", "expected, got number"},
           Case{"PM.SetOnComplete(nil, 0, 5, function() end)", "object reference not set to an instance of an object"},
           Case{"PM.RemoveAllOnComplete(nil, 0, 5)", "object reference not set to an instance of an object"},
           Case{"PM.SetOnPlay(7, 0, 5, true, function() end)", "ClubFramework.PanelManager expected, got number"},
           Case{"PM.InitDropdownValue(0, 4, 1, nil, 0)", "the option list is null"},
           Case{"PM.SetTextValue(0, 0, nil)", "the text is null"},
           Case{"PM.SetTextValue(0, 0, 'bad \\\\q')", "Unrecognized escape"},
       }) {
    const std::string error = ErrorOf(c.chunk);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.chunk << ": " << error;
  }
  EXPECT_EQ(Result("PM.GetTextValue(0, 0)"), "old") << "a failed set keeps the text";
}

TEST_F(WidgetBindingLuaTest, MissingWidgetsGiveDefaultsInEveryForm) {
  // No panel, no child, no entry, and an entry of another kind (the label).
  for (const char* address : {"9, 0", "0, 9, 0", "0, 4, 9, 0", "0, 0"}) {
    SCOPED_TRACE(address);
    const std::string a = address;
    // Four empty strings joined by three bars. Lua raises an error when it joins nil, so this also
    // shows that each getter returns a string for a missing widget.
    EXPECT_EQ(Result("PM.GetCurDropdowmValue(" + a + ") .. '|' .. PM.GetInputFieldValue(" + a +
                     ") .. '|' .. PM.GetImageAtlas(" + a + ") .. '|' .. PM.GetButtonValue(" + a + ")"),
              "|||");
    // The address (0, 0) is the label, a real text with a width of its own, so the width is asked
    // of the image at (0, 1) instead. For the slider getters the label is still the wrong kind and
    // gives 0.
    EXPECT_EQ(Result("PM.GetSliderValue(" + a + ") + PM.GetSliderMinValue(" + a + ") + PM.GetSliderMaxValue(" + a +
                     ") + PM.GetTextPreferredWidth(" + (a == "0, 0" ? "0, 1" : a) + ")"),
              "0");
    EXPECT_EQ(Result("PM.GetToggleValue(" + a + ")"), "false");
    // The setters have no result to compare; what counts is that the chunk runs through for each
    // address. SetOnComplete is also given a nil callback here.
    Run("PM.SetImageValue(" + a + ", 'x') PM.SetSliderValue(" + a + ", 1) PM.DOTweenAnimationPlayAll(" + a +
        ") PM.SelectInputAll(" + a + ") PM.Instance:SetOnComplete(" + a + ", nil)");
  }
  // Here a miss is -1, not 0, because 0 is a valid index. The first call names a panel that is not
  // open, the second a path that is not under the row.
  EXPECT_EQ(Result("PM.GetDOTweenAnimation(9, 2, '')"), "-1");
  EXPECT_EQ(Result("PM.GetDOTweenAnimation(0, 4, 2, 'nothere')"), "-1");
}

TEST_F(WidgetBindingLuaTest, SelectionsByTypeOfColoursAndMoves) {
  auto* rowImage = At<engine::UI::Image>({0, 4, 0});
  // Four values select the three-integer address with one packed colour. Its bytes are red, green,
  // blue and alpha from the top: FF, 00, 00 and 80, so alpha is 128 / 255.
  Run("PM.SetImageColor(0, 4, 0, 0xFF000080)");
  EXPECT_EQ(rowImage->GetColor(), (engine::Color{1, 0, 0, 128.0f / 255.0f}));
  Run("PM.SetImageColor(0, 4, 0, uint64.new('8589934847'))");  // 0x2000000FF: only the low 32 bits
  EXPECT_EQ(rowImage->GetColor(), (engine::Color{0, 0, 0, 1}));
  // Six values select the two-integer address with four separate channels, which are taken as
  // fractions and not divided by 255.
  Run("PM.SetImageColor(0, 1, 0.5, 0.25, 1, 1)");
  EXPECT_EQ(At<engine::UI::Image>({0, 1})->GetColor(), (engine::Color{0.5f, 0.25f, 1, 1}));

  auto* own = At<tween::TweenAnimation>({0, 5});
  auto* rowMove = At<tween::TweenAnimation>({0, 4, 2});
  // Seven values fit two forms, and the third value decides. A boolean ends the address after two
  // integers and sets isFrom; the 1 after it becomes the duration and the last two values the end
  // point.
  Run("PM.SetDOTweenAnimationPlayMove(0, 5, true, 1, 2, 3, 4)");
  EXPECT_TRUE(own->isFrom);
  EXPECT_EQ(own->duration, 1.0f);
  EXPECT_EQ(own->endValueV3, (engine::Vector3{3, 4, 0}));
  // Also seven values, but the third is a number, so it belongs to the address: entry 2 of child
  // 4. The form has no flag, and isFrom is false afterwards.
  Run("PM.SetDOTweenAnimationPlayMove(0, 4, 2, 1, 2, 5, 6)");
  EXPECT_FALSE(rowMove->isFrom);
  EXPECT_EQ(rowMove->endValueV3, (engine::Vector3{5, 6, 0}));
  // A string in third place is neither a flag nor an index, so no form fits, although the count is
  // valid.
  EXPECT_EQ(ErrorOf("PM.SetDOTweenAnimationPlayMove(0, 5, 'x', 1, 2, 3, 4)"),
            "invalid arguments to method: ClubFramework.PanelManager.SetDOTweenAnimationPlayMove");
  // With eight values the boolean stands fourth, after a three-integer address.
  Run("PM.SetDOTweenAnimationPlayMove(0, 4, 2, false, 1, 2, 7, 8)");
  EXPECT_EQ(rowMove->endValueV3, (engine::Vector3{7, 8, 0}));
  // Six values leave out both the flag and the duration. The duration was 1 since the first call
  // of this test, so 0.3 shows that the short form writes its own default and does not keep the
  // old value.
  Run("PM.SetDOTweenAnimationPlayMove(0, 5, 1, 2, 9, 9)");
  EXPECT_NEAR(own->duration, 0.3f, 1e-6f);
  // In the nine-value form the duration and the delay come before the flag: 0.5 and then 0.25.
  Run("PM.SetDOTweenAnimationPlayMove(0, 5, 0.5, 0.25, false, 1, 2, 3, 3)");
  EXPECT_EQ(own->delay, 0.25f);

  // ClearImageRef with two values: two numbers, else a behaviour and an index.
  Run("PM.ClearImageRef(0, 1) PM.ClearImageRef(PM.GetLuaBehaviourByID(0), 1)");
  // A string is neither a panel id nor a behaviour, so both two-value forms turn it down.
  EXPECT_EQ(ErrorOf("PM.ClearImageRef('a', 1)"), "invalid arguments to method: ClubFramework.PanelManager.ClearImageRef");
}

TEST_F(WidgetBindingLuaTest, ControlsAndCallbacksFromScripts) {
  // The callbacks are added before the values change, and each change reports once, in the order
  // of the calls. The index given to InitDropdownValue counts from 0, unlike the Lua list: 2 picks
  // the third option, so the callback hears 2 and the value reads c.
  Run(R"(
    heard = {}
    PM.AddToggleChange(0, 2, function(on) heard[#heard + 1] = 'toggle ' .. tostring(on) end)
    PM.AddSliderChange(0, 3, function(v) heard[#heard + 1] = 'slider ' .. v end)
    PM.AddDropdownChange(0, 4, 1, function(i) heard[#heard + 1] = 'pick ' .. i end)
    PM.SetToggleisOn(0, 2, true)
    PM.SetSliderValue(0, 3, 0.5)
    PM.InitDropdownValue(0, 4, 1, {'a', 'b', 'c'}, 2)
  )");
  EXPECT_EQ(Result("table.concat(heard, ',')"), "toggle true,slider 0.5,pick 2");
  EXPECT_EQ(Result("PM.GetCurDropdowmValue(0, 4, 1)"), "c");
  // A slider takes one callback: adding another raises an error and does not replace the first.
  EXPECT_NE(ErrorOf("PM.AddSliderChange(0, 3, function() end)").find("same key"), std::string::npos);
  At<tween::TweenAnimation>({0, 4, 2})->hasOnPlay = true;
  // The false passed to SetOnPlay is the value the callback is later called with, which is why the
  // entry reads 'play false'. The table heard is global and still holds the three entries from
  // before, so only its last entry is compared.
  Run(R"(
    PM.Instance:SetOnPlay(0, 4, 2, false, function(flag) heard[#heard + 1] = 'play ' .. tostring(flag) end)
    PM.DOTweenAnimationPlayMove(0, 4, 2, 0.1, 0, false, 10, 0)
  )");
  player.Tick(3, 0.1f);
  EXPECT_EQ(Result("heard[#heard]"), "play false");
  // A duration that is no length from a script makes a tween of no length, which ends at once.
  Run("PM.ChangeSliderValue(0, 3, 1, 0/0) PM.DOTweenAnimationPlayMove(0, 4, 2, 0/0, 0, false, 10, 0)");
  player.Tick(2, 0.1f);
  // The slider stood at 0.5, so 1 shows that it reached the target and that the NaN length did not
  // spread into its value.
  EXPECT_EQ(Result("PM.GetSliderValue(0, 3)"), "1");
}

TEST_F(WidgetBindingLuaTest, PositionsReadByTypeSlotsAndThePointer) {
  // The icon is already entry 0 of the row as an Image. Registered as a RectTransform it is a
  // different component and takes the next free entry, 3.
  Run("PM.GetPanelComponent(0, 4, 'RectTransform', 'icon')");  // row entry 3
  Run("PM.GetPanelComponent(0, 'RectTransform', 'label')");      // panel entry 6
  // GetTransform gives the base type, and the anchored position is only reachable through
  // RectTransform. Both pointers are taken from the widgets' first entries, so they do not rely on
  // the entries just registered.
  auto* own = dynamic_cast<engine::RectTransform*>(At<engine::UI::Text>({0, 0})->GetTransform());
  auto* rowIcon = dynamic_cast<engine::RectTransform*>(At<engine::UI::Image>({0, 4, 0})->GetTransform());
  // Five arguments: a flag after the two-integer address, or a three-integer address.
  Run("PM.SetUIPosition(0, 6, 10, 20, false)");
  EXPECT_EQ(own->GetPosition().XY(), (engine::Vector2{10, 20}));
  // The fifth value is a number this time, so the first three are the address, and 10 and 20 go to
  // the anchored position. With a flag of false, as above, they went to the world position.
  Run("PM.SetUIPosition(0, 4, 3, 10, 20)");
  EXPECT_EQ(rowIcon->GetAnchoredPosition(), (engine::Vector2{10, 20}));
  Run("PM.SetUIPosition(0, 6, 1, 2)");
  EXPECT_EQ(own->GetAnchoredPosition(), (engine::Vector2{1, 2}));
  // The fifth value is neither a boolean nor a number, so both five-value forms are ruled out.
  EXPECT_EQ(ErrorOf("PM.SetUIPosition(0, 4, 3, 10, 'x')"),
            "invalid arguments to method: ClubFramework.PanelManager.SetUIPosition");
  // Result slots count: one too few is refused, unless the count is another form.
  EXPECT_EQ(ErrorOf("PM.GetUIPosition(0, 6, nil)"), "invalid arguments to method: ClubFramework.PanelManager.GetUIPosition");
  // The two nils only hold the places of the results and make up the count of five. The call
  // returns exactly two values, and the second is the 20 set on this entry above.
  EXPECT_EQ(Result("select('#', PM.GetUIPosition(0, 4, 3, nil, nil))"), "2");
  EXPECT_EQ(Result("select(2, PM.GetUIPosition(0, 4, 3, nil, nil))"), "20");
  // Whole-number spacing: 2.7 and 3.2 arrive as 2 and 3.
  Run("PM.GetPanelComponent(0, 'RectTransform', 'icon')");  // entry 7: no grid
  // Entry 7 exists but its object has no grid, so both results are 0 and no error is raised.
  EXPECT_EQ(Result("table.concat({PM.GetGridLayoutGroupSpacing(0, 7, nil, nil)}, ',')"), "0,0");
  Run("assert(PM.GetPanelComponent(0, 'GridLayoutGroup', 'grid') == 8) PM.SetGridLayoutGroupSpacing(0, 8, 2.7, 3.2)");
  EXPECT_EQ(Result("table.concat({PM.GetGridLayoutGroupSpacing(0, 8, nil, nil)}, ',')"), "2,3");
  // The pointer members refuse a wrong count with a different text, which states the count and not
  // the member, so they have no rows in the table of counts. GetMousePos wants three places and
  // returns three values.
  EXPECT_EQ(ErrorOf("PM.GetMousePos(nil, nil)"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("PM.GetUIMousePos()"), "no overload for method takes '0' arguments");
  EXPECT_EQ(Result("select('#', PM.GetMousePos(nil, nil, nil))"), "3");
}

TEST_F(WidgetBindingLuaTest, ComponentsOfTheManagersOwnObject) {
  // A component can be asked for by name or by type object, and the two ways give values that
  // compare equal in Lua.
  EXPECT_EQ(Result("PM.Instance:GetComponent('Transform') ~= nil"), "true");
  EXPECT_EQ(Result("PM.Instance:GetComponent(bridge.typeof('engine.Transform')) == PM.Instance:GetComponent('Transform')"),
            "true");
  // A component the object lacks and a nil argument both give nil without an error.
  EXPECT_EQ(Result("PM.Instance:GetComponent('Image')"), "nil");
  EXPECT_EQ(Result("PM.Instance:GetComponent(nil)"), "nil");
  // No argument, one too many, and a number, which is neither a name nor a type, all end in the
  // same message.
  for (const char* call : {"PM.Instance:GetComponent()", "PM.Instance:GetComponent('Transform', 1)",
                           "PM.Instance:GetComponent(5)"}) {
    EXPECT_EQ(ErrorOf(call), "invalid arguments to method: ClubFramework.PanelManager.GetComponent") << call;
  }
  // Called with a dot, so the nil takes the manager's place and fails as a null reference, not as
  // a wrong argument.
  EXPECT_NE(ErrorOf("PM.GetComponent(nil, 'Transform')").find("object reference not set"), std::string::npos);
}

// The members bound so far keep their places in the class's registration order.
TEST_F(WidgetBindingLuaTest, BoundNamesKeepTheRegistrationOrder) {
  // The order the bound names must follow. A name in this list need not be bound, so members can
  // be bound step by step, but each has to come at its place among the others.
  const std::vector<std::string> order = {
      "GetLuaBehaviourByID", "GetLuaBehaviourByID2", "GetLuaBehaviourByID3", "GetLuaBehaviourByName", "AddLuaBehaviour",
      "Initialize", "DestroyAllPanel", "DestroyPanel", "HideAllPanel", "ShowPanel", "ShowPanelByID", "LoadPrefabid",
      "CallLuaLoadUI", "GetActivePanelNames", "GetCanvasWidth", "GetCanvasHeight", "DestroyPanelByName",
      "RegisterWidgetActiveNotice", "UnregisterWidgetActiveNotice", "RegisterImageGrayNotice",
      "UnregisterImageGrayNotice", "IsPanelFading", "SetButtonEnable", "SetButtonValue", "GetButtonValue",
      "ButtonAddClick", "ButtonRemoveClick", "CloneGameObject", "GetPanelCloneGameObject", "GetDOTweenAnimation",
      "DOTweenAnimationPlayMove", "SetDOTweenAnimationPlayMove", "DOTweenAnimationPlayMove_Type",
      "DOTweenBezierAnimationPlayMove", "DOTweenAnimationPlayScale", "DOTweenAnimationPlayEnd",
      "DOTweenAnimationPlayText", "DOTweenAnimationPlayFade", "DOTweenAnimationPlayFade_Type", "DOTweenAnimationPlay",
      "DOTweenAnimationPlayAll", "DOTweenAnimationRewind", "DOTweenAnimationRewindAll", "DOTweenAnimationPlayForward",
      "DOTweenAnimationPlayBackwards", "RemoveAllOnComplete", "SetOnComplete", "SetOnPlay", "InitDropdownValue",
      "GetCurDropdowmValue", "AddDropdownChange", "RemoveDropdownChange", "SetExButtonEnable", "SetExButtonValue",
      "GetExButtonValue", "ExButtonAddClick", "ExButtonRemoveClick", "SetHpBarFollowItem", "ClearFollowItem",
      "GetObjPositionY", "GetObjPositionX", "SetObjPosition", "SetObjRelativePosition", "SetObjPositionByTemplate",
      "SetObjSize", "SetObjRotation", "SetObjRotationAbsolute", "SetObjOffset_X", "ResetObj", "SetObjName",
      "SetObjFirstSibling", "SetObjLastSibling", "SetSiblingIndex", "SetCanvasAlpha", "SetGridLayoutGroupSpacing",
      "GetGridLayoutGroupSpacing", "SetIcon", "SetWebTexture", "SetGrey", "ClearWebTexture", "SetImageValue",
      "SetImageValueAndResize", "SetNativeSize", "GetImageAtlas", "SetImageFillAmount", "SetImageColor",
      "SetImageRaycastTarget", "SetImageAlphaHitTestMinimumThreshold", "SetImageGray",
      "SetMaterialAttributeValueByName", "SetMaterial", "SetImageAlpha", "SetImageEnable", "ClearImageRef",
      "SetInputFieldValue", "SetInputLimit", "SetInputType", "SelectInputAll", "GetInputFieldValue", "OnValueChanged",
      "RemoveValueChanged", "SetParticle", "SetParticleScale", "SetParticlePos", "PlayParticle", "SetMaterialAttribute",
      "RemoveParticleAllChildren", "SetLocalScale", "SetLocalRotation", "SetLocalPosition", "GetLocalPosition",
      "SetSizeDelta", "GetSizeDelta", "GetAnchoredPosition", "SetAnchoredPosition", "SetOffsetMin", "GetOffsetMin",
      "SetOffsetMax", "GetOffsetMax", "StopMovement", "AddScrollRectChange", "RemoveScrollValueChanged",
      "SetScrollRectVertical", "SetScrollRectHorizontal", "SetSliderValue", "SetSliderMinValue", "SetSliderMaxValue",
      "GetSliderValue", "GetSliderMinValue", "GetSliderMaxValue", "AddSliderChange", "RemoveSliderChange",
      "ChangeSliderValue", "DeleteSpine", "SetSpine", "SetSpineSkin", "SpinePlay", "SpinePlay2", "SpinePlayFunc",
      "SpineStop", "PlaySpineFadeIn", "SetSpineGray", "SetAnimationMix", "GetAnimEndTime", "SetTextValue",
      "SetTextValueAutoSize", "GetTextValue", "GetTextLength", "SetTextColor", "SetTextAlignment",
      "GetTextPreferredWidth", "SetRT", "SetTexture", "SetGray", "SetGrayValu", "SetGrayColor",
      "SetMaterialAttributeByAttributeName", "SetTextureMaterial", "SetMatRT", "ClearTexrueRef", "SetToggleEnable",
      "SetToggleisOn", "GetToggleValue", "AddToggleChange", "RemoveToggleChange", "SetParent", "SetActive", "GetActive",
      "GetPath", "GetPanelComponent", "InitWarpContent", "InitWarpMultiContent", "ClearWarpMultiContent",
      "SetViewCount", "InitWarpLoopContent", "ClearWarpLoopContent", "SetWarpLoopContentIndex", "RemoveItem",
      "InsertItem", "JumpToIndex", "JumpToIndexNew", "JumpToIndex_Bottom_MultiWarp", "JumpToPosByPercent",
      "RemoveItemBydataIndex", "InsertItemBytemplateIdx", "OnValueChangeVec3", "OnChangeArrangement", "GetMousePos",
      "GetUIMousePos", "GetUIPosition", "GetUIPositionInCanvas", "GetUIPositionInScreen", "GetUI3DPosition",
      "SetUIPosition", "SetUIRootScale", "SetUIScale", "SetUIScaleWithGameView", "SetUISize", "GetUISize",
      "SetUIRotation", "SetUIAnchorType", "SetUIPos_Size", "SetSibling_Index", "DestroyGameObject", "PlayBaseResAnim",
      "StopBaseResAnim", "PlayResAnim", "SetEventClickDown", "DelEventClickDown", "SetEventClickUp", "DelEventClickUp",
      "SetEventClickEnter", "DelEventClickEnter", "SetEventClickExit", "DelEventClickExit", "SetEventClick",
      "DelEventClick", "SetEventBeginDrag", "DelEventBeginDrag", "SetEventDrag", "DelEventDrag", "SetEventEndDrag",
      "DelEventEndDrag", "SetEventSelect", "DelEventSelect", "GetComponent", "__eq", "__tostring"};
  const std::vector<std::string> bound = bridge::conformance::Names(*lua->GetState(), "ClubFramework.PanelManager");
  // Names the class may also have, accepted wherever they stand. A name in neither list fails the
  // test.
  const std::vector<std::string> others = {"__gc", "GameEventID_Task_GuideImageGrayChange",
                                           "GameEventID_Task_GuideObjActiveChange", "callLuaFuncAdapter",
                                           "onSetPanelActive", "getCameraScale", "getGetHeadPosition",
                                           "OutFactoryLog", "uiControlFunc", "IsUILoading"};
  // The place in the order of the last listed name met; no later name may lie before it.
  std::size_t at = 0;
  // Gaps are fine, steps back are not. If Initialize, at place 5, were followed by
  // GetLuaBehaviourByName, at place 3, the check would fail because 3 is below 5. A repeated name
  // passes, since an equal place is allowed. After a failure the walk goes on from the lower
  // place, so one misplaced name does not make all the later ones fail.
  for (const std::string& name : bound) {
    const auto found = std::find(order.begin(), order.end(), name);
    if (found == order.end()) {
      EXPECT_NE(std::find(others.begin(), others.end(), name), others.end()) << name << " is no member of the class";
      continue;
    }
    const auto place = static_cast<std::size_t>(found - order.begin());
    EXPECT_GE(place, at) << name << " is out of place";
    at = place;
  }
  // The walk would also pass on an empty list, so a few members are required by name.
  for (const char* name : {"SetImageColor", "SetDOTweenAnimationPlayMove", "SelectInputAll", "SetOnPlay"}) {
    EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << name;
  }
}

}  // namespace
}  // namespace club::test
