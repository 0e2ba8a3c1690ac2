// The grid recycling list: its window of lines, recycling, layout, jumps and released state.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/engine/ui/ScrollRect.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/WarpListSupport.h"

namespace ui_components_test {
namespace {

using club::UIWarpContent;
using club::UIWarpContentItem;
using Arrangement = UIWarpContent::Arrangement;

class WarpContentTest : public UiComponentsTest {
 protected:
  // A 600 x 1000 scroll view whose content hangs from its top-left corner, the view's pivot, so
  // that the content's local position is its anchored one; cells of 200 x 200, 3 per line, 5
  // lines alive. The callback records every index it fills.
  UIWarpContent* MakeList(Arrangement arrangement) {
    view = ui_test::MakeUi<engine::RectTransform>("Scroll", canvas->GetGameObject(), {0, 0, 600, 1000});
    view->SetPivot({0, 1});
    scroll = view->GetGameObject()->AddComponent<engine::UI::ScrollRect>();
    content = ui_test::MakeUi<engine::RectTransform>("Content", view->GetGameObject(), {0, 0, 600, 1000});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    prefab = engine::GameObject::CreateTemplate("Item");
    prefab->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    list = view->GetGameObject()->AddComponent<UIWarpContent>();
    list->arrangement = arrangement;
    list->maxPerLine = 3;
    list->scrollRect = scroll;
    list->content = content;
    list->goItemPrefab = prefab.get();
    list->onInitializeItem =
        UIWarpContent::InitializeItemHandler([this](engine::GameObject* item, int index) {
          filled.push_back(index);
          EXPECT_EQ(item->GetName(), club::warp_list::PaddedIndexName(index));
        });
    return list;
  }
  static std::vector<int> Indices(const std::vector<UIWarpContentItem*>& items) {
    std::vector<int> indices;
    for (const UIWarpContentItem* item : items) indices.push_back(item->GetIndex());
    std::sort(indices.begin(), indices.end());
    return indices;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }

  engine::RectTransform* view = nullptr;
  engine::UI::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  std::shared_ptr<engine::GameObject> prefab;
  UIWarpContent* list = nullptr;
  std::vector<int> filled;
};

TEST_F(WarpContentTest, AVerticalGridShowsFiveLinesAndRecyclesTheLinesScrolledPast) {
  MakeList(Arrangement::Vertical);
  list->Init(23, true);
  EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 1600);  // 8 lines
  EXPECT_EQ(Indices(list->GetActiveItems()), Range(0, 14));
  EXPECT_EQ(filled, Range(0, 14));
  EXPECT_TRUE(list->GetRecycledItems().empty());

  // Scrolled by the scroll view itself: its value-changed event moves the window to line 2.
  std::vector<UIWarpContentItem*> firstTwoLines;
  for (UIWarpContentItem* item : list->GetActiveItems())
    if (item->GetIndex() < 6) firstTwoLines.push_back(item);
  filled.clear();
  content->SetAnchoredPosition({0, 450});
  player.Tick(1);
  EXPECT_EQ(list->GetFirstLineShown(), 2);
  EXPECT_EQ(Indices(list->GetActiveItems()), Range(6, 20));
  EXPECT_EQ(filled, Range(15, 20));
  // Items 0 to 5 went back to the queue, and the six entering indices took them from it: no
  // item was made.
  EXPECT_TRUE(list->GetRecycledItems().empty());
  EXPECT_EQ(content->GetChildCount(), 15u);
  std::vector<int> reused;
  for (const UIWarpContentItem* item : firstTwoLines) reused.push_back(item->GetIndex());
  std::sort(reused.begin(), reused.end());
  EXPECT_EQ(reused, Range(15, 20));

  // Back on the first line with fewer lines alive (at the very top the normalised position is 1,
  // which the list ignores): the lines past the window stay hidden in the queue.
  list->viewCount = 3;
  content->SetAnchoredPosition({0, 50});
  player.Tick(1);
  EXPECT_EQ(Indices(list->GetActiveItems()), Range(0, 8));
  const std::vector<UIWarpContentItem*> queued = list->GetRecycledItems();
  ASSERT_EQ(queued.size(), 6u);
  for (const UIWarpContentItem* item : queued) {
    EXPECT_EQ(item->GetIndex(), -1);
    EXPECT_EQ(item->GetGameObject()->GetName(), "0-1");
    EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
  }
}

TEST_F(WarpContentTest, ItemsArePlacedAndNamedByIndex) {
  struct Case {
    Arrangement arrangement;
    int index;
    engine::Vector3 position;
  };
  for (const Case& c :
       {Case{Arrangement::Vertical, 7, {200, -400, 0}}, Case{Arrangement::Horizontal, 7, {400, -200, 0}},
        Case{Arrangement::Vertical, 0, {0, 0, 0}}}) {
    UIWarpContent* grid = MakeList(c.arrangement);
    EXPECT_TRUE(Near(grid->GetItemPosition(c.index), c.position)) << c.index;
  }
  list->cellWidthSpace = 10;
  list->cellHeightSpace = 20;
  EXPECT_TRUE(Near(list->GetItemPosition(7), {210, -440, 0}));  // vertical: 2 columns over, 2 lines down

  EXPECT_EQ(club::warp_list::PaddedIndexName(3), "03");
  EXPECT_EQ(club::warp_list::PaddedIndexName(12), "12");
  EXPECT_EQ(club::warp_list::PaddedIndexName(-1), "0-1");
  list->Init(23, true);
  for (const UIWarpContentItem* item : list->GetActiveItems()) {
    EXPECT_TRUE(Near(item->GetTransform()->GetLocalPosition(), list->GetItemPosition(item->GetIndex())));
  }
}

TEST_F(WarpContentTest, InitWithNoItemsHidesThemButKeepsCountSizeLineAndListener) {
  MakeList(Arrangement::Vertical);
  list->Init(23, true);
  list->Init(0, false);
  EXPECT_TRUE(list->GetActiveItems().empty());
  EXPECT_EQ(list->GetRecycledItems().size(), 15u);
  EXPECT_EQ(list->GetItemCount(), 23);
  EXPECT_FLOAT_EQ(content->GetSizeDelta().y, 1600);
  EXPECT_EQ(list->GetFirstLineShown(), 0);
  EXPECT_EQ(scroll->GetOnValueChanged().GetListenerCount(), 1);
  // A later scroll past another first line shows items of the old count again.
  content->SetAnchoredPosition({0, 450});
  scroll->GetOnValueChanged().Invoke({0, 0.25f});
  EXPECT_EQ(Indices(list->GetActiveItems()), Range(6, 20));
}

TEST_F(WarpContentTest, InitPutsAVerticalListBackAtTheTopButAHorizontalOneKeepsItsColumn) {
  MakeList(Arrangement::Vertical);
  list->Init(23, false);
  content->SetAnchoredPosition({0, 450});
  list->Init(23, false);
  EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 0);
  EXPECT_EQ(Indices(list->GetActiveItems()), Range(0, 14));

  MakeList(Arrangement::Horizontal);
  list->Init(23, false);
  EXPECT_FLOAT_EQ(content->GetSizeDelta().x, 1600);
  content->SetAnchoredPosition({-450, 0});
  list->Init(23, false);
  EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, -450);
  EXPECT_EQ(list->GetFirstLineShown(), 2);
  EXPECT_EQ(Indices(list->GetActiveItems()), Range(6, 20));
  list->Init(23, true);
  EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, 0);
  EXPECT_EQ(Indices(list->GetActiveItems()), Range(0, 14));
}

TEST_F(WarpContentTest, ValueChangedEventsOutsideTheirRangeAreIgnored) {
  struct Case {
    Arrangement arrangement;
    engine::Vector2 normalised;
    bool moves;
  };
  const Case cases[] = {
      {Arrangement::Vertical, {0, 0.5f}, true},     {Arrangement::Vertical, {0, -3.9f}, true},
      {Arrangement::Vertical, {0, -4}, false},      {Arrangement::Vertical, {0, 1}, false},
      {Arrangement::Vertical, {0, 1.2f}, false},    {Arrangement::Horizontal, {0.5f, 0}, true},
      {Arrangement::Horizontal, {0, 0.5f}, false},  {Arrangement::Horizontal, {1, 0.5f}, false},
      {Arrangement::Horizontal, {-0.1f, 0}, false},
  };
  for (const Case& c : cases) {
    MakeList(c.arrangement);
    list->Init(23, true);
    content->SetAnchoredPosition(c.arrangement == Arrangement::Vertical ? engine::Vector2{0, 450}
                                                                        : engine::Vector2{-450, 0});
    scroll->GetOnValueChanged().Invoke(c.normalised);
    EXPECT_EQ(list->GetFirstLineShown(), c.moves ? 2 : 0)
        << static_cast<int>(c.arrangement) << " " << c.normalised.x << ", " << c.normalised.y;
  }
}

TEST_F(WarpContentTest, JumpsTweenTheContentWithinItsLength) {
  MakeList(Arrangement::Vertical);
  list->Init(23, true);
  const float top = content->GetLocalPosition().y;
  struct Case {
    const char* what;
    void (*jump)(UIWarpContent&);
    float moved;
  };
  const Case cases[] = {
      {"item 20 is capped at content minus view height", [](UIWarpContent& l) { l.JumpToIndex(20); }, 600},
      {"item 4 lies on line 1", [](UIWarpContent& l) { l.JumpToIndex(4); }, 200},
      {"a percent above 1 counts as 1", [](UIWarpContent& l) { l.JumpToPosByPercent(1.5f); }, 600},
      {"half way", [](UIWarpContent& l) { l.JumpToPosByPercent(0.5f); }, 300},
      {"a negative percent counts as 0", [](UIWarpContent& l) { l.JumpToPosByPercent(-2); }, 0},
  };
  for (const Case& c : cases) {
    c.jump(*list);
    player.Tick(12);
    EXPECT_NEAR(content->GetLocalPosition().y - top, c.moved, 1e-3) << c.what;
    EXPECT_NEAR(content->GetAnchoredPosition().y, c.moved, 1e-3) << c.what;
  }
}

TEST_F(WarpContentTest, JumpToIndexNewPutsTheItemBeforeTheIndexAtTheRightEdge) {
  MakeList(Arrangement::Horizontal);
  list->maxPerLine = 1;
  list->Init(30, true);
  const float start = content->GetLocalPosition().x;
  list->JumpToIndexNew(6);  // item 5 ends at 1200, 600 past the right edge of the view
  player.Tick(40);
  EXPECT_NEAR(content->GetLocalPosition().x - start, -600, 1e-3);
  list->JumpToIndexNew(2);  // within the view: back to the start
  player.Tick(40);
  EXPECT_NEAR(content->GetLocalPosition().x - start, 0, 1e-3);
}

// Indexes come from scripts (math.huge arrives as the int range's low end): held within the list
// before any arithmetic, the far ones jump as the first or the last item would.
TEST_F(WarpContentTest, JumpToIndexNewHoldsFarIndexesWithinTheList) {
  MakeList(Arrangement::Horizontal);
  list->maxPerLine = 1;
  list->Init(30, true);
  const float start = content->GetLocalPosition().x;
  list->JumpToIndexNew(30);
  player.Tick(40);
  const float last = content->GetLocalPosition().x - start;
  struct Case {
    int index;
    float moved;
  };
  for (const Case& c : {Case{INT32_MIN, 0}, Case{INT32_MAX, last}, Case{-5, 0}, Case{31, last}}) {
    list->JumpToIndexNew(c.index);
    player.Tick(40);
    EXPECT_NEAR(content->GetLocalPosition().x - start, c.moved, 1e-3) << c.index;
  }
}

TEST_F(WarpContentTest, InsertItemReplacesTheItemAtThePositionAndQueuesIt) {
  MakeList(Arrangement::Vertical);
  list->Init(23, true);
  UIWarpContentItem* displaced = list->GetActiveItems()[2];
  filled.clear();
  list->InsertItem(2);
  EXPECT_EQ(filled, Range(1, 5));
  const std::vector<UIWarpContentItem*> active = list->GetActiveItems();
  EXPECT_EQ(active.size(), 19u);
  EXPECT_EQ(std::count(active.begin(), active.end(), displaced), 0);
  const std::vector<UIWarpContentItem*> queued = list->GetRecycledItems();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0], displaced);
  EXPECT_EQ(displaced->GetIndex(), -1);
  EXPECT_FALSE(displaced->GetGameObject()->ActiveSelf());
  // Every item object is in exactly one of the two collections.
  std::set<const UIWarpContentItem*> known(active.begin(), active.end());
  known.insert(queued.begin(), queued.end());
  EXPECT_EQ(known.size(), content->GetChildCount());

  // Index 0 fills no -1, and the layout after it recycles the item of index -1; at a position
  // past the list the five are appended, and recycled by the layout as they lie past the window.
  MakeList(Arrangement::Vertical);
  list->Init(2, true);
  filled.clear();
  list->InsertItem(0);
  EXPECT_EQ(filled, Range(0, 3));
  EXPECT_EQ(Indices(list->GetActiveItems()), (std::vector<int>{0, 1, 1, 2, 3}));
  list->InsertItem(40);
  EXPECT_EQ(list->GetActiveItems().size(), 5u);
  EXPECT_EQ(list->GetActiveItems().size() + list->GetRecycledItems().size(), content->GetChildCount());
}

TEST_F(WarpContentTest, AfterRemoveItemOrDestructionEveryCallDoesNothing) {
  for (bool destroy : {false, true}) {
    MakeList(Arrangement::Vertical);
    list->Init(23, true);
    if (destroy) {
      engine::Ref<UIWarpContent> gone(list);
      engine::DestroyImmediate(list);
      EXPECT_FALSE(gone);
      content->SetAnchoredPosition({0, 450});
      scroll->GetOnValueChanged().Invoke({0, 0.25f});  // the old listener finds no list
      continue;
    }
    list->RemoveItem(5);
    EXPECT_TRUE(list->IsReleased());
    EXPECT_TRUE(list->GetActiveItems().empty());
    EXPECT_EQ(content->GetChildCount(), 15u) << "the items stay in the scene";
    content->SetAnchoredPosition({0, 450});
    scroll->GetOnValueChanged().Invoke({0, 0.25f});
    list->InsertItem(1);
    list->JumpToIndex(3);
    list->JumpToIndexNew(3);
    list->JumpToPosByPercent(0.5f);
    list->RemoveItem(0);
    EXPECT_EQ(content->GetChildCount(), 15u);
    list->Init(23, true);
    EXPECT_EQ(console.CountContaining(engine::LogType::Error, "异常:请检测<Scroll>"), 1u);
    EXPECT_TRUE(list->GetActiveItems().empty());
  }
}

TEST_F(WarpContentTest, BadCellSizesAndCountsNeverDivideByZero) {
  struct Case {
    float cellHeight;
    float cellHeightSpace;
    int maxPerLine;
    int firstLine;
    engine::Vector3 item3;
  };
  // cell 0, a step that cancels out, a negative step, and per-line counts below 1.
  for (const Case& c :
       {Case{0, 0, 3, 0, {0, 0, 0}}, Case{100, -100, 3, 0, {0, 0, 0}}, Case{-50, 0, 3, 0, {0, 50, 0}},
        Case{200, 0, 0, 2, {0, -600, 0}}, Case{200, 0, -4, 2, {0, -600, 0}}}) {
    MakeList(Arrangement::Vertical);
    list->cellHeight = c.cellHeight;
    list->cellHeightSpace = c.cellHeightSpace;
    list->maxPerLine = c.maxPerLine;
    list->Init(23, true);
    content->SetAnchoredPosition({0, 450});
    scroll->GetOnValueChanged().Invoke({0, 0.5f});
    EXPECT_EQ(list->GetFirstLineShown(), c.firstLine) << c.cellHeight << " " << c.maxPerLine;
    EXPECT_TRUE(Near(list->GetItemPosition(3), c.item3)) << c.cellHeight << " " << c.maxPerLine;
  }
  // Far past any line: the line number stays an int.
  content->SetAnchoredPosition({0, 1e30f});
  scroll->GetOnValueChanged().Invoke({0, 0.5f});
  EXPECT_TRUE(list->GetActiveItems().empty());
}

TEST_F(WarpContentTest, MissingReferencesAreLoggedByInitAndAddChild) {
  MakeList(Arrangement::Vertical);
  list->goItemPrefab = nullptr;
  list->Init(23, true);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "异常:请检测<Scroll>"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "content: Content (RectTransform)"), 1u);
  EXPECT_TRUE(list->GetActiveItems().empty());
  EXPECT_EQ(UIWarpContent::addChild(nullptr, content), nullptr);
  EXPECT_EQ(UIWarpContent::addChild(prefab.get(), nullptr), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "异常。UIWarpContent.addChild"), 2u);
  // A clone takes the parent's layer and keeps its local placement.
  content->GetGameObject()->SetLayer(5);
  dynamic_cast<engine::RectTransform*>(prefab->GetTransform())->SetAnchoredPosition({7, 8});
  engine::GameObject* clone = UIWarpContent::addChild(prefab.get(), content);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetLayer(), 5);
  EXPECT_EQ(clone->GetParent(), content->GetGameObject());
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(clone->GetTransform())->GetAnchoredPosition(),
            (engine::Vector2{7, 8}));
}

}  // namespace
}  // namespace ui_components_test
