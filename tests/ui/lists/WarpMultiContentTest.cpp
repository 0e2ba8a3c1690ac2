// The multi-template recycling list: summed layout, its window, jumps, script edits, scroll bars.
#include <utility>
#include <vector>

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/lists/UIWarpMultiContent.h"

namespace ui_components_test {
namespace {

using club::UIWarpMultiContent;
using club::UIWarpMultiContentItem;
using Filled = std::vector<std::pair<int, int>>;  // (data index, template index)

// Each test builds a list with MakeList, moves the content or sends the scroll event by hand, then
// checks which data indices are active, where they lie and what the fill callback recorded. The
// pointers follow the list made last, and filled runs on across lists, so a test clears it before
// checking the fills of one step.
class WarpMultiContentTest : public UiComponentsTest {
 protected:
  // A vertical list in a 300 x 400 view with templates of heights 100 and 300 and a gap of 10,
  // after its first frame. The callback records every fill.
  UIWarpMultiContent* MakeList(bool hideScrollBars = false) {
    engine::GameObject* object = engine::GameObject::Create("Multi", canvas->GetGameObject());
    // The object stays inactive until every field is set, so the component first wakes with its
    // view, content, templates and callback in place.
    object->SetActive(false);
    auto* view = object->AddComponent<engine::RectTransform>();
    view->SetSizeDelta({300, 400});
    view->SetPivot({0, 1});  // the content's local position is its anchored one
    scroll = object->AddComponent<engine::UI::ScrollRect>();
    content = ui_test::MakeUi<engine::RectTransform>("Content", object, {0, 0, 300, 0});
    // With both anchors on one point the size delta is the content's real size, and scrolling down
    // gives a positive y.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    if (hideScrollBars) {
      verticalBar = ui_test::MakeUi<engine::UI::Scrollbar>("Vertical", object, {0, 0, 10, 400});
      verticalBar->GetGameObject()->AddComponent<engine::UI::CanvasGroup>();
      horizontalBar = ui_test::MakeUi<engine::UI::Scrollbar>("Horizontal", object, {0, 0, 300, 10});
      horizontalBar->GetGameObject()->AddComponent<engine::UI::CanvasGroup>();
      scroll->SetVerticalScrollbar(verticalBar);
      scroll->SetHorizontalScrollbar(horizontalBar);
    }
    list = object->AddComponent<UIWarpMultiContent>();
    list->arrangement = UIWarpMultiContent::Arrangement::Vertical;
    list->cellSpace = 10;
    // Set before activation, so the bars are already transparent after the first frame, before any
    // Init.
    list->HideScrollBarStatic = hideScrollBars;
    list->scrollRect = scroll;
    list->content = content;
    // The templates are children of the content too, so GetChildCount includes them and the tests
    // compare it only with an earlier count.
    for (float height : {100.0f, 300.0f}) {
      list->itemTemplates.emplace_back(
          ui_test::MakeUi<engine::RectTransform>("Template", content->GetGameObject(), {0, 0, 300, height}));
    }
    list->onInitializeItem = UIWarpMultiContent::InitializeItemHandler(
        [this](engine::GameObject*, int dataIndex, int templateIndex) {
          filled.emplace_back(dataIndex, templateIndex);
        });
    object->SetActive(true);
    player.Tick(1);
    return list;
  }
  // Keeps the list's own order instead of sorting, so a test can see that a returning item is
  // appended at the end.
  std::vector<int> ActiveData() const {
    std::vector<int> indices;
    for (const UIWarpMultiContentItem* item : list->GetActiveItems()) indices.push_back(item->GetIndex());
    return indices;
  }
  // Needs a list made with MakeList(true), as only then do the bars and their canvas groups exist.
  float Alpha(engine::UI::Scrollbar* bar) const {
    return bar->GetComponent<engine::UI::CanvasGroup>()->GetAlpha();
  }

  engine::UI::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  engine::UI::Scrollbar* verticalBar = nullptr;
  engine::UI::Scrollbar* horizontalBar = nullptr;
  UIWarpMultiContent* list = nullptr;
  Filled filled;
};

TEST_F(WarpMultiContentTest, ItemsOfDifferentTemplatesAreSummedIntoPlaceAndWindow) {
  MakeList();
  list->Init({0, 1, 0});
  // 100 + 10 + 300 + 10 + 100: the gap lies between items, with none after the last.
  EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 520);
  EXPECT_EQ(ActiveData(), (std::vector<int>{0, 1, 2}));  // 300 + 100 after entry 0 is not above 400
  EXPECT_EQ(filled, (Filled{{0, 0}, {1, 1}, {2, 0}}));
  // Each item starts below the sum of the heights and gaps before it: 100 + 10 = 110, then 110 +
  // 300 + 10 = 420. The array is read by data index, not by active order.
  const float expectedY[] = {0, -110, -420};
  for (const UIWarpMultiContentItem* item : list->GetActiveItems()) {
    EXPECT_TRUE(Near(item->GetTransform()->GetLocalPosition(), {0, expectedY[item->GetIndex()], 0}));
    EXPECT_EQ(item->GetGameObject()->GetName(), "0" + std::to_string(item->GetIndex()));
  }

  // Item 0 and its gap end at 110, so at 115 it has left the view, while item 2, from 420 to 520,
  // still reaches into it.
  content->SetAnchoredPosition({0, 115});
  scroll->GetOnValueChanged().Invoke({0, 0.5f});
  EXPECT_EQ(ActiveData(), (std::vector<int>{1, 2}));
  EXPECT_EQ(list->GetRecycledCount(0), 1u);
  // Back at the top, item 0 comes from its template's queue.
  const std::size_t children = content->GetChildCount();
  content->SetAnchoredPosition({0, 0});
  scroll->GetOnValueChanged().Invoke({0, 1});
  // Items 1 and 2 stayed active and kept their places; item 0 joins after them.
  EXPECT_EQ(ActiveData(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(content->GetChildCount(), children);
}

TEST_F(WarpMultiContentTest, InitWithTheSameTemplatesRefreshesWithoutANewLayout) {
  MakeList();
  list->Init({0, 1, 0});
  // A height no layout would give: it survives only if the second Init skips the layout.
  content->SetSizeDelta({300, 999});
  filled.clear();
  list->Init({0, 1, 0});
  EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 999);
  EXPECT_EQ(filled, (Filled{{0, 0}, {1, 1}, {2, 0}}));
  // One more entry makes the templates differ, so the layout runs again: 520 + 10 + 100.
  list->Init({0, 1, 0, 0});
  EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 630);
  list->Init({});
  EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 630) << "an empty list changes nothing";
}

TEST_F(WarpMultiContentTest, LayoutPullsAStartBeyondTheNewEndBack) {
  struct Case {
    float start;
    float expected;
  };
  // The content is 520 high in a view of 400, so 120 is the furthest start. Only a start beyond
  // that end is pulled back; one before the top, such as -30, is left alone.
  for (const Case& c : {Case{400, 120}, Case{50, 50}, Case{-30, -30}}) {
    MakeList();
    content->SetAnchoredPosition({0, c.start});
    list->Init({0, 1, 0});
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, c.expected) << c.start;
  }
}

TEST_F(WarpMultiContentTest, JumpToIndexBottomEndsTheItemAtTheViewsBottom) {
  struct Case {
    int index;
    // The item's end minus the view height, not below 0: index 1 ends at 100 + 10 + 300 = 410 and
    // moves 10, while index 0 ends at 100 and moves nothing.
    float moved;
  };
  // Index 2 ends at 520; an index past the entries sums to the last; a negative one sums nothing.
  for (const Case& c : {Case{2, 120}, Case{99, 120}, Case{1, 10}, Case{0, 0}, Case{-3, 0}}) {
    MakeList();
    list->Init({0, 1, 0});
    const float top = content->GetLocalPosition().y;
    int finished = 0;
    // Drops the fills made by Init, so those found later come from the jump, even where the
    // content does not move.
    filled.clear();
    list->JumpToIndexBottom(c.index, true, System::Action([&finished] { ++finished; }));
    player.Tick(10);
    EXPECT_NEAR(content->GetLocalPosition().y - top, c.moved, 1e-3) << c.index;
    EXPECT_EQ(finished, 1) << c.index;
    EXPECT_FALSE(filled.empty()) << "the completion refreshes with force";
  }
  int finished = 0;
  // With false as the second argument the callback is not run, although the jump gets the same ten
  // frames.
  list->JumpToIndexBottom(2, false, System::Action([&finished] { ++finished; }));
  player.Tick(10);
  EXPECT_EQ(finished, 0);
}

TEST_F(WarpMultiContentTest, ScriptEditsMoveItemsByAFixedStep) {
  MakeList();
  list->Init({1, 1, 0});
  EXPECT_EQ(ActiveData(), (std::vector<int>{0, 1, 2}));
  list->RemoveItemByDataIndex(0);
  EXPECT_EQ(ActiveData(), (std::vector<int>{2})) << "both template-1 items are destroyed";
  list->RemoveItemByDataIndex(0);
  EXPECT_EQ(ActiveData(), (std::vector<int>{2}));
  player.Tick(1);
  list->RemoveItemByDataIndex(0);  // nothing left: nothing happens

  MakeList();
  list->Init({0, 0, 0, 0});
  // A copy of the item pointers, so the same objects can be followed after the edits change the
  // active list.
  std::vector<UIWarpMultiContentItem*> before = list->GetActiveItems();
  ASSERT_EQ(before.size(), 4u);
  const std::size_t children = content->GetChildCount();
  list->InsertItemByTemplateIndex(1, 5);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Wrong template index ! templateIdx: 5"), 1u);
  EXPECT_EQ(content->GetChildCount(), children) << "an invalid template creates nothing";
  list->InsertItemByTemplateIndex(2, 1);
  EXPECT_EQ(list->GetActiveItems().size(), 5u);
  // Item 1 lies before the insertion index and keeps its place; items 2 and 3 move down by 300,
  // without the gap.
  EXPECT_FLOAT_EQ(before[1]->GetTransform()->GetLocalPosition().y, -110);
  EXPECT_FLOAT_EQ(before[2]->GetTransform()->GetLocalPosition().y, -220 - 300);
  EXPECT_FLOAT_EQ(before[3]->GetTransform()->GetLocalPosition().y, -330 - 300);
  // A negative data index moves from the first item on.
  list->InsertItemByTemplateIndex(-2, 0);
  // The step is 300 here as well, although the inserted template is only 100 high.
  EXPECT_FLOAT_EQ(before[0]->GetTransform()->GetLocalPosition().y, -300);
  // Moves the items back up by the same 300, which returns the first one to 0.
  list->RemoveItemByDataIndex(-1);
  EXPECT_FLOAT_EQ(before[0]->GetTransform()->GetLocalPosition().y, 0);
  EXPECT_EQ(list->GetActiveItems().size(), 5u) << "the template-1 item is gone";
}

TEST_F(WarpMultiContentTest, InvalidTemplateIndicesHaveNoItemAndNoSize) {
  MakeList();
  list->Init({0, 7, -1, 0});
  // 100 + 10 + 100: an invalid entry adds neither a height nor a gap, yet it keeps its data index,
  // so the last item is still 3.
  EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 210);
  EXPECT_EQ(ActiveData(), (std::vector<int>{0, 3}));
  // At least once, as the count of messages for one bad entry is not part of what is tested.
  EXPECT_GE(console.CountContaining(engine::LogType::Error, "Wrong template index ! templateIdx: 7"), 1u);
  EXPECT_GE(console.CountContaining(engine::LogType::Error, "Wrong template index ! templateIdx: -1"), 1u);
  EXPECT_TRUE(Near(list->GetItemPosition(3), {0, -110, 0}));
}

TEST_F(WarpMultiContentTest, HiddenScrollBarsShowWhileTheListMoves) {
  MakeList(true);
  EXPECT_FLOAT_EQ(Alpha(verticalBar), 0);
  EXPECT_FLOAT_EQ(Alpha(horizontalBar), 0);
  list->Init({0, 1, 0});
  player.Tick(40);  // whatever the scroll view reported after the layout has run out
  EXPECT_FLOAT_EQ(Alpha(verticalBar), 0);
  // Only y changes, so only the vertical bar appears.
  scroll->GetOnValueChanged().Invoke({0, 0.3f});
  EXPECT_FLOAT_EQ(list->GetScrollBarShowTime(), 0.5f);
  player.Tick(10);
  EXPECT_FLOAT_EQ(Alpha(verticalBar), 1);
  EXPECT_FLOAT_EQ(Alpha(horizontalBar), 0);
  // The first ten frames fall within the show time of 0.5; these thirty more run it out.
  player.Tick(30);
  EXPECT_FLOAT_EQ(Alpha(verticalBar), 0);
  EXPECT_LT(list->GetScrollBarShowTime(), 0);
  const float resting = list->GetScrollBarShowTime();
  // A change below 0.001 does not count as movement, and the timer stops below 0.
  scroll->GetOnValueChanged().Invoke({0, 0.3005f});
  player.Tick(10);
  EXPECT_FLOAT_EQ(list->GetScrollBarShowTime(), resting);
  EXPECT_FLOAT_EQ(Alpha(verticalBar), 0);
}

TEST_F(WarpMultiContentTest, MissingReferencesAreLoggedWithTheTemplateCount) {
  MakeList();
  list->itemTemplates.clear();
  list->Init({0, 1});
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "异常:请检测<Multi>"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "itemTemplates: 0"), 1u);
  EXPECT_TRUE(list->GetActiveItems().empty());
  // With no template and no item left, both calls only have to return.
  list->Clear();
  list->RemoveItemByDataIndex(0);
}

}  // namespace
}  // namespace ui_components_test
