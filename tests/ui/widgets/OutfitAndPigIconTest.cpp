// The pig icon's references for scripts and the avatar outfit records.
#include <memory>

#include "platform/engine/Instantiate.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/widgets/ActorOutfit.h"
#include "ui/widgets/OutfitDescTable.h"
#include "ui/widgets/PigIcon.h"

namespace {

using club::ActorOutfit;
using club::ActorSlot;
using club::OutfitDesc;
using club::OutfitDescTable;
using club::OutfitKey;
using club::OutfitPiece;
using engine::GameObject;

// Covers the outfit records and the pig icon. The records are plain values: ActorOutfit holds an
// optional piece per slot plus a name and a second text, and OutfitDescTable maps names to shared
// descriptions, so their tests need no engine fixture. PigIcon holds references to game objects,
// and its test copies a whole object tree to see which references follow the copy.
TEST(ActorOutfitTest, SlotsPiecesAndNames) {
  EXPECT_EQ(static_cast<int>(ActorSlot::Actor_Count), 13);
  EXPECT_EQ(static_cast<int>(ActorSlot::Actor_Count), static_cast<int>(ActorSlot::Actor_Weapon) + 1)
      << "every real slot plus Actor_None";

  ActorOutfit outfit;
  EXPECT_FALSE(outfit.GetPiece(ActorSlot::Actor_Hair).has_value());
  // The result tells whether the slot changed: true for an empty slot, false for the same pair of
  // texts, true again once the second text goes from "red" to "black".
  EXPECT_TRUE(outfit.ChangePiece(ActorSlot::Actor_Hair, "hair_03", "red"));
  EXPECT_FALSE(outfit.ChangePiece(ActorSlot::Actor_Hair, "hair_03", "red")) << "the piece it already holds";
  // An assertion that stops the test, because the next line dereferences the optional.
  ASSERT_TRUE(outfit.GetPiece(ActorSlot::Actor_Hair).has_value());
  EXPECT_TRUE(outfit.GetPiece(ActorSlot::Actor_Hair)->Equals("hair_03", "red"));
  EXPECT_TRUE(outfit.ChangePiece(ActorSlot::Actor_Hair, "hair_03", "black")) << "one text differs";
  EXPECT_EQ(outfit.GetPiece(ActorSlot::Actor_Hair)->GetSecond(), "black");
  EXPECT_FALSE(outfit.GetPiece(ActorSlot::Actor_Shoes).has_value()) << "other slots stay empty";

  // An empty second text still makes a piece, and the slot counts as filled.
  outfit.SetPiece(ActorSlot::Actor_Hair, OutfitPiece("hair_07", ""));
  EXPECT_EQ(outfit.GetPiece(ActorSlot::Actor_Hair)->GetFirst(), "hair_07") << "set replaces";

  EXPECT_TRUE(outfit.TrySetName("Ann"));
  EXPECT_FALSE(outfit.TrySetName(""));
  EXPECT_EQ(outfit.GetName(), "Ann") << "an empty name leaves the old one";
  outfit.SetSecondText("suit");
  EXPECT_EQ(outfit.GetSecondText(), "suit");

  OutfitKey key("wing_01");
  EXPECT_TRUE(key.Equals("wing_01"));
  key.SetValue("wing_02");
  EXPECT_FALSE(key.Equals("wing_01"));
  EXPECT_EQ(key.GetValue(), "wing_02");
}

TEST(ActorOutfitTest, DescTableIgnoresAnEmptyNameOrAMissingDesc) {
  OutfitDescTable table;
  EXPECT_EQ(OutfitDesc{}.first, "");
  // One call has a good description under an empty name, the next a good name without a
  // description. Neither may leave an entry, so the count stays 0.
  table.Add("", std::make_shared<OutfitDesc>(OutfitDesc{"a", "b"}));
  table.Add("hat", nullptr);
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.Get("hat"), nullptr);

  // The description's own first text may be empty. Only the name it is filed under and the pointer
  // decide whether it is accepted.
  table.Add("hat", std::make_shared<OutfitDesc>(OutfitDesc{"", "Top hat"}));
  table.Add("hat", std::make_shared<OutfitDesc>(OutfitDesc{"x", "Straw hat"}));
  ASSERT_NE(table.Get("hat"), nullptr);
  EXPECT_EQ(table.Get("hat")->second, "Straw hat") << "a second add replaces";
  table.Add("hat", nullptr);
  EXPECT_NE(table.Get("hat"), nullptr) << "a missing desc removes nothing";
  table.Clear();
  EXPECT_EQ(table.Get("hat"), nullptr);
}

class PigIconTest : public ui_components_test::UiComponentsTest {};

TEST_F(PigIconTest, ReferencesIntoACopiedIconPointAtTheCopy) {
  // "full" and "sale" lie inside the tree that gets copied and "tip" lies outside it. That
  // difference decides where the copy's references point.
  GameObject* icon = GameObject::Create("pig");
  GameObject* full = GameObject::Create("full", icon);
  GameObject* sale = GameObject::Create("sale", icon);
  GameObject* outside = GameObject::Create("tip");
  auto* pig = icon->AddComponent<club::PigIcon>();
  pig->pigStates->items = {full};
  pig->saleObj = sale;
  pig->tipObj = outside;
  pig->ClickGoto();
  player.Tick(1);

  GameObject* copy = engine::Instantiate(icon);
  auto* copied = copy->GetComponent<club::PigIcon>();
  ASSERT_EQ(copied->pigStates->items.size(), 1u);
  // Looked up by name under the copy, so a reference still pointing at the original's child would
  // fail here.
  EXPECT_EQ(copied->pigStates->items[0].Get(), copy->GetTransform()->Find("full")->GetGameObject());
  // If both icons shared one list, redirecting the copy's entry would have changed the original's
  // as well.
  EXPECT_EQ(pig->pigStates->items[0].Get(), full) << "the copy has a list of its own";
  EXPECT_EQ(copied->saleObj.Get(), copy->GetTransform()->Find("sale")->GetGameObject());
  EXPECT_EQ(copied->tipObj.Get(), outside) << "outside the copied tree: the same object";
  // A reference that was never set stays null in the copy.
  EXPECT_EQ(copied->effectAni.Get(), nullptr);
}

}  // namespace
