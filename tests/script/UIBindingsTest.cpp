// The UI toolkit's binding tables, through real Lua chunks.
#include "platform/bridge/Stack.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

// Drives the widget bindings in both directions: Lua chunks write properties that C++ getters then
// check, and Lua expressions read values back as one joined string. Global adds a component to an
// object and pushes it to Lua under a name, so the script and the returned pointer reach the same
// widget.
class UIBindingsTest : public ScriptFixture {
 protected:
  template <class T>
  T* Global(const char* name, engine::GameObject* object) {
    T* component = object->AddComponent<T>();
    bridge::LuaState& state = *lua->GetState();
    bridge::Stack<T*>::Push(state.GetMain(), state, component);
    lua_setglobal(state.GetMain(), name);
    return component;
  }
};

TEST_F(UIBindingsTest, ScriptsReadAndWriteTheWidgets) {
  Start();
  engine::GameObject* panel = engine::GameObject::Create("p_testPanel");
  auto* text = Global<engine::UI::Text>("label", engine::GameObject::Create("label"));
  auto* image = Global<engine::UI::Image>("icon", engine::GameObject::Create("icon"));
  Global<engine::UI::RawImage>("photo", engine::GameObject::Create("photo"));
  auto* toggle = Global<engine::UI::Toggle>("sound", engine::GameObject::Create("sound"));
  auto* group = Global<engine::UI::CanvasGroup>("group", panel);

  Run(R"(
    label.text = 'Hello'
    label.fontSize = 30
    label.color = Color.New(1, 0, 0, 1)
    icon.fillAmount = 0.25
    icon.raycastTarget = false
    sound.isOn = false
    sound.interactable = false
    group.alpha = 0.5
    group.blocksRaycasts = false
  )");
  EXPECT_EQ(text->GetText(), "Hello");
  EXPECT_EQ(text->GetFontSize(), 30);
  EXPECT_FLOAT_EQ(text->GetColor().g, 0.0f);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.25f);
  EXPECT_FALSE(image->GetRaycastTarget());
  EXPECT_FALSE(toggle->GetIsOn());
  EXPECT_FALSE(toggle->GetInteractable());
  EXPECT_FLOAT_EQ(group->GetAlpha(), 0.5f);
  EXPECT_FALSE(group->GetBlocksRaycasts());
  // Neither the image nor the raw image was given a picture, so both read as nil: the string joins
  // Hello, 30 and two nils.
  EXPECT_EQ(Result("label.text .. label.fontSize .. tostring(icon.sprite) .. tostring(photo.texture)"),
            "Hello30nilnil");
  // The two type names are joined without a space: a table for Button, a function for the Toggle
  // member.
  EXPECT_EQ(Result("type(engine.UI.Button) .. type(engine.UI.Toggle.SetIsOnWithoutNotify)"), "tablefunction");
  // Base members through the class chain; a wrong kind of value is a Lua error, not a crash.
  EXPECT_EQ(Result("label.gameObject.name .. tostring(sound:IsInteractable())"), "labelfalse");
  // The setter gets the widget as argument 1 and the value as argument 2, hence #2 in the text for
  // a plain assignment.
  EXPECT_EQ(ErrorOf("label.fontSize = 'big'"), "bad argument #2 to 'fontSize' (number expected, got string)");
}

}  // namespace
}  // namespace club::test
