/*
 * Runs a snapping list of ten through frames and follows the content's position together with two
 * callback records, `nearest` and `finished`. SetUp puts the pivots and callbacks in place before
 * InitListView, and each test lets the list fill before it expects a snap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/listview/ListViewFixture.h"

using namespace listview_test;
using RecycleScrollView::ListItemAction;

namespace {

// A snapping vertical list of 10: item centres snap to the viewport's centre. With the content at
// 0, item 1's centre is 40 above the viewport's.
class SnapTest : public ::testing::Test {
 protected:
  ListFixture f{ListArrangement::TopToBottom};
  std::vector<int> nearest;
  std::vector<int> finished;

  void SetUp() override {
    f.list->mItemSnapEnable = true;
    f.list->mViewPortSnapPivot = {0.5f, 0.5f};
    f.list->mItemSnapPivot = {0.5f, 0.5f};
    f.list->mOnSnapNearestChanged = ListItemAction([this](OrvaneListViewTwo*, OrvanelistVItem2* item) {
      nearest.push_back(item->GetItemIndex());
    });
    f.list->mOnSnapItemFinished = ListItemAction([this](OrvaneListViewTwo*, OrvanelistVItem2* item) {
      finished.push_back(item->GetItemIndex());
    });
    f.list->InitListView(10, f.RowFactory());
  }

  float Y() const { return f.content->GetAnchoredPosition().y; }
};

}  // namespace

TEST_F(SnapTest, SettlesOnTheNearestItemOverFrames) {
  f.Frame();
  EXPECT_TRUE(nearest.empty()) << "the first frame only fills";
  f.Frame();
  // Item 1 spans 110 to 210, so its centre at 160 is 40 from the viewport's 200, while items 0 and
  // 2 are 150 and 70 away.
  EXPECT_EQ(nearest, std::vector<int>{1});
  EXPECT_FLOAT_EQ(f.list->GetShownItemByItemIndex(1)->GetDistanceWithViewPortSnapCenter(), 40);
  EXPECT_LT(Y(), 0);
  EXPECT_GT(Y(), -40) << "a smoothed move, not a jump";
  f.Frame(200);
  EXPECT_EQ(finished, std::vector<int>{1});
  EXPECT_NEAR(Y(), -40, 0.1);
  EXPECT_EQ(f.list->GetCurSnapNearestItemIndex(), 1);
  EXPECT_EQ(nearest, std::vector<int>{1}) << "the nearest item did not change";

  // Moving the panel announces the nearest item even when it is the same.
  f.list->MovePanelToItemIndex(1, 160);
  EXPECT_EQ(nearest, (std::vector<int>{1, 1}));
}

TEST_F(SnapTest, NoSnapWhileDraggingOrFast) {
  f.Frame();
  engine::UI::PointerEventData drag;
  f.list->OnBeginDrag(drag);
  f.Frame(20);
  EXPECT_FLOAT_EQ(Y(), 0);
  f.list->OnEndDrag(drag);
  f.scroll->SetVelocity({0, 5000});
  // Updates the list alone, without a frame of the player, so it sees the velocity exactly as just
  // set.
  f.list->Update();
  EXPECT_TRUE(finished.empty());
  f.scroll->SetVelocity({0, 0});
  f.Frame(200);
  EXPECT_EQ(finished, std::vector<int>{1});
}

TEST_F(SnapTest, TargetsAreClampedAndTheSpeedCapped) {
  f.Frame(200);
  finished.clear();
  struct Case {
    float cap;
    float perFrame;  // the cap times the 0.02 s frame; 0 or less uses the list's 3400
  };
  for (const Case& c : {Case{-1, 68}, Case{0, 68}, Case{100, 2}}) {
    // The target is several items ahead, so the cap and not the smoothing sets the step: 3400 *
    // 0.02 = 68.
    f.list->SetSnapTargetItemIndex(500, c.cap);
    const float before = Y();
    f.Frame();
    EXPECT_NEAR(Y() - before, c.perFrame, 1e-3) << c.cap;
  }
  f.list->SetSnapTargetItemIndex(500, -1);
  f.Frame(400);
  // Calling back() on an empty vector is undefined, so an empty record has to end the test here.
  ASSERT_FALSE(finished.empty());
  EXPECT_EQ(finished.back(), 9) << "the index is held to the count";

  // A running move finishes at once.
  f.list->SetSnapTargetItemIndex(7, 1);
  // With a cap of 1 this frame moves the content 0.02 units at most, so the move is still running
  // when it is cut short.
  f.Frame();
  finished.clear();
  f.list->FinishSnapImmediately();
  EXPECT_EQ(finished, std::vector<int>{7});
  EXPECT_FLOAT_EQ(f.list->GetShownItemByItemIndex(7)->GetDistanceWithViewPortSnapCenter(), 0);
}
