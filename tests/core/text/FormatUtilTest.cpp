// The toolbox's text and look-up helpers: enumerations by name, child look-ups, listener counts and
// the emoji matcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/FormatUtil.h"
#include "core/app/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "core/scene/EmptyBehaviour.h"

namespace club::test {
namespace {

// Two negative values and a declaration out of order make the sorting visible. Read as unsigned
// 32-bit numbers, -2 is 4294967294 and -1 is 4294967295, so both come after 7.
enum class Signed : std::int32_t { Low = -2, Zero = 0, High = 7, Minus = -1 };
// Deliberately absent from the registry, to provoke the error for unknown enumerations.
enum class NotRegistered { A };

class FormatUtilTest : public ::testing::Test {
 protected:
  FormatUtilTest() {
    // The constructor runs for each test of the fixture, while the registry is one shared
    // instance, so within a run the same types are registered repeatedly.
    RegisterPlatformTypes();
    engine::TypeRegistry::Instance().RegisterEnum<Signed>(
        "test.Signed", {{"Low", Signed::Low}, {"Zero", Signed::Zero}, {"High", Signed::High}, {"Minus", Signed::Minus}});
  }
  engine::Player player;
};

TEST_F(FormatUtilTest, EnumerationNamesFollowTheUnsignedValueOrder) {
  EXPECT_EQ(FormatUtil::GetEnumNames<Signed>(), (std::vector<std::string>{"Zero", "High", "Low", "Minus"}));
  EXPECT_EQ(FormatUtil::ParseEnum<Signed>("Minus"), Signed::Minus);
  EXPECT_EQ(FormatUtil::ParseEnum<engine::SystemLanguage>("English"), engine::SystemLanguage::English);
  const std::vector<std::string> languages = FormatUtil::GetEnumNames<engine::SystemLanguage>();
  ASSERT_EQ(languages.size(), engine::AllSystemLanguages().size());
  EXPECT_EQ(languages.front(), "Afrikaans");

  EXPECT_THROW(FormatUtil::ParseEnum<Signed>("Nowhere"), std::invalid_argument);
  // Names are matched with their case: "Minus" is known and "minus" is not.
  EXPECT_THROW(FormatUtil::ParseEnum<Signed>("minus"), std::invalid_argument);
  // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
  // and the list needs a common one. An unregistered enumeration and a class that is no
  // enumeration end in the same message.
  for (auto call : {+[] { FormatUtil::GetEnumNames<NotRegistered>(); },
                    +[] { FormatUtil::ParseEnum<NotRegistered>("A"); },
                    +[] { FormatUtil::GetEnumNames(std::type_index(typeid(engine::Transform))); }}) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "Enum type must be an enumeration type");
    }
  }
}

TEST_F(FormatUtilTest, ChildAndSiblingLookUps) {
  auto* root = engine::GameObject::Create("root");
  auto* a = engine::GameObject::Create("a", root);
  auto* b = engine::GameObject::Create("b", a);
  auto* sibling = engine::GameObject::Create("sibling", root);
  // Two components on one object, so that the plural look-up below has to return 2 and cannot pass
  // by finding the first.
  b->AddComponent<EmptyBehaviour>();
  b->AddComponent<EmptyBehaviour>();

  EXPECT_EQ(FormatUtil::FindChildOf(root, "a/b"), b);
  // b is a grandchild, and the look-up follows a path instead of searching the depth, so the bare
  // name finds nothing.
  EXPECT_EQ(FormatUtil::FindChild(root->GetTransform(), "b"), nullptr);
  // A sibling look-up starts from the parent. The path "a/b" given to a therefore goes up to root
  // and back down through a.
  EXPECT_EQ(FormatUtil::FindSiblingOf(a, "sibling"), sibling);
  EXPECT_EQ(FormatUtil::FindSiblingTransform(a->GetTransform(), "a/b"), b->GetTransform());
  EXPECT_EQ(FormatUtil::FindChildTransform(nullptr, "a"), nullptr);
  EXPECT_EQ(FormatUtil::FindSiblingOf(nullptr, "a"), nullptr);

  EXPECT_NE(FormatUtil::GetChildComponent<EmptyBehaviour>(root, "a/b"), nullptr);
  EXPECT_EQ(FormatUtil::GetChildComponent<EmptyBehaviour>(root, "a/missing"), nullptr);
  // The cast chooses between the overloads, which a bare nullptr would not settle.
  EXPECT_EQ(FormatUtil::GetChildComponent<EmptyBehaviour>(static_cast<engine::GameObject*>(nullptr), "a"),
            nullptr);
  EXPECT_EQ(FormatUtil::GetChildComponents<EmptyBehaviour>(root->GetTransform(), "a/b")->size(), 2u);
  // A missing child gives an empty result, distinct from a list without elements.
  EXPECT_FALSE(FormatUtil::GetChildComponents<EmptyBehaviour>(root->GetTransform(), "x"));
  // The component form has no missing-child result: it raises, naming the path.
  const engine::Transform& start = *root->GetTransform();
  EXPECT_NE(FormatUtil::GetChildComponent<EmptyBehaviour>(start, "a/b"), nullptr);
  try {
    FormatUtil::GetChildComponent<EmptyBehaviour>(start, "a/x");
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("a/x"), std::string::npos);
  }
}

TEST_F(FormatUtilTest, ReplaceComponentDestroysTheOldOnesAtTheEndOfTheFrame) {
  auto* object = engine::GameObject::Create("o");
  EmptyBehaviour* old = object->AddComponent<EmptyBehaviour>();
  // Follows the old component across the tick. It is still alive right after the replacement, so
  // for the rest of the frame both exist.
  engine::Ref<EmptyBehaviour> oldRef(old);
  EmptyBehaviour* fresh = FormatUtil::ReplaceComponent<EmptyBehaviour>(object->GetTransform());
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_TRUE(oldRef);
  player.Tick();
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(object->GetComponents<EmptyBehaviour>(), std::vector<EmptyBehaviour*>{fresh});
  EXPECT_EQ(FormatUtil::ReplaceComponent<EmptyBehaviour>(static_cast<engine::GameObject*>(nullptr)), nullptr);
}

TEST_F(FormatUtilTest, ListenerCountAddsStoredAndRunTimeListeners) {
  engine::UI::UIEvent<int> event;
  EXPECT_EQ(FormatUtil::GetListenerCount(event), 0);
  // A stored listener counts even when it is empty: 1 stored and 2 added at run time make 3.
  event.AddPersistentListener({});
  event.AddListener([](int) {});
  event.AddListener([](int) {});
  EXPECT_EQ(FormatUtil::GetListenerCount(event), 3);
}

TEST(EmojiMatcherTest, WhatCountsAsAnEmoji) {
  struct Case {
    const char* name;
    std::string text;
    bool contains;
    std::string removed;
  };
  // Digits, # and * stay when they stand alone but go as part of a keycap sequence. Some literals
  // are split, as in "\xA3" "1", because a hexadecimal escape would otherwise take the next
  // character as a further digit.
  const std::vector<Case> cases = {
      {"letters", "Hello world", false, "Hello world"},
      {"digits and signs", "0123456789 # * 12#", false, "0123456789 # * 12#"},
      {"CJK", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", false, "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C"},
      {"empty", "", false, ""},
      {"flag pair", "go \xF0\x9F\x87\xAF\xF0\x9F\x87\xB5!", true, "go !"},
      {"keycap", "#\xEF\xB8\x8F\xE2\x83\xA3" "1", true, "1"},
      {"skin tone", "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "b", true, "ab"},
      {"copyright alone", "\xC2\xA9 2024", true, " 2024"},
      {"copyright with selector", "\xC2\xA9\xEF\xB8\x8F" "x", true, "x"},
      // man, ZWJ, woman, ZWJ, girl, ZWJ, boy: the family goes whole, joiners included.
      {"zwj family",
       "[\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6]", true,
       "[]"},
      {"emoji of version 13", "\xF0\x9F\xAB\x90", false, "\xF0\x9F\xAB\x90"},
      // A truncated sequence and stray continuation bytes read as U+FFFD and stay as they were.
      {"invalid UTF-8", "\xF0\x9F\x98 \x80\x80 \xFF", false, "\xF0\x9F\x98 \x80\x80 \xFF"},
      {"emoji after invalid bytes", "\xF0\x9F\xF0\x9F\x98\x80", true, "\xF0\x9F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatUtil::ContainsEmoji(c.text), c.contains) << c.name;
    // Text that is not removed must come back byte for byte, broken UTF-8 included. In the last
    // case the two bytes of the cut-off sequence remain and the complete emoji behind them goes.
    EXPECT_EQ(FormatUtil::RemoveEmoji(c.text), c.removed) << c.name;
  }
}

TEST(EmojiMatcherTest, LongChatTextsNeedNoDeepRecursion) {
  std::string text;
  // 200,000 emoji of 4 bytes each give a text of 800,000 bytes. A matcher that used a stack frame
  // per character could run out of stack here.
  for (int i = 0; i < 200000; ++i) text += "\xF0\x9F\x98\x80";
  EXPECT_TRUE(FormatUtil::ContainsEmoji(text));
  // The letters at the end show that the removal reaches the end of the text.
  EXPECT_EQ(FormatUtil::RemoveEmoji(text + "end"), "end");
}

}  // namespace
}  // namespace club::test
