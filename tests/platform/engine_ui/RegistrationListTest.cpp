// The UI's registration list: order kept through leaving, joining again and closing up, and an
// entry destroyed without leaving (its address free for reuse) never costing another entry its place.
#include "platform/engine/ui/RegistrationList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace {

class Item : public engine::Object {
 public:
  explicit Item(int id) : Object("item"), id(id) {}
  void DestroyHere() { DestroyNow(); }
  int id;
};

using List = engine::UI::RegistrationList<Item>;

std::vector<int> Live(const List& list) {
  std::vector<int> ids;
  for (const auto& entry : list.Entries()) {
    if (Item* item = entry.Get()) ids.push_back(item->id);
  }
  return ids;
}

std::vector<std::shared_ptr<Item>> MakeItems(int count) {
  std::vector<std::shared_ptr<Item>> items;
  for (int i = 0; i < count; ++i) items.push_back(std::make_shared<Item>(i));
  return items;
}

TEST(RegistrationListTest, KeepsOrderThroughLeavingJoiningAgainAndClosingUp) {
  // Enough leaving to close up from within Remove (over 64 and half), and in a second round from
  // a later first gap, with places renumbered each time.
  auto items = MakeItems(300);
  List list;
  for (auto& item : items) list.Add(item.get());
  for (int i = 100; i < 300; i += 2) list.Remove(items[i].get());  // 100 gone: no close-up yet
  for (int i = 0; i < 100; i += 3) list.Add(items[i].get());       // moved to the end
  list.Compact();
  for (int i = 0; i < 100; i += 3) list.Remove(items[i].get());
  list.Add(items[1].get());
  std::vector<int> expected;
  for (int i = 0; i < 100; ++i) {
    if (i % 3 != 0 && i != 1) expected.push_back(i);
  }
  for (int i = 101; i < 300; i += 2) expected.push_back(i);
  expected.push_back(1);
  list.Compact();
  EXPECT_EQ(Live(list), expected);
  EXPECT_EQ(list.Entries().size(), expected.size());
  // Every place is still right: removing each one empties exactly its own entry.
  for (std::size_t k = 0; k < expected.size(); ++k) {
    list.Remove(items[static_cast<std::size_t>(expected[k])].get());
    std::vector<int> rest(expected.begin() + static_cast<std::ptrdiff_t>(k) + 1, expected.end());
    ASSERT_EQ(Live(list), rest) << "after removing " << expected[k];
  }
  list.Compact();
  EXPECT_TRUE(list.Entries().empty());
}

TEST(RegistrationListTest, AnEntryDestroyedWithoutLeavingCostsNoOtherItsPlace) {
  auto items = MakeItems(8);
  List list;
  for (auto& item : items) list.Add(item.get());
  // Item 7 is destroyed but never leaves; item 2 leaves, and the close-up drops both.
  items[7]->DestroyHere();
  list.Remove(items[2].get());
  list.Compact();
  EXPECT_EQ(Live(list), (std::vector<int>{0, 1, 3, 4, 5, 6}));
  EXPECT_EQ(list.Entries().size(), 6u);
  // Leaving late (as a destroyed graphic does) touches no other entry; joining and leaving still
  // keep each entry's own place.
  list.Remove(items[7].get());
  auto late = std::make_shared<Item>(50);
  list.Add(late.get());
  EXPECT_EQ(Live(list), (std::vector<int>{0, 1, 3, 4, 5, 6, 50}));
  for (int i : {0, 1, 3, 4, 5, 6}) list.Remove(items[static_cast<std::size_t>(i)].get());
  list.Compact();
  EXPECT_EQ(Live(list), (std::vector<int>{50}));
  list.Remove(late.get());
  list.Compact();
  EXPECT_TRUE(list.Entries().empty());
}

}  // namespace
