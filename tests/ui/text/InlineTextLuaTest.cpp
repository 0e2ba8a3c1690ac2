// Scripts set the text of an inline-picture text through the toolkit's text binding; its links and
// tags follow, and wrong values from a script are refused with the binding's error.
#include "platform/engine/ui/Canvas.h"
#include "tests/script/ScriptFixture.h"
#include "ui/text/InlieSpriteText.h"
#include "ui/UIComponentTypes.h"

namespace club::test {
namespace {

class InlineTextLuaTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    RegisterUIComponentTypes();
    WriteScript("Main.lua", "function Main() end");
    Start();
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
    engine::GameObject* object = engine::GameObject::Create("Chat", canvas->GetGameObject());
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 100});
    chat = object->AddComponent<InlieSpriteText>();
    bridge::LuaState& state = *lua->GetState();
    state.PushObject(state.GetMain(), static_cast<engine::UI::Text*>(chat));
    lua_setglobal(state.GetMain(), "chat");
  }

  InlieSpriteText* chat = nullptr;
};

TEST_F(InlineTextLuaTest, AScriptsTextIsReadForLinks) {
  Run(R"(chat.text = "see <a href=rules>the rules</a> and <a href=faq>help</a>")");
  EXPECT_EQ(Result("chat.text"), "see <a href=rules>the rules</a> and <a href=faq>help</a>");
  ASSERT_EQ(chat->m_links.size(), 2u);
  EXPECT_EQ(chat->m_links[1].href, "faq");
  EXPECT_EQ(chat->m_processedText, "see <color=blue>the rules</color> and <color=blue>help</color>");
  Run("chat.text = 42");
  EXPECT_TRUE(chat->m_links.empty());
  EXPECT_EQ(chat->GetText(), "42");
  EXPECT_NE(ErrorOf("chat.text = {}"), "");
  EXPECT_EQ(chat->GetText(), "42");
}

}  // namespace
}  // namespace club::test
