// Page views: the page-snapping scroll view and the scroll bar page switcher.
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/lists/UIPageView.h"
#include "ui/lists/UIScrollbarPageSwitcher.h"

namespace {

using engine::GameObject;
using engine::UI::ScrollRect;

// Runs two paging components through the engine's own frame loop and checks which page they settle
// on. The page view is driven by setting the scroll position on both sides of a begin and an end
// call, and reports page turns to a callback that fills a vector. The bar switcher is driven by
// fed mouse positions or by toggles, and moves a scroll bar over several frames. Glides need ticks
// after the call that starts them, so tests read a position only once frames have passed.
class PageViewTest : public ui_components_test::UiComponentsTest {
 protected:
  // A horizontal view 400 wide over a content of `pages` children, 2000 wide whatever their number.
  club::UIPageView* MakeView(int pages) {
    GameObject* object = GameObject::Create("Pages", canvas->GetGameObject());
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 300});
    // The scroll view goes on before the page view, whose creation step looks for one on its own
    // object and logs a failure without it.
    scroll = object->AddComponent<ScrollRect>();
    scroll->SetVertical(false);
    // Unrestricted movement lets tests place the view outside 0 to 1, such as at -0.2 or 1.2,
    // without it being pulled back.
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    GameObject* content = GameObject::Create("Content", object);
    auto* rect = content->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({2000, 300});
    scroll->SetContent(rect);
    for (int i = 0; i < pages; ++i) GameObject::Create("Page", content)->AddComponent<engine::RectTransform>();
    view = object->AddComponent<club::UIPageView>();
    view->Init(System::Action_int([this](int page) { calls.push_back(page); }));
    return view;
  }
  // The begin call must fall between the two positions, since the length of a drag counts from
  // where the scroll stood at that moment. No frame runs inside, so no glide can disturb the
  // distance. Null event data is enough because the view goes by the scroll position.
  void Drag(float from, float to) {
    scroll->SetHorizontalNormalizedPosition(from);
    view->OnBeginDrag(nullptr);
    EXPECT_TRUE(view->IsDragging());
    scroll->SetHorizontalNormalizedPosition(to);
    view->OnEndDrag(nullptr);
    EXPECT_FALSE(view->IsDragging());
  }

  ScrollRect* scroll = nullptr;
  club::UIPageView* view = nullptr;
  std::vector<int> calls;
};

TEST_F(PageViewTest, FivePagesTurnOnlyOnLongEnoughDrags) {
  MakeView(5);
  ASSERT_TRUE(view->GetPagePositions().has_value());
  // Five children give four gaps, so page i stands at i / 4.
  EXPECT_EQ(*view->GetPagePositions(), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));

  Drag(0.5f, 0.52f);  // under 0.025 of the way to the next page
  EXPECT_TRUE(calls.empty());
  // A drag that is too short leaves the current page alone: it stays 0 although 0.5 is the place
  // of page 2.
  EXPECT_EQ(view->GetCurrentPage(), 0);
  // From 0.5, which is page 2, forward by 0.1: page 3.
  Drag(0.5f, 0.6f);
  EXPECT_EQ(calls, (std::vector<int>{3}));
  EXPECT_EQ(view->GetCurrentPage(), 3);
  // However far it goes, a drag turns one page; backwards from the first turns none.
  Drag(0.5f, 0.05f);
  // The drag travels 0.45 and ends nearest to page 0, yet the result is page 2 minus one.
  EXPECT_EQ(calls.back(), 1);
  calls.clear();
  Drag(0.0f, -0.2f);
  EXPECT_TRUE(calls.empty());
  // The page was 1 before this drag, so the 0 was taken from the starting position and stored
  // without a callback.
  EXPECT_EQ(view->GetCurrentPage(), 0);
  // Toward the next page from the last keeps the last page and calls nothing.
  Drag(0.95f, 1.2f);
  EXPECT_TRUE(calls.empty());
  // The start at 0.95 is nearer to page 4 at 1 than to page 3 at 0.75, so page 4 is the one kept.
  EXPECT_EQ(view->GetCurrentPage(), 4);
}

TEST_F(PageViewTest, JumpToCallsBackForExistingPagesAndTheViewGlidesThere) {
  MakeView(5);
  scroll->SetHorizontalNormalizedPosition(0);
  // These are the nearest indices outside the valid range of 0 to 4.
  for (int page : {5, -1}) view->JumpTo(page);
  EXPECT_TRUE(calls.empty());
  view->JumpTo(2);
  EXPECT_EQ(calls, (std::vector<int>{2}));
  // Speed 5 times 0.1 s gives 0.5, so the first step goes from 0 to half of the target 0.5, which
  // is 0.25.
  player.Tick(1, 0.1);  // a step of half the way at speed 5
  EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0.25f, 1e-3f);
  // A glide that covers a share of the remaining way comes close but need not land exactly, hence
  // the tolerance below.
  player.Tick(60, 0.1);
  EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0.5f, 1e-3f);
  // No glide while dragging.
  view->OnBeginDrag(nullptr);
  scroll->SetHorizontalNormalizedPosition(0.9f);
  player.Tick(5, 0.1);
  EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0.9f, 1e-3f);
}

TEST_F(PageViewTest, OneChildHasNoPagesAndGlidesToTheStart) {
  MakeView(1);
  EXPECT_FALSE(view->GetPagePositions().has_value());
  // Index 0 is refused too, because without page positions there is no page to jump to.
  view->JumpTo(0);
  EXPECT_TRUE(calls.empty());
  Drag(0.5f, 0.9f);
  EXPECT_TRUE(calls.empty());
  scroll->SetHorizontalNormalizedPosition(0.8f);
  // Neither the jump nor the drag gave the view a new target, so it glides back to 0.
  player.Tick(60, 0.1);
  EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0, 1e-3f);
}

TEST_F(PageViewTest, AViewWithoutScrollViewFailsAsANullReference) {
  GameObject* object = GameObject::Create("Bare", canvas->GetGameObject());
  auto* bare = object->AddComponent<club::UIPageView>();
  EXPECT_EQ(console.CountContaining("no scroll view"), 1u) << "the creation step's failure is logged";
  EXPECT_THROW(bare->Init(System::Action_int()), engine::NullReferenceError);
  // Unlike Init, these calls and the frame updates must return quietly; an exception from one of
  // them would fail the test.
  bare->JumpTo(0);
  bare->OnBeginDrag(nullptr);
  bare->OnEndDrag(nullptr);
  player.Tick(2);
}

// Seven toggles share one group, two more than the switcher has bar values for, so tests can reach
// past the end of that table.
class ScrollbarPageSwitcherTest : public ui_components_test::UiComponentsTest {
 protected:
  ScrollbarPageSwitcherTest() {
    GameObject* barObject = GameObject::Create("Bar", canvas->GetGameObject());
    barObject->AddComponent<engine::RectTransform>();
    bar = barObject->AddComponent<engine::UI::Scrollbar>();
    // A start away from 0 makes it visible that the switcher itself puts the bar to 0.
    bar->SetValue(0.6f);
    GameObject* row = GameObject::Create("Row", canvas->GetGameObject());
    group = row->AddComponent<engine::UI::ToggleGroup>();
    for (int i = 0; i < 7; ++i) {
      auto* toggle = GameObject::Create("Tab", row)->AddComponent<engine::UI::Toggle>();
      toggle->SetGroup(group);
      toggle->SetIsOnWithoutNotify(i == 0);
      toggles.push_back(toggle);
    }
    switcher = canvas->GetGameObject()->AddComponent<club::UIScrollbarPageSwitcher>();
    switcher->m_Scrollbar = bar;
    switcher->sola = row;
    // The bar and the row are assigned after the component is added, so the first frame has to run
    // before the switcher can have gathered the toggles.
    player.Tick(1);
  }
  // The event data stays blank because the switcher reads the pointer from the engine's input.
  // Each fed position needs a frame before the call that uses it.
  void Drag(float fromX, float toX) {
    engine::UI::PointerEventData data;
    engine::Input::FeedMousePosition({fromX, 300});
    player.Tick(1);
    switcher->OnBeginDrag(data);
    engine::Input::FeedMousePosition({toX, 300});
    player.Tick(1);
    switcher->OnEndDrag(data);
  }
  // The position of the first toggle that is on.
  int On() const {
    for (std::size_t i = 0; i < toggles.size(); ++i)
      if (toggles[i]->GetIsOn()) return static_cast<int>(i);
    return -1;
  }

  engine::UI::Scrollbar* bar = nullptr;
  engine::UI::ToggleGroup* group = nullptr;
  std::vector<engine::UI::Toggle*> toggles;
  club::UIScrollbarPageSwitcher* switcher = nullptr;
};

TEST_F(ScrollbarPageSwitcherTest, ASwitchedOnToggleGlidesTheBarToItsValue) {
  EXPECT_EQ(switcher->GetToggles().size(), 7u);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0);
  const std::vector<float> values = {0, 0.2513853f, 0.4994832f, 0.75f, 0.999f};
  // The order goes both up and down the table, and ends on 1 so that the last check knows which
  // target was kept.
  for (int position : {2, 4, 1}) {
    toggles[static_cast<std::size_t>(position)]->SetIsOn(true);
    EXPECT_TRUE(switcher->IsAnimating());
    EXPECT_FLOAT_EQ(switcher->GetTarget(), values[static_cast<std::size_t>(position)]);
    player.Tick(2);
    EXPECT_NE(bar->GetValue(), switcher->GetTarget()) << "a glide, not a jump";
    player.Tick(120);
    EXPECT_FALSE(switcher->IsAnimating());
    // An exact match after the animation means that the bar finishes on the target itself and not
    // just near it.
    EXPECT_FLOAT_EQ(bar->GetValue(), values[static_cast<std::size_t>(position)]);
  }
  // Past the table: animating, the target kept.
  toggles[6]->SetIsOn(true);
  EXPECT_TRUE(switcher->IsAnimating());
  EXPECT_FLOAT_EQ(switcher->GetTarget(), values[1]);
}

TEST_F(ScrollbarPageSwitcherTest, LongDragsMoveTheSelectionAndShortOnesSwitchBackToIt) {
  Drag(700, 550);  // leftward by 150: the next toggle
  EXPECT_EQ(switcher->GetSelectedIndex(), 1);
  EXPECT_EQ(On(), 1);
  Drag(700, 560);
  EXPECT_EQ(On(), 2);
  Drag(500, 650);  // rightward: the previous one
  EXPECT_EQ(switcher->GetSelectedIndex(), 1);
  EXPECT_EQ(On(), 1);
  // A tap moves the toggle but not the selection: a short drag switches back.
  toggles[4]->SetIsOn(true);
  EXPECT_EQ(switcher->GetSelectedIndex(), 1);
  // Only 60 to the left, too short to count, so toggle 4 gives way to the selected toggle 1.
  Drag(600, 540);
  EXPECT_EQ(switcher->GetSelectedIndex(), 1);
  EXPECT_EQ(On(), 1);
  EXPECT_TRUE(switcher->IsAnimating());
  // The ends hold.
  for (int i = 0; i < 8; ++i) Drag(700, 500);
  // Five of the eight drags lead from 1 to 6, and the other three must change nothing.
  EXPECT_EQ(On(), 6);
  Drag(300, 500);
  Drag(300, 500);
  // Two steps back from 6 give 4; had the index run on past the end, toggle 6 would still be on or
  // the result would be higher.
  EXPECT_EQ(On(), 4);
}

}  // namespace
