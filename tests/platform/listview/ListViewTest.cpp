/*
 * Checks how the list lays out, recycles, resizes and moves its items, and how it behaves on bad
 * set-up, runaway filling and callbacks that change it midway. Tests build a ListFixture, call
 * InitListView, run a frame so that items exist, then change one thing and compare indices,
 * positions and content size with values worked out from the 110-unit spacing. Clearing `asked`
 * between steps separates the factory calls of one operation from those before it. Tests that need
 * exact positions for items not yet measured pass the tuning from ExactSizes; the others have to
 * allow for the default size of 20.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "tests/platform/listview/ListViewFixture.h"

using namespace listview_test;
using engine::Vector2;
using RecycleScrollView::ItemValueAction;
using RecycleScrollView::OrvaneLVInitParam;

namespace {

// Expected geometry for one arrangement. With a step of {0, -110} and across of {7, 0}, item 3 is
// expected at {7, -330}.
struct ArrangementCase {
  ListArrangement arrangement;
  Vector2 step;     // anchored position of item i is i * step + across
  Vector2 across;   // where a StartPosOffset of 7 puts the items across the axis
};

// Where the content must stand to have scrolled `lead` units towards later items.
Vector2 ScrolledBy(ListArrangement arrangement, float lead) {
  // The content moves against the direction in which the items run: top-to-bottom items lie at
  // negative y, so the content has to rise by `lead` to bring later ones into view.
  switch (arrangement) {
    case ListArrangement::TopToBottom: return {0, lead};
    case ListArrangement::BottomToTop: return {0, -lead};
    case ListArrangement::LeftToRight: return {-lead, 0};
    case ListArrangement::RightToLeft: return {lead, 0};
  }
  // Reached only by a value outside the four arrangements.
  return {};
}

// Has no members of its own; it only ties the parameter type to the tests, which build their
// fixture from the parameter.
class ArrangementTest : public ::testing::TestWithParam<ArrangementCase> {};

}  // namespace

TEST_P(ArrangementTest, FirstFrameFillsTheViewportPlusTheNewItemDistance) {
  const ArrangementCase& c = GetParam();
  ListFixture f(c.arrangement, 7);
  f.list->InitListView(100, f.RowFactory());
  EXPECT_TRUE(f.asked.empty()) << "nothing is made before the first frame";
  // The comparison relies on the two vertical arrangements coming before the horizontal ones in
  // the enumeration.
  EXPECT_EQ(f.list->GetIsVertList(), c.arrangement <= ListArrangement::BottomToTop);
  EXPECT_FLOAT_EQ(f.list->GetViewPortSize(), 400);
  f.Frame();
  // Items end at 110, 220, ... 660: the sixth is the first to reach past 400 + 200.
  EXPECT_EQ(f.asked, ListFixture::Range(0, 5));
  EXPECT_EQ(f.ShownIndices(), ListFixture::Range(0, 5));
  for (int i = 0; i < 6; ++i) {
    // The step vector is zero across the axis and the offset is zero along it, so one formula
    // covers the four directions.
    const Vector2 expected{c.step.x * static_cast<float>(i) + c.across.x, c.step.y * static_cast<float>(i) + c.across.y};
    const Vector2 at = f.list->GetShownItemByIndex(i)->GetCachedRectTransform()->GetAnchoredPosition();
    EXPECT_FLOAT_EQ(at.x, expected.x) << i;
    EXPECT_FLOAT_EQ(at.y, expected.y) << i;
  }
  // With a scroll bar the content is the six measured sizes and the default 20 for the others.
  const engine::Rect content = f.content->GetRect();
  EXPECT_FLOAT_EQ(f.list->GetIsVertList() ? content.height : content.width, 6 * 110 + 94 * 20);

  // Scrolled by 1000: items ending more than 300 before the leading edge go, items starting
  // within 200 after the trailing edge come.
  f.content->SetAnchoredPosition(ScrolledBy(c.arrangement, 1000));
  f.Frame();
  // Items 0 to 5 end at 660 or sooner, before 1000 - 300 = 700, so they go. Item 14 starts at
  // 1540, within 1000 + 400 + 200 = 1600, while item 15 would start at 1650.
  EXPECT_EQ(f.ShownIndices(), ListFixture::Range(6, 14));
  EXPECT_EQ(f.made, 9) << "six made first, three more copies; the rest came back from the pool";
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, ArrangementTest,
    ::testing::Values(ArrangementCase{ListArrangement::TopToBottom, {0, -110}, {7, 0}},
                      ArrangementCase{ListArrangement::BottomToTop, {0, 110}, {7, 0}},
                      ArrangementCase{ListArrangement::LeftToRight, {110, 0}, {0, 7}},
                      ArrangementCase{ListArrangement::RightToLeft, {-110, 0}, {0, 7}}));

TEST(ListViewItems, EdgesFollowTheArrangementAndNeedAParent) {
  struct Case {
    ListArrangement arrangement;
    float top, bottom, left, right;
  };
  // Item 2 starts 2 * 110 = 220 units along the axis and is 100 long, so its far edge is at 320;
  // the padding is not part of the edges. Across the axis both edges are expected as 0, even
  // though the item is 300 wide there.
  for (const Case& c : {Case{ListArrangement::TopToBottom, -220, -320, 0, 0},
                        Case{ListArrangement::BottomToTop, 320, 220, 0, 0},
                        Case{ListArrangement::LeftToRight, 0, 0, 220, 320},
                        Case{ListArrangement::RightToLeft, 0, 0, -320, -220}}) {
    ListFixture f(c.arrangement);
    f.list->InitListView(10, f.RowFactory());
    f.Frame();
    OrvanelistVItem2* item = f.list->GetShownItemByItemIndex(2);
    // The lookup gives null for an item that is not shown, so the test must stop before the calls
    // below use the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->GetTopY(), c.top);
    EXPECT_FLOAT_EQ(item->GetBottomY(), c.bottom);
    EXPECT_FLOAT_EQ(item->GetLeftX(), c.left);
    EXPECT_FLOAT_EQ(item->GetRightX(), c.right);
    EXPECT_FLOAT_EQ(item->GetItemSizeWithPadding(), 110);
  }
  ListFixture g(ListArrangement::TopToBottom);
  // This item has a rect transform but no parent, which is the one thing the edge lookup lacks
  // here.
  auto* loose = engine::GameObject::Create("Loose")->AddComponent<OrvanelistVItem2>();
  loose->GetGameObject()->AddComponent<engine::RectTransform>();
  EXPECT_THROW(loose->GetTopY(), engine::NullReferenceError);
}

TEST(ListViewPool, TakesReuseTheLastReturnedItemAndIdsKeepGrowing) {
  ListFixture f(ListArrangement::TopToBottom);
  f.list->InitListView(100, f.RowFactory());
  f.Frame();
  OrvanelistVItem2* third = f.list->GetShownItemByItemIndex(2);
  // The id belongs to a take and changes with each one, whereas the user data belongs to the copy
  // and survives its trip through the pool. Code that keeps an id can therefore tell that an item
  // has been reused.
  const int id = third->GetItemId();
  const int user = third->GetUserIntData1();
  third->SetUserStringData1("kept");
  // A refresh gives the item back and asks the factory for the index again, so a pointer held
  // across it may stand for a new use of the same copy.
  f.list->RefreshItemByItemIndex(2);
  OrvanelistVItem2* again = f.list->GetShownItemByItemIndex(2);
  EXPECT_EQ(again, third) << "the item given back in this pass is the next one taken";
  EXPECT_GT(again->GetItemId(), id);
  EXPECT_EQ(again->GetUserIntData1(), user);
  EXPECT_EQ(again->GetUserStringData1(), "kept");
  EXPECT_EQ(again->GetItemPrefabName(), "Row");
  EXPECT_TRUE(again->GetIsInitHandlerCalled());
  EXPECT_EQ(f.list->GetIndexInShownItemList(again), 2);
  EXPECT_FLOAT_EQ(again->GetCachedRectTransform()->GetAnchoredPosition().y, -220);

  // Pooled copies made up front are hidden and used before new copies.
  ListFixture g(ListArrangement::TopToBottom, 0, false);
  // The 8 asks for that many copies up front. Only three are needed for a list of three, so the
  // child count must not grow when the first frame takes them.
  g.list->AddItemPrefab({g.prefab.get(), 10, 8, 0});
  g.list->InitListView(3, g.RowFactory());
  EXPECT_EQ(g.content->GetGameObject()->GetChildCount(), 8u);
  g.Frame();
  EXPECT_EQ(g.content->GetGameObject()->GetChildCount(), 8u);
  // An unknown template name gives null rather than throwing, which is why a factory has to check
  // the result before using it.
  EXPECT_EQ(g.list->NewListViewItem("Missing"), nullptr);
}

// Lists whose default size with padding is the items' own, so every position is i * 110.
OrvaneLVInitParam ExactSizes() {
  // At the default of 20, items not yet measured would count for less than their 110 and the
  // content's length would change as they came into view.
  OrvaneLVInitParam tuning;
  tuning.mItemDefaultWithPaddingSize = 110;
  return tuning;
}

TEST(ListViewCount, SetListItemCountCases) {
  ListFixture f(ListArrangement::TopToBottom);
  const OrvaneLVInitParam tuning = ExactSizes();
  f.list->InitListView(100, f.RowFactory(), &tuning);
  f.Frame();
  f.asked.clear();
  f.list->SetListItemCount(100, false);
  EXPECT_TRUE(f.asked.empty()) << "the same count changes nothing";

  // Scrolled to the end, then cut to 20 without reset: moved to the new last item.
  f.list->MovePanelToItemIndex(95, 0);
  // Item 95 starts at 10450, so the pass fills back to 10450 - 400 = 10050. Item 92 starts at
  // 10120, which is not far enough, and item 91 at 10010 is. The argument 0 is a place in the
  // shown list, not an item index.
  EXPECT_EQ(f.list->GetShownItemByIndex(0)->GetItemIndex(), 91) << "the move's pass fills a viewport before it";
  f.list->SetListItemCount(20, false);
  // Index 1000 is past the end, so the nearest shown item is the last one shown.
  EXPECT_EQ(f.list->GetShownItemNearestItemIndex(1000)->GetItemIndex(), 19);
  EXPECT_FLOAT_EQ(f.content->GetRect().height, 20 * 110);
  EXPECT_FLOAT_EQ(f.content->GetAnchoredPosition().y, 20 * 110 - 400) << "held so the end meets the viewport's";

  // Reset: back to index 0 at the leading edge.
  f.list->SetListItemCount(30, true);
  EXPECT_EQ(f.ShownIndices().front(), 0);
  EXPECT_FLOAT_EQ(f.content->GetAnchoredPosition().y, 0);

  // Zero hides every item.
  const std::vector<engine::Ref<OrvanelistVItem2>> before = f.list->GetItemList();
  // The items were copied out first because the shown list is empty after this call. They are
  // hidden but still exist, so their objects can be asked for their state.
  f.list->SetListItemCount(0, false);
  EXPECT_EQ(f.list->GetShownItemCount(), 0);
  for (const auto& item : before) EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
}

// A script's count can be 2^31 - 1: the list does not size its scroll bar for billions of items
// (8 GB) but goes on without scroll-bar sizes, as for a negative count, and says so.
TEST(ListViewCount, CountsBeyondTheSizedLimitSwitchTheScrollBarSizesOff) {
  ListFixture f(ListArrangement::TopToBottom);
  // The limit itself still gets scroll-bar sizes; only a count above it switches them off.
  f.list->InitListView(OrvaneListViewTwo::kMaxSizedItems, f.RowFactory());
  EXPECT_TRUE(f.list->GetSupportScrollBar());
  f.list->SetListItemCount(INT32_MAX, true);
  f.Frame();
  EXPECT_FALSE(f.list->GetSupportScrollBar());
  // Only the sizes are given up: the count is kept in full and not cut down to the limit.
  EXPECT_EQ(f.list->GetItemTotalCount(), INT32_MAX);
  EXPECT_EQ(f.ShownIndices().front(), 0);
  EXPECT_EQ(f.console.CountContaining(engine::LogType::Warning, "2147483647 items are more than the 1000000"), 1u);
}

TEST(ListViewMove, MovePanelHoldsOffsetAndIndex) {
  ListFixture f(ListArrangement::TopToBottom);
  const OrvaneLVInitParam tuning = ExactSizes();
  f.list->InitListView(100, f.RowFactory(), &tuning);
  f.Frame();
  struct Case {
    int index;
    float offset;
    float contentY;  // the content's scroll after the move
  };
  // Item 10 starts at 1100: an offset of 50 leaves 1050; offsets are held to 0..400; the last
  // index is 99 and the content stops where its end meets the viewport's (11000 - 400).
  for (const Case& c : {Case{10, 50, 1050}, Case{10, -20, 1100}, Case{10, 900, 700}, Case{500, 0, 10600}}) {
    f.list->MovePanelToItemIndex(c.index, c.offset);
    EXPECT_FLOAT_EQ(f.content->GetAnchoredPosition().y, c.contentY) << c.index << " " << c.offset;
    // For index 500 the item to look for is 99. It starts at 10890 while the content stops at
    // 10600, so it stands 290 into the viewport and not at its leading edge.
    EXPECT_NE(f.list->GetShownItemByItemIndex(std::min(c.index, 99)), nullptr);
  }
  f.asked.clear();
  f.list->MovePanelToItemIndex(-1, 0);
  EXPECT_TRUE(f.asked.empty()) << "a negative index in a bounded list moves nothing";
}

TEST(ListViewRefresh, SizeChangesRelayoutAndResizeTheContent) {
  ListFixture f(ListArrangement::TopToBottom);
  f.list->InitListView(10, f.RowFactory());
  f.Frame();
  OrvanelistVItem2* second = f.list->GetShownItemByItemIndex(1);
  second->GetCachedRectTransform()->SetSizeDelta({300, 200});
  // The new size has to be set before this call, which measures the item again and shifts those
  // after it: item 2 then starts at 110 + 210 = 320.
  f.list->OnItemSizeChanged(1);
  EXPECT_FLOAT_EQ(f.list->GetShownItemByItemIndex(2)->GetTopY(), -320);
  EXPECT_FLOAT_EQ(f.content->GetRect().height, 5 * 110 + 210 + 4 * 20) << "four never measured";

  f.asked.clear();
  f.list->RefreshAllShownItem();
  EXPECT_EQ(f.asked.front(), 0);
  // Equal sizes mean the refresh asked for each shown item once and for nothing beyond them.
  EXPECT_EQ(f.asked.size(), f.ShownIndices().size());
  f.asked.clear();
  f.list->RefreshAllShownItemWithFirstIndex(3);
  EXPECT_EQ(f.ShownIndices().front(), 3);

  // A changed template rebuilds its pool: the shown items are new copies of it.
  engine::Ref<OrvanelistVItem2> old = f.list->GetShownItemByIndex(0);
  f.list->OnItemPrefabChanged("Row");
  f.Frame();
  // A Ref gives null once its object is destroyed, so this tells a destroyed copy from one merely
  // returned to the pool.
  EXPECT_EQ(old.Get(), nullptr);
  ASSERT_NE(f.list->GetShownItemByItemIndex(3), nullptr);
  EXPECT_FLOAT_EQ(f.list->GetShownItemByItemIndex(3)->GetTopY(), 0) << "where the first shown item was";
}

TEST(ListViewSetUp, InitLogsBadSetUpAndContinues) {
  ListFixture noScroll(ListArrangement::TopToBottom);
  // The object has no scroll rect, so initialisation logs the problem and returns, and later size
  // queries throw. The fixture here only lends its factory and console.
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<OrvaneListViewTwo>();
  bare->InitListView(3, noScroll.RowFactory());
  EXPECT_TRUE(noScroll.console.Contains("ScrollRect component not found"));
  EXPECT_THROW(bare->GetViewPortSize(), engine::NullReferenceError);
  EXPECT_THROW(bare->GetViewPortWidth(), engine::NullReferenceError);
  EXPECT_EQ(bare->GetContainerTrans(), nullptr);

  ListFixture f(ListArrangement::TopToBottom);
  // An entry without a prefab, then a second entry for a name already taken: each is expected to
  // log one error without stopping the set-up.
  f.list->AddItemPrefab({});
  f.list->AddItemPrefab({f.prefab.get(), 0, 0, 0});
  auto* hBar = ui_test::MakeUi<engine::UI::Scrollbar>("HBar", f.canvas->GetGameObject(), {0, 0, 10, 10});
  auto* vBar = ui_test::MakeUi<engine::UI::Scrollbar>("VBar", f.canvas->GetGameObject(), {0, 0, 10, 10});
  f.scroll->SetHorizontalScrollbar(hBar);
  f.scroll->SetVerticalScrollbar(vBar);
  f.scroll->SetHorizontalScrollbarVisibility(engine::UI::ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
  f.scroll->SetVerticalScrollbarVisibility(engine::UI::ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
  OrvaneLVInitParam tuning;
  // One pair of distances is broken by lowering the recycle side and the other by raising the new
  // side, each against a partner left at its default. An item made at a distance beyond the
  // recycling one would be due to go again at once.
  tuning.mDistanceForRecycle0 = 100;
  tuning.mDistanceForNew1 = 400;
  f.list->InitListView(10, f.RowFactory(), &tuning);
  for (const char* text : {"mDistanceForRecycle0 should be bigger than mDistanceForNew0",
                           "mDistanceForRecycle1 should be bigger than mDistanceForNew1",
                           "horizontalScrollbarVisibility cannot be set to AutoHideAndExpandViewport",
                           "verticalScrollbarVisibility cannot be set to AutoHideAndExpandViewport",
                           "A item prefab is null ", "A item prefab with name Row has existed!"}) {
    EXPECT_EQ(f.console.CountContaining(engine::LogType::Error, text), 1u) << text;
  }
  EXPECT_FALSE(f.console.Contains("only once"));
  // The counts above are taken before this call, so they cover the first initialisation alone.
  f.list->InitListView(10, f.RowFactory());
  EXPECT_TRUE(f.console.Contains("InitListView method can be called only once."));
  f.Frame();
  EXPECT_GT(f.list->GetShownItemCount(), 0) << "a second initialisation still works";
}

TEST(ListViewFaults, RunawayPassesEndWithTheLoggedLimit) {
  // An unbounded list of one-unit items asked to fill 1e9 units ahead.
  struct Case {
    ListArrangement arrangement;
    engine::Vector2 size;
    const char* text;
  };
  // The texts have to match the log exactly, including the two spaces in the horizontal one.
  for (const Case& c : {Case{ListArrangement::TopToBottom, {300, 1}, "UpdateListView Vertical while loop 9999 times! something is wrong!"},
                        Case{ListArrangement::RightToLeft, {1, 300}, "UpdateListView  Horizontal while loop 9999 times! something is wrong!"}}) {
    // Built without the template so that its size can be changed before the list is given it.
    ListFixture f(c.arrangement, 0, false);
    f.prefab->GetComponent<engine::RectTransform>()->SetSizeDelta(c.size);
    f.list->AddItemPrefab({f.prefab.get(), 0, 0, 0});
    OrvaneLVInitParam tuning;
    tuning.mDistanceForNew1 = 1e9f;
    // Raised along with the new-item distance so that recycling stays the larger of the two, as
    // the set-up check demands.
    tuning.mDistanceForRecycle1 = 2e9f;
    f.list->InitListView(-1, f.RowFactory(), &tuning);
    EXPECT_FALSE(f.list->GetSupportScrollBar()) << "an unbounded list has no scroll bar";
    // A single frame, because the filling is still far from its goal afterwards and another pass
    // could log the limit again.
    f.Frame();
    EXPECT_EQ(f.console.CountContaining(c.text), 1u) << c.text;
    EXPECT_EQ(f.asked.size(), 9998u) << "one item per step, 9998 steps at most";
  }

  // Zero-size items end the filling in their direction at once, logged once per list.
  ListFixture z(ListArrangement::LeftToRight, 0, false);
  // With neither length nor padding a new item never moves the list's end forward, so without a
  // stop the filling would go on asking for more.
  z.prefab->GetComponent<engine::RectTransform>()->SetSizeDelta({0, 300});
  z.list->AddItemPrefab({z.prefab.get(), 0, 0, 0});
  z.list->InitListView(-1, z.RowFactory());
  // Further frames meet the same zero-size item again, which shows that neither the log line nor
  // the item is repeated.
  z.Frame(3);
  EXPECT_EQ(z.list->GetShownItemCount(), 1);
  EXPECT_EQ(z.console.CountContaining("size with padding of 0 or less"), 1u);
  EXPECT_FALSE(z.console.Contains("while loop"));
}

TEST(ListViewFaults, NullFactoryLogsOnceAndGivesNoItem) {
  ListFixture f(ListArrangement::TopToBottom);
  f.list->InitListView(10, nullptr);
  // Several frames try to fill the list, so a single error shows that the log does not repeat on
  // each one.
  f.Frame(5);
  EXPECT_EQ(f.console.CountContaining(engine::LogType::Error, "item factory is null"), 1u);
  EXPECT_EQ(f.list->GetShownItemCount(), 0);
}

TEST(ListViewFaults, CallbacksChangingTheListDoNotWalkAChangedList) {
  ListFixture f(ListArrangement::TopToBottom);
  bool moved = false;
  f.list->InitListView(100, ItemFactory([&](OrvaneListViewTwo* l, int index) -> OrvanelistVItem2* {
    if (index == 3 && !moved) {
      // Set before the move, since the move itself calls this factory again from inside the
      // running fill pass and must not start another move.
      moved = true;
      l->MovePanelToItemIndex(50, 0);
    }
    return l->NewListViewItem("Row");
  }));
  f.Frame();
  EXPECT_TRUE(moved);
  EXPECT_NE(f.list->GetShownItemByItemIndex(50), nullptr);
  const std::vector<int> indices = f.ShownIndices();
  // Had the interrupted pass gone on from index 3 after the nested move, its items would break the
  // run of consecutive indices around 50.
  for (std::size_t i = 1; i < indices.size(); ++i) EXPECT_EQ(indices[i], indices[i - 1] + 1);

  // A walk over a snapshot: the action refreshing everything visits each first item once.
  int visits = 0;
  // Refreshing gives back and retakes the shown items while the walk is under way, so walking the
  // live list could skip or repeat some.
  f.list->DoActionForEachShownItem(ItemValueAction([&](OrvanelistVItem2*, bridge::Variant) {
                                     ++visits;
                                     f.list->RefreshAllShownItem();
                                   }),
                                   {});
  EXPECT_EQ(visits, static_cast<int>(indices.size()));
}

TEST(ListViewFaults, DestroyedItemsAreDroppedAndExplicitChecksThrow) {
  ListFixture f(ListArrangement::TopToBottom);
  f.list->InitListView(10, f.RowFactory());
  f.Frame();
  OrvanelistVItem2* second = f.list->GetShownItemByIndex(1);
  // Destroys the object behind the list's back, leaving a dead entry among six shown items. The
  // count must leave it out, and the refresh and scrolling below must get past it.
  engine::DestroyImmediate(second->GetGameObject());
  EXPECT_EQ(f.list->GetShownItemCount(), 5);
  f.list->RefreshAllShownItem();
  f.content->SetAnchoredPosition({0, 600});
  f.Frame(2);
  EXPECT_GT(f.list->GetShownItemCount(), 0);

  // This lookup throws for an index out of range, unlike GetShownItemByIndex, which gives null for
  // -1 below.
  EXPECT_THROW(f.list->GetShownItemByIndexWithoutCheck(100), std::out_of_range);
  EXPECT_THROW(f.list->GetShownItemByIndexWithoutCheck(-1), std::out_of_range);
  EXPECT_NE(f.list->GetShownItemByIndexWithoutCheck(0), nullptr);
  // The cast picks the overload that takes a pointer, as there is also one taking the data by
  // reference.
  EXPECT_THROW(f.list->OnBeginDrag(static_cast<engine::UI::PointerEventData*>(nullptr)), engine::NullReferenceError);
  EXPECT_THROW(f.list->GetItemCornerPosInViewPort(nullptr, RecycleScrollView::ItemCorner::LeftTop),
               engine::NullReferenceError);
  EXPECT_EQ(f.list->GetShownItemByIndex(-1), nullptr);
  EXPECT_EQ(f.list->GetIndexInShownItemList(nullptr), -1);
}

TEST(ListViewDrag, OnlyThePrimaryButtonDragsAndTheDataIsACopy) {
  ListFixture f(ListArrangement::TopToBottom);
  f.list->InitListView(10, f.RowFactory());
  int begins = 0;
  f.list->mOnBeginDragAction = RecycleScrollView::ListAction([&] { ++begins; });
  engine::UI::PointerEventData data;
  data.button = engine::UI::PointerButton::Right;
  // A press of another button must neither set the dragging state nor reach the callback.
  f.list->OnBeginDrag(data);
  EXPECT_FALSE(f.list->GetIsDraging());
  EXPECT_EQ(begins, 0);
  data.button = engine::UI::PointerButton::Left;
  data.position = {5, 6};
  f.list->OnBeginDrag(data);
  data.position = {50, 60};
  EXPECT_TRUE(f.list->GetIsDraging());
  EXPECT_EQ(begins, 1);
  // Has to end the test on failure, because the next line dereferences the optional.
  ASSERT_TRUE(f.list->GetKeptPointerData().has_value());
  // The caller's data has moved on to 50, so a kept 5 shows that the list stored a copy when the
  // drag began.
  EXPECT_FLOAT_EQ(f.list->GetKeptPointerData()->position.x, 5);
  f.list->OnEndDrag(data);
  EXPECT_FALSE(f.list->GetIsDraging());
  // The copy lasts only as long as the drag, so code reading it has to check that it is present.
  EXPECT_FALSE(f.list->GetKeptPointerData().has_value());
}
