// The simple list view and the page dots.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/lists/UIListView.h"
#include "ui/lists/UIPageDotMgr.h"
#include "ui/lists/UIPagingList.h"
#include "ui/lists/UIRecycleScrollViewAssister.h"

namespace {

using engine::GameObject;

// Checks the simple list, the page dots and the reading of stored component fields. The list and
// the dots build their objects inside the init call itself, so their counts and names can be read
// straight after it, while scaling and delayed destruction need a tick. Both fixtures place a
// template in the scene and call `Awake` by hand once the field is set, because the creation step
// ran before there was a template to hide. The last test goes the other way: it decodes a tree
// with the fields already filled in, copies it and looks at what the copy points to.
class SimpleListTest : public ui_components_test::UiComponentsTest {
 protected:
  SimpleListTest() {
    content = GameObject::Create("Content", canvas->GetGameObject());
    // The template is itself a child of the content object, so child counts include it besides the
    // copies.
    prefab = GameObject::Create("Row", content);
    list = content->AddComponent<club::UIListView>();
    list->m_ItemPerfab = prefab;
    list->m_Content = content;
    list->Awake();  // the template was set after the creation step: hide it as a script would
  }
  // Fills the list and returns the names the callback got, in order.
  std::vector<std::string> Fill(int count) {
    std::vector<std::string> names;
    list->InitListViewContent(count, System::Action_int_string([&names](int index, std::string name) {
                                // Each index must equal the number of names received so far, which
                                // checks that the calls start at 0, ascend and leave no gap.
                                EXPECT_EQ(index, static_cast<int>(names.size()));
                                names.push_back(std::move(name));
                              }));
    // The callback holds a reference to this local vector. That works because the list makes its
    // calls before it returns; a callback used later would write to a vector that no longer
    // exists.
    return names;
  }
  // An unknown name throws from `at` instead of giving null.
  GameObject* Item(const std::string& name) const { return list->m_dictItems->items.at(name).Get(); }

  GameObject* content = nullptr;
  GameObject* prefab = nullptr;
  club::UIListView* list = nullptr;
};

TEST_F(SimpleListTest, ItemsAreNamedByIndexAndCappedAt999) {
  EXPECT_FALSE(prefab->ActiveSelf());
  // Of the 1200 asked for, 999 are made, and the names run with three digits from "000" to "998".
  const std::vector<std::string> names = Fill(1200);
  ASSERT_EQ(names.size(), 999u);
  EXPECT_EQ(names.front(), "000");
  EXPECT_EQ(names[42], "042");
  EXPECT_EQ(names.back(), "998");
  EXPECT_EQ(list->m_dictItems->GetCount(), 999);
  GameObject* first = Item("000");
  EXPECT_EQ(first->GetParent(), content);
  // The template is hidden, so a copy shows only because the list activates it.
  EXPECT_TRUE(first->ActiveSelf());
}

TEST_F(SimpleListTest, ShrinkingHidesAndGrowingShowsTheSameObjects) {
  Fill(5);
  GameObject* fourth = Item("003");
  GameObject* fifth = Item("004");
  EXPECT_EQ(Fill(3), (std::vector<std::string>{"000", "001", "002"}));
  EXPECT_FALSE(fourth->ActiveSelf());
  EXPECT_FALSE(fifth->ActiveSelf());
  // Two collections are kept: the items in use shrink to 3, while the dictionary keeps all 5 made
  // so far. This is what lets growing find the old objects again.
  EXPECT_EQ(list->m_usingItems->GetCount(), 3);
  EXPECT_EQ(list->m_dictItems->GetCount(), 5);

  // Taken while two items are hidden. They still count as children, so the number stays the same
  // if growing to 5 reuses them.
  const std::size_t children = content->GetChildCount();
  EXPECT_EQ(Fill(5).back(), "004");
  EXPECT_EQ(content->GetChildCount(), children) << "no new copies";
  EXPECT_EQ(list->m_usingItems->GetItem(3).Get(), fourth);
  EXPECT_TRUE(fifth->ActiveSelf());

  // Zero hides everything and calls nothing; a negative count changes nothing.
  EXPECT_TRUE(Fill(0).empty());
  EXPECT_FALSE(Item("000")->ActiveSelf());
  // Two items are shown first, so that the negative count has something it could wrongly hide.
  Fill(2);
  EXPECT_TRUE(Fill(-1).empty());
  EXPECT_EQ(list->m_usingItems->GetCount(), 2);
}

TEST_F(SimpleListTest, MissingPartsFailAsNullReferences) {
  list->m_ItemPerfab = nullptr;
  EXPECT_THROW(Fill(1), engine::NullReferenceError);
  // Each part is put back before the next is taken away, so every exception comes from one missing
  // part alone.
  list->m_ItemPerfab = prefab;
  list->m_Content = nullptr;
  EXPECT_THROW(Fill(1), engine::NullReferenceError);
  list->m_Content = content;
  list->m_usingItems = nullptr;
  EXPECT_THROW(Fill(1), engine::NullReferenceError);
}

class PageDotsTest : public ui_components_test::UiComponentsTest {
 protected:
  PageDotsTest() {
    row = GameObject::Create("Dots", canvas->GetGameObject());
    prefab = GameObject::Create("Dot", row);
    // The dots are told apart by these child names; `LitDot` searches each copy for both.
    GameObject::Create("Img_On", prefab);
    GameObject::Create("Img_Off", prefab);
    dots = row->AddComponent<club::UIPageDotMgr>();
    dots->m_DotPerfab = prefab;
    dots->Awake();
  }
  GameObject* Dot(int i) const { return dots->m_Dots->GetItem(i).Get(); }
  // The one dot whose "Img_On" shows (−1 for none, −2 for more than one).
  int LitDot() const {
    int lit = -1;
    for (int i = 0; i < dots->m_Dots->GetCount(); ++i) {
      const bool on = Dot(i)->GetTransform()->Find("Img_On")->GetGameObject()->ActiveSelf();
      const bool off = Dot(i)->GetTransform()->Find("Img_Off")->GetGameObject()->ActiveSelf();
      EXPECT_NE(on, off) << "dot " << i;
      // The first lit dot stores its index and a second one turns the result into -2. A third
      // leaves it there, because -2 is no longer -1.
      if (on) lit = lit == -1 ? i : -2;
    }
    return lit;
  }
  float ScaleOf(int i) const { return Dot(i)->GetTransform()->GetLocalScale().x; }

  GameObject* row = nullptr;
  GameObject* prefab = nullptr;
  club::UIPageDotMgr* dots = nullptr;
};

TEST_F(PageDotsTest, TenPagesOnFiveDotsKeepTheLitDotInTheMiddle) {
  dots->InitListViewContent(10);
  ASSERT_EQ(dots->m_Dots->GetCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Dot(i)->GetName(), "0" + std::to_string(i));
    EXPECT_EQ(Dot(i)->GetParent(), row);
    EXPECT_TRUE(Dot(i)->ActiveSelf());
  }
  // Building the dots already lights the first one, without a call to `SetSelect`.
  EXPECT_EQ(LitDot(), 0);
  // Ten pages on five dots: pages 0 and 1 have their own dot, pages 2 to 7 all stay on dot 2, and
  // the last two take dots 3 and 4. Near the end the dot is the page less the five surplus pages,
  // so page 9 gives 4.
  const std::vector<int> expected = {0, 1, 2, 2, 2, 2, 2, 2, 3, 4};
  for (int page = 0; page < 10; ++page) {
    dots->SetSelect(page);
    EXPECT_EQ(LitDot(), expected[static_cast<std::size_t>(page)]) << "page " << page;
  }
  dots->SetSelect(5);
  // Scaling is done by the frame step, not by `SetSelect`. Each step away from the middle dot
  // costs 0.125, so the outer dots come to 0.75.
  player.Tick(1);
  const std::vector<float> scales = {0.75f, 0.875f, 1, 0.875f, 0.75f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(ScaleOf(i), scales[static_cast<std::size_t>(i)]) << "dot " << i;
  // A negative page lights the first dot.
  dots->SetSelect(-3);
  EXPECT_EQ(LitDot(), 0);
}

TEST_F(PageDotsTest, FewPagesMakeFewDotsWithoutScalingAndAFarPageLightsTheLast) {
  dots->InitListViewContent(3);
  ASSERT_EQ(dots->m_Dots->GetCount(), 3);
  dots->SetSelect(2);
  player.Tick(1);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ScaleOf(i), 1) << "3 pages < 5 - 1: no scaling";
  dots->SetSelect(0);
  dots->SetSelect(7);
  EXPECT_EQ(LitDot(), 2);
  // The selection keeps the page as given, 7, although only dots 0 to 2 exist; the limit applies
  // to the dot that is lit.
  EXPECT_EQ(dots->GetCurrentSelect(), 7);
}

TEST_F(PageDotsTest, RebuildingDestroysTheOldDotsAndZeroLeavesNone) {
  dots->InitListViewContent(4);
  // This reference turns false once its object is destroyed, which a plain pointer could not show.
  engine::Ref<GameObject> old = Dot(0);
  dots->SetSelect(2);
  dots->InitListViewContent(0);
  // The dot list is empty and the selection back at 0 right after the call, but the old objects
  // live on until the frame ends.
  EXPECT_EQ(dots->m_Dots->GetCount(), 0);
  EXPECT_EQ(dots->GetCurrentSelect(), 0);
  player.Tick(1);
  EXPECT_FALSE(old) << "destroyed at the end of the frame";
  dots->SetSelect(3);
  EXPECT_EQ(dots->GetCurrentSelect(), 0) << "no dots: the selection stays";
  dots->InitListViewContent(1);
  EXPECT_EQ(dots->m_Dots->GetCount(), 1);
  dots->InitListViewContent(-1);
  EXPECT_EQ(dots->m_Dots->GetCount(), 1) << "a negative count changes nothing";
  dots->m_DotPerfab = nullptr;
  // With the template gone, a positive count needs a copy and fails.
  EXPECT_THROW(dots->InitListViewContent(2), engine::NullReferenceError);
}

// Scripts write any limit and select any page: the ends of the int range overflow neither in the
// selection nor in the scaling step, and a far page lights the last dot.
TEST_F(PageDotsTest, LimitsAndPagesAtTheEndsOfTheIntRangeAreSafe) {
  dots->InitListViewContent(10);
  dots->SetSelect(INT32_MAX);
  EXPECT_EQ(LitDot(), 4);
  for (int limit : {INT32_MIN, INT32_MAX, -1}) {
    // The limit is changed without rebuilding the dots, so the five existing ones meet a limit
    // that does not match them, and the tick runs the scaling step with it.
    dots->m_MaxLimit = limit;
    player.Tick(1);
    // The previous round left the largest page selected; going to page 3 first makes the next call
    // a real change again.
    dots->SetSelect(3);
    dots->SetSelect(INT32_MAX);
    EXPECT_EQ(dots->GetCurrentSelect(), INT32_MAX) << "limit " << limit;
  }
}

class NoAssets : public engine::AssetResolver {
 public:
  // Gives null for every request. The stored tree below refers only to objects inside itself, so
  // no asset is needed.
  std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override { return nullptr; }
};

TEST_F(SimpleListTest, StoredFieldsAreReadUnderTheirNamesAndCopiesPointIntoTheirOwnTree) {
  using nlohmann::json;
  // References are written as paths from the root of the stored tree, which is why the row needs
  // "Content/Row". This name hides the fixture's own `content`.
  const json content = {{"object", "Content"}};
  const json row = {{"object", "Content/Row"}};
  const json stored = {
      {"kind", "template"},
      {"root",
       {{"name", "widget"},
        {"components",
         {{{"type", "UIListView"}, {"fields", {{"m_Content", content}, {"m_ItemPerfab", row}}}},
          {{"type", "UIPageDotMgr"}, {"fields", {{"m_DotPerfab", row}, {"m_MaxLimit", 3}}}},
          {{"type", "UIPagingList"}, {"fields", {{"pageCount", 4}, {"cellValue", 60}, {"template", row}}}},
          {{"type", "UIRecycleScrollViewAssister"},
           {"fields", {{"m_ListViewInitParam", {{"mSnapVecThreshold", 150}, {"mDistanceForNew0", 120}}}}}}}},
        {"children",
         {{{"name", "Content"},
           {"components", json::array()},
           {"children", {{{"name", "Row"}, {"components", json::array()}}}}}}}}}};
  NoAssets assets;
  std::string error;
  std::shared_ptr<GameObject> tree = engine::TemplateCodec::Decode(stored, assets, &error);
  ASSERT_NE(tree, nullptr) << error;
  // The decoded tree remains as the original, so the checks can tell a reference into the copy
  // from one that still leads back to it.
  GameObject* copy = engine::Instantiate(tree.get());
  ASSERT_NE(copy, nullptr);
  // The expected row is looked up within the copy. A field still pointing to the decoded tree
  // would hold another address and fail the comparisons below.
  GameObject* copiedRow = copy->GetTransform()->Find("Content/Row")->GetGameObject();
  auto* simple = copy->GetComponent<club::UIListView>();
  EXPECT_EQ(simple->m_Content.Get(), copiedRow->GetParent());
  EXPECT_EQ(simple->m_ItemPerfab.Get(), copiedRow);
  EXPECT_FALSE(copiedRow->ActiveSelf()) << "the creation steps hid the template";
  EXPECT_EQ(copy->GetComponent<club::UIPageDotMgr>()->m_MaxLimit, 3);
  auto* paging = copy->GetComponent<club::UIPagingList>();
  EXPECT_EQ(paging->pageCount, 4);
  EXPECT_EQ(paging->cellValue, 60);
  EXPECT_EQ(paging->templateObject.Get(), copiedRow);
  auto* assister = copy->GetComponent<club::UIRecycleScrollViewAssister>();
  ASSERT_NE(assister->m_ListViewInitParam, nullptr);
  EXPECT_EQ(assister->m_ListViewInitParam->mSnapVecThreshold, 150);
  EXPECT_EQ(assister->m_ListViewInitParam->mDistanceForNew0, 120);
  // The stored record does not mention this field, so it keeps its default of 300 beside the two
  // values that were read.
  EXPECT_EQ(assister->m_ListViewInitParam->mDistanceForRecycle0, 300);
  EXPECT_NE(assister->m_ListViewInitParam, tree->GetComponent<club::UIRecycleScrollViewAssister>()->m_ListViewInitParam)
      << "each copy has its own record";
}

}  // namespace
