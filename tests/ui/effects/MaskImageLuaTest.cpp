// The guide mask's script table used from Lua as the sample's guide and a careless script author
// would: showing it over a button, relaying the click to the target, placing its dialog and
// pointer, and the errors of wrong arguments, a missing self and a destroyed mask.
#include <string>

#include "platform/bridge/Bridge.h"
#include "platform/bridge/Texts.h"
#include "startup/LuaBinder.h"
#include "tests/support/LuaChunks.h"
#include "tests/ui/effects/MaskImageFixture.h"
#include "ui/input/EventTriggerListener.h"

namespace {

namespace texts = bridge::texts;
using ui_components_test::kFrame;

class MaskImageLuaTest : public ui_components_test::MaskImageTest {
 protected:
  MaskImageLuaTest() {
    ClubFramework::LuaBinder::Bind(lua);
    button = ui_test::MakeUi<engine::UI::Button>("row", canvas->GetGameObject(), {100, 50, 100, 50});
    Set("mask", mask);
    Set("target", target);
    Set("button", button);
    lua.DoString("clicks = 0");
  }
  template <class T>
  void Set(const char* name, T* object) {
    lua.PushObject(lua.GetMain(), object);
    lua_setglobal(lua.GetMain(), name);
  }
  std::string Eval(const std::string& expression) { return test_support::LuaEval(lua, expression); }
  std::string ErrorOf(const std::string& code) { return test_support::LuaErrorOf(lua, code); }

  engine::UI::Button* button = nullptr;
  bridge::LuaState lua;
};

TEST_F(MaskImageLuaTest, AGuideOverAButtonRelaysTheClickToItsTarget) {
  // The target's click comes through its event listener, as the panel manager binds it.
  club::EventTriggerListener::Get(button->GetGameObject())
      ->onClick.Add(club::EventTriggerListener::ObjectEventHandler([this](engine::GameObject*) {
        lua.DoString("clicks = clicks + 1");
      }));
  EXPECT_EQ(Eval("mask:ShowOnButton('p_lobbyPanel', button, target, 1.2)"), "true");
  EXPECT_EQ(Eval("mask:IsShown() and mask.isUpdate"), "true");
  EXPECT_EQ(Eval("mask.guideButton.gameObject.activeSelf"), "true");
  mask->GetMaterial()->SetFloat("_Silder", 0);
  player.Tick(1, kFrame);
  EXPECT_GT(Radius(), 0);
  lua.DoString("mask:SetPointer(2, {x = 30, y = 40}, 0, 2) mask:ShowDialog({x = 300, y = 120}, {x = 0, y = -200})");
  EXPECT_EQ(mask->pointerRect->GetAnchoredPosition(), (engine::Vector2{30, 40}));
  EXPECT_EQ(mask->dialogRect->GetSizeDelta(), (engine::Vector2{300, 120}));
  EXPECT_EQ(Eval("mask.dialogRect.gameObject.activeSelf"), "true");
  EXPECT_EQ(Eval("mask:ClickTarget('p_lobbyPanel', button)"), "true");
  EXPECT_EQ(Eval("clicks"), "1");
  EXPECT_EQ(Eval("mask:IsShown() or mask.gameObject.activeSelf"), "false");
  // Nothing to show on or click: false, the mask stays hidden.
  EXPECT_EQ(Eval("mask:ShowOnTarget(nil, 1)"), "false");
  EXPECT_EQ(Eval("mask:ClickTarget('', nil)"), "false");
  EXPECT_EQ(Eval("mask:ShowOnId(7) or mask:ShowOnId(7, 8) or mask:ShowOnNumber(3)"), "false");
  EXPECT_EQ(Eval("mask:IsShown()"), "false");
}

TEST_F(MaskImageLuaTest, WrongArgumentsAndABadSelfAreClearErrors) {
  struct Case {
    const char* call;
    std::string error;
  };
  const auto bad = [](int position, const char* member, const char* detail) {
    return texts::BadArgument(position, member, detail);
  };
  const Case wrong[] = {
      {"mask:ShowOnTarget(target)", texts::NoOverload(2)},
      {"mask:ShowOnTarget('target', 1)", bad(2, "ShowOnTarget", "engine.RectTransform expected, got string")},
      {"mask:ShowOnTarget(button, 1)", bad(2, "ShowOnTarget", "engine.RectTransform expected, got engine.UI.Button")},
      {"mask:ShowOnTarget(target, 'big')", bad(3, "ShowOnTarget", "number expected, got string")},
      {"mask:ShowOnArea(target, 1, 2, 3)", texts::NoOverload(5)},
      {"mask:ShowOnButton(button, target, 1)", texts::NoOverload(4)},
      {"mask:ClickTarget(button)", texts::NoOverload(2)},
      {"mask:ClickTarget({}, button)", bad(2, "ClickTarget", "string expected, got table")},
      {"mask:SetPointer('finger', {x = 0, y = 0}, 0, 1)", bad(2, "SetPointer", "number expected, got string")},
      {"mask:SetShrinkTime()", texts::NoOverload(1)},
      {"mask:ShowDialog(1, 2)", bad(2, "ShowDialog", "Vector2 expected, got number")},
      {"mask:ShowOnRect(1, 2, 3)", texts::NoOverload(4)},
      {"mask:ShowOnId('seven')", bad(2, "ShowOnId", "number expected, got string")},
      {"mask:ShowOnId(1, 2, 3)", texts::InvalidArguments("MaskImage", "ShowOnId")}};
  for (const Case& c : wrong) EXPECT_EQ(ErrorOf(c.call), c.error) << c.call;
  EXPECT_TRUE(mask->GetGameObject()->ActiveSelf());  // no call above reached the mask
  EXPECT_EQ(ErrorOf("mask:Hide()"), "");
  // Called without a mask, or on another object, or on a destroyed one.
  EXPECT_NE(ErrorOf("MaskImage.Hide(nil)"), "");
  EXPECT_NE(ErrorOf("MaskImage.ShowOnTarget(target, target, 1)"), "");
  EXPECT_EQ(ErrorOf("local x = MaskImage.isUpdate"), texts::AttemptToIndex("isUpdate"));
  engine::DestroyImmediate(mask->GetGameObject());
  EXPECT_EQ(ErrorOf("mask:ShowOnTarget(target, 1)"), texts::kDestroyedObject);
  EXPECT_EQ(ErrorOf("mask:Hide()"), texts::kDestroyedObject);
}

}  // namespace
