// The looping snap list: spacing and layout, the endless index mapping, selection and snapping.
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/Tween.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/lists/UIWarpLoopContent.h"

namespace ui_components_test {
namespace {

using club::UIWarpLoopContent;
using club::UIWarpLoopContentItem;

class WarpLoopContentTest : public UiComponentsTest {
 protected:
  // A horizontal list on a scroll view of the given width, with 100-wide items (the template
  // sits in the content); the component starts once everything is set. The callbacks record
  // (index -> data index) and every selection.
  UIWarpLoopContent* MakeLoop(bool endless, float viewWidth, float cellWidth = 100, float space = 10) {
    engine::GameObject* object = engine::GameObject::Create("Loop", canvas->GetGameObject());
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({viewWidth, 200});
    scroll = object->AddComponent<engine::UI::ScrollRect>();
    content = ui_test::MakeUi<engine::RectTransform>("Content", object, {0, 0, viewWidth, 200});
    content->SetPivot({0, 0.5f});
    scroll->SetContent(content);
    templ = ui_test::MakeUi<engine::RectTransform>("Item", content->GetGameObject(), {0, 0, cellWidth, 200});
    list = object->AddComponent<UIWarpLoopContent>();
    list->isEndless = endless;
    list->defaultCellSpace = space;
    list->content = content;
    list->itemTemplate = templ;
    list->onInitializeItem = UIWarpLoopContent::InitializeItemHandler(
        [this](engine::GameObject*, int index, int dataIndex) { dataOf[index] = dataIndex; });
    list->onSelectIndex =
        UIWarpLoopContent::SelectIndexHandler([this](engine::GameObject* item, int index, int dataIndex) {
          selections.push_back({item, index, dataIndex});
        });
    object->SetActive(true);
    return list;
  }
  std::set<int> Indices() const {
    std::set<int> indices;
    for (const UIWarpLoopContentItem* item : list->GetActiveItems()) indices.insert(item->GetIndex());
    return indices;
  }
  // Moves the content and lets the scroll view tell the list.
  // Lets every snap and the scroll view come to rest.
  void Settle() { player.Tick(60); }
  void ScrollTo(float x) {
    content->SetAnchoredPosition({x, 0});
    scroll->GetOnValueChanged().Invoke({0.5f, 0.5f});
  }

  struct Selection {
    engine::GameObject* item;
    int index;
    int dataIndex;
  };
  engine::UI::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  engine::RectTransform* templ = nullptr;
  UIWarpLoopContent* list = nullptr;
  std::map<int, int> dataOf;
  std::vector<Selection> selections;
};

TEST_F(WarpLoopContentTest, AnEndlessListMapsEveryIndexOntoItsDataCyclically) {
  MakeLoop(true, 600, 100, 0);
  list->Init(3);
  EXPECT_EQ(scroll->GetMovementType(), engine::UI::ScrollRect::MovementType::Unrestricted);
  ScrollTo(400);   // window -3..0
  ScrollTo(-800);  // window 3..6
  const std::map<int, int> expected = {{-2, 1}, {-1, 2}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}};
  for (const auto& [index, dataIndex] : expected) {
    ASSERT_TRUE(dataOf.count(index)) << index;
    EXPECT_EQ(dataOf[index], dataIndex) << index;
  }
  for (const UIWarpLoopContentItem* item : list->GetActiveItems()) {
    EXPECT_EQ(item->GetGameObject()->GetName(), std::to_string(item->GetIndex()));
  }
}

TEST_F(WarpLoopContentTest, ABoundedListSpreadsShortListsOverTheView) {
  MakeLoop(false, 600);
  list->Init(5);
  EXPECT_FLOAT_EQ(list->GetSpacing(), 20);
  EXPECT_EQ(scroll->GetMovementType(), engine::UI::ScrollRect::MovementType::Elastic);
  EXPECT_FLOAT_EQ(content->GetSizeDelta().x, 1080);
  EXPECT_EQ(content->GetAnchorMin(), (engine::Vector2{0, 0.5f}));
  EXPECT_EQ(templ->GetAnchorMax(), (engine::Vector2{0, 0.5f}));
  EXPECT_EQ(Indices(), (std::set<int>{0, 1, 2, 3}));  // the window -2..3 inside the list
  for (const UIWarpLoopContentItem* item : list->GetActiveItems()) {
    auto* rect = dynamic_cast<engine::RectTransform*>(item->GetTransform());
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 300 + 120.0f * static_cast<float>(item->GetIndex()));
  }
  EXPECT_EQ(list->GetSelectedDataIndex(), 0);

  MakeLoop(false, 600);
  list->Init(10);
  EXPECT_FLOAT_EQ(list->GetSpacing(), 10);
  EXPECT_FLOAT_EQ(content->GetSizeDelta().x, 600 + 110.0f * 9);
}

TEST_F(WarpLoopContentTest, PulledPastItsLastItemABoundedListKeepsTheLastSelected) {
  MakeLoop(false, 600);
  list->Init(5);
  ScrollTo(-550);  // 70 units beyond item 4's centre
  EXPECT_EQ(list->GetSelectedDataIndex(), 4);
  EXPECT_EQ(Indices(), (std::set<int>{2, 3, 4}));
  ScrollTo(200);  // pulled before the first
  EXPECT_EQ(list->GetSelectedDataIndex(), 0);
}

TEST_F(WarpLoopContentTest, InitSnapsAtOnceOnlyWhenNothingIsSelected) {
  MakeLoop(false, 600);
  list->Init(5);
  ASSERT_NE(list->GetSnapTween(), nullptr);
  EXPECT_FLOAT_EQ(list->GetSnapTween()->GetDuration(), 0.001f);
  Settle();
  EXPECT_EQ(list->GetSnapTween(), nullptr);

  list->Init(5);  // a selection: the resting list snaps over the move duration
  ASSERT_NE(list->GetSnapTween(), nullptr);
  EXPECT_FLOAT_EQ(list->GetSnapTween()->GetDuration(), 0.5f);

  list->Clear();
  EXPECT_EQ(list->GetSelectedDataIndex(), -1);
  EXPECT_TRUE(list->GetActiveItems().empty());
  EXPECT_EQ(list->GetItemCount(), 5);
  list->Init(5);
  ASSERT_NE(list->GetSnapTween(), nullptr);
  EXPECT_FLOAT_EQ(list->GetSnapTween()->GetDuration(), 0.001f);
}

TEST_F(WarpLoopContentTest, SnapsCentreTheNearestItemAndADragCancelsThem) {
  MakeLoop(false, 600);
  list->Init(5);
  Settle();
  // Let go between items 2 and 3, nearer 2: fast at first, then slow, the list snaps to 2.
  ScrollTo(-250);
  EXPECT_EQ(list->GetSnapTween(), nullptr);
  ScrollTo(-250);
  ASSERT_NE(list->GetSnapTween(), nullptr);
  Settle();
  EXPECT_NEAR(content->GetAnchoredPosition().x, -240, 1e-2);
  EXPECT_EQ(list->GetSelectedDataIndex(), 2);

  // A drag that ends without movement refreshes and snaps the list at rest.
  engine::UI::PointerEventData data;
  list->OnBeginDrag(data);
  EXPECT_EQ(list->GetSnapTween(), nullptr);
  list->OnEndDrag(data);
  ASSERT_NE(list->GetSnapTween(), nullptr);
  EXPECT_FLOAT_EQ(list->GetSnapTween()->GetDuration(), 0.5f);
  // A drag begin finishes the running snap; an end with movement leaves it to the scroll view.
  list->OnBeginDrag(data);
  EXPECT_EQ(list->GetSnapTween(), nullptr);
  data.delta = {5, 0};
  list->OnEndDrag(data);
  EXPECT_EQ(list->GetSnapTween(), nullptr);

  list->SetIndex(4, false);
  Settle();
  EXPECT_NEAR(content->GetAnchoredPosition().x, -480, 1e-2);
  EXPECT_EQ(list->GetSelectedDataIndex(), 4);
}

TEST_F(WarpLoopContentTest, ASnapAskedForByTheSelectHandlerKeepsRunning) {
  MakeLoop(false, 600);
  list->Init(5);
  Settle();
  bool asked = false;
  list->onSelectIndex =
      UIWarpLoopContent::SelectIndexHandler([this, &asked](engine::GameObject*, int, int dataIndex) {
        if (dataIndex != 2 || asked) return;
        asked = true;
        list->SetIndex(4, false);
      });
  list->SetIndex(2, true);  // the snap ends at once and selects item 2 as it finishes; the handler asks for 4
  Settle();
  EXPECT_TRUE(asked);
  EXPECT_NEAR(content->GetAnchoredPosition().x, -480, 1e-2);
  EXPECT_EQ(list->GetSelectedDataIndex(), 4);
}

// Scripts set the move's duration: one that is no length (NaN, infinite, negative) moves at once.
TEST_F(WarpLoopContentTest, AMoveDurationThatIsNoLengthMovesAtOnce) {
  MakeLoop(false, 600);
  list->Init(5);
  Settle();
  for (float duration : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f}) {
    list->moveDuration = duration;
    list->SetIndex(4, false);
    player.Tick(1);
    EXPECT_NEAR(content->GetAnchoredPosition().x, -480, 1e-2) << duration;
    list->SetIndex(0, false);
    player.Tick(1);
  }
}

TEST_F(WarpLoopContentTest, TheSelectionIsToldAgainWhenTheSameItemHoldsOtherData) {
  MakeLoop(true, 100, 100, 0);  // one item wide: a window of two
  list->Init(3);
  ScrollTo(100);  // index -1 (data 2) is centred, on the item made last
  ASSERT_FALSE(selections.empty());
  const Selection wrapped = selections.back();
  EXPECT_EQ(wrapped.index, -1);
  EXPECT_EQ(wrapped.dataIndex, 2);
  ScrollTo(300);  // the same item comes back for index -3, data 0
  ASSERT_GE(selections.size(), 2u);
  EXPECT_EQ(selections.back().item, wrapped.item);
  EXPECT_EQ(selections.back().index, -3);
  EXPECT_EQ(selections.back().dataIndex, 0);
  const std::size_t told = selections.size();
  ScrollTo(300);
  EXPECT_EQ(selections.size(), told) << "the same item with the same data is not told again";
}

TEST_F(WarpLoopContentTest, NoItemsOrNoStepGiveNoWindowInsteadOfADivisionByZero) {
  MakeLoop(true, 600);
  list->SetIndex(3, true);  // before Init: the snap completes into a refresh of no items
  player.Tick(3);
  EXPECT_TRUE(list->GetActiveItems().empty());

  MakeLoop(false, 0, 0, 0);  // no view and no cell: a step of 0
  list->Init(3);
  ScrollTo(-50);
  player.Tick(3);
  EXPECT_TRUE(list->GetActiveItems().empty());

  // A frame step of 0: no speed, so no snap decision.
  MakeLoop(false, 600);
  list->Init(5);
  Settle();
  player.Tick(1, 0.0);
  ScrollTo(-250);
  ScrollTo(-250);
  EXPECT_EQ(list->GetSnapTween(), nullptr);
}

TEST_F(WarpLoopContentTest, MissingReferencesAreLogged) {
  engine::GameObject* bare = engine::GameObject::Create("Bare", canvas->GetGameObject());
  bare->AddComponent<engine::RectTransform>();
  UIWarpLoopContent* lonely = bare->AddComponent<UIWarpLoopContent>();
  EXPECT_EQ(
      console.CountContaining(engine::LogType::Error, "UIWarpLoopContent must be placed on a ScrollRect"),
      1u);
  lonely->Init(4);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "异常:请检测<Bare>"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "count: 4"), 1u);
  lonely->SetIndex(2, true);
  player.Tick(2);
  lonely->Clear();
}

}  // namespace
}  // namespace ui_components_test
