/*
 * Checks where layout groups, the grid and the content size fitter put their children, using
 * positions worked out by hand. A test builds a group under the fixture's canvas, adds child
 * rects, changes settings and then calls Canvas::ForceUpdateCanvases, because the expectations
 * read what that layout pass wrote. Several tests change settings and run a second pass on the
 * same objects, so their later expectations depend on the earlier steps. Child positions are
 * centre points measured from the group's top-left corner, with y negative downwards.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/layout/ContentSizeFitter.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using engine::RectTransform;
using engine::Vector2;
using namespace engine::UI;

namespace {

struct Placed {
  Vector2 anchoredPosition;
  Vector2 size;
};

// Compares the anchored position and the resulting rect size, not the size delta, so the expected
// size holds whatever anchors the group gave the child.
void ExpectPlaced(const RectTransform* rect, Placed expected) {
  // Adds the object's name to a failure message, since several calls in one test would otherwise
  // report the same lines of this helper.
  SCOPED_TRACE(rect->GetName());
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, expected.anchoredPosition.x);
  EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, expected.anchoredPosition.y);
  EXPECT_FLOAT_EQ(rect->GetRect().width, expected.size.x);
  EXPECT_FLOAT_EQ(rect->GetRect().height, expected.size.y);
}

// Members are initialised in declaration order, so the player exists before MakeCanvas runs. Keep
// the player first when adding fields that create engine objects.
class LayoutGroupTest : public ::testing::Test {
 protected:
  engine::Player player;
  Canvas* canvas = ui_test::MakeCanvas();

  template <class Group>
  Group* MakeGroup(float width, float height) {
    return ui_test::MakeUi<Group>("Group", canvas->GetGameObject(), {0, 0, width, height});
  }
  // Takes a plain Component so that one helper serves vertical, horizontal and grid groups. Width
  // and height are only starting values: a group that controls child size, or a grid, overwrites
  // them in the layout pass.
  RectTransform* Child(engine::Component* group, const char* name, float width, float height) {
    return ui_test::MakeUi<RectTransform>(name, group->GetGameObject(), {0, 0, width, height});
  }
};

}  // namespace

// Sizes not controlled: children keep their sizes and stack from the top-left padding corner.
TEST_F(LayoutGroupTest, VerticalStacksChildrenFromTheTopLeftWithPaddingAndSpacing) {
  auto* group = MakeGroup<VerticalLayoutGroup>(200, 300);
  // The last two values are the vertical padding, as the expected height 5 + 40 + 10 + 60 + 5
  // shows.
  group->SetPadding({10, 10, 5, 5});
  group->SetSpacing(10);
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  RectTransform* a = Child(group, "A", 50, 40);
  RectTransform* b = Child(group, "B", 80, 60);
  RectTransform* hidden = Child(group, "Hidden", 30, 30);
  // Neither an inactive child nor one whose LayoutElement ignores layout may take up a slot or
  // spacing. Both are added after A and B, so a mistake here shows up in the child count and
  // preferred height rather than in the positions of A and B.
  hidden->GetGameObject()->SetActive(false);
  RectTransform* ignored = Child(group, "Ignored", 30, 30);
  ignored->GetGameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  Canvas::ForceUpdateCanvases();
  // x from the left edge: pos + w/2; y from the top edge: -(pos + h/2).
  ExpectPlaced(a, {{35, -25}, {50, 40}});
  // B starts below A and one gap: x = 10 + 80 / 2 = 50 and y = -(5 + 40 + 10 + 60 / 2) = -85.
  ExpectPlaced(b, {{50, -85}, {80, 60}});
  // The ignored child keeps the x of 0 it was created with.
  EXPECT_FLOAT_EQ(ignored->GetAnchoredPosition().x, 0);
  EXPECT_EQ(group->GetRectChildren().size(), 2u);
  EXPECT_FLOAT_EQ(group->GetPreferredHeight(), 5 + 40 + 10 + 60 + 5);
  // Across the stacking axis the group needs its widest child, 80, plus padding; the widths are
  // not added up.
  EXPECT_FLOAT_EQ(group->GetPreferredWidth(), 10 + 80 + 10);
}

TEST_F(LayoutGroupTest, VerticalCentresFixedChildrenWithMiddleCenterAlignment) {
  auto* group = MakeGroup<VerticalLayoutGroup>(200, 300);
  group->SetChildAlignment(engine::UI::TextAnchor::MiddleCenter);
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  RectTransform* a = Child(group, "A", 50, 40);
  Canvas::ForceUpdateCanvases();
  // The spare room is halved on both axes: x = (200 - 50) / 2 + 25 = 100 and y = -((300 - 40) / 2
  // + 20) = -150.
  ExpectPlaced(a, {{100, -150}, {50, 40}});
}

// Controlled and force-expanded: the spare 140 is shared by flexibility (1 each after expansion).
TEST_F(LayoutGroupTest, HorizontalSharesSurplusByFlexibleSizes) {
  auto* group = MakeGroup<HorizontalLayoutGroup>(300, 100);
  group->SetSpacing(10);
  // The 1 x 1 size is a throwaway value: with the default settings the group controls child sizes,
  // so width comes from the LayoutElement and height from the group.
  RectTransform* a = Child(group, "A", 1, 1);
  a->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(50);
  RectTransform* b = Child(group, "B", 1, 1);
  auto* element = b->GetGameObject()->AddComponent<LayoutElement>();
  element->SetPreferredWidth(100);
  element->SetFlexibleWidth(1);
  Canvas::ForceUpdateCanvases();
  // Preferred widths and the gap use 50 + 100 + 10 of the 300, leaving 140, or 70 for each child.
  // A becomes 120 wide with its centre at 60; B starts at 130, is 170 wide and has its centre at
  // 215.
  ExpectPlaced(a, {{60, -50}, {120, 100}});
  ExpectPlaced(b, {{215, -50}, {170, 100}});

  // Too little room: sizes go from preferred towards minimum.
  element->SetMinWidth(40);
  a->GetGameObject()->GetComponent<LayoutElement>()->SetMinWidth(20);
  // At 110 wide the group is below its preferred 160 but above its minimum 70, which is the range
  // where widths are interpolated. Flexible sizes play no part because there is no surplus.
  group->GetGameObject()->GetComponent<RectTransform>()->SetSizeDelta({110, 100});
  Canvas::ForceUpdateCanvases();
  // total min 20+10+40 = 70, preferred 160: lerp (110-70)/90 = 4/9.
  const float t = 40.0f / 90.0f;
  EXPECT_NEAR(a->GetRect().width, 20 + 30 * t, 1e-4);
  // A gets about 33.3 and B about 66.7, which together with the gap of 10 fill the 110 exactly.
  EXPECT_NEAR(b->GetRect().width, 40 + 60 * t, 1e-4);
}

TEST_F(LayoutGroupTest, GridFillsRowsThatFitAndHonoursTheStartCorner) {
  auto* grid = MakeGroup<GridLayoutGroup>(170, 200);
  grid->SetCellSize({50, 50});
  grid->SetSpacing({10, 10});
  std::vector<RectTransform*> cells;
  // The 5 x 5 child size must not survive: the grid gives its children the cell size. Five cells
  // leave the second row incomplete, which the corner and axis checks below rely on.
  for (const char* name : {"0", "1", "2", "3", "4"}) cells.push_back(Child(grid, name, 5, 5));
  Canvas::ForceUpdateCanvases();
  // Three columns fit in 170 (3 x 50 + 2 x 10).
  ExpectPlaced(cells[0], {{25, -25}, {50, 50}});
  ExpectPlaced(cells[2], {{145, -25}, {50, 50}});
  ExpectPlaced(cells[3], {{25, -85}, {50, 50}});
  // Cell 4 is in column 1 of row 1. A step is cell plus gap, 60, so x = 60 + 25 = 85 and y = -(60
  // + 25) = -85.
  ExpectPlaced(cells[4], {{85, -85}, {50, 50}});
  // Two rows of 50 and one gap of 10.
  EXPECT_FLOAT_EQ(grid->GetPreferredHeight(), 110);

  grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
  Canvas::ForceUpdateCanvases();
  ExpectPlaced(cells[0], {{145, -25}, {50, 50}});
  // Counting from the right, cell 4 is again the second of three columns, so it lands on the same
  // spot as before while cell 0 moves to the far side.
  ExpectPlaced(cells[4], {{85, -85}, {50, 50}});

  // The corner is put back first, so that the next expectations depend only on the column
  // constraint and the start axis.
  grid->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(2);
  grid->SetStartAxis(GridLayoutGroup::StartAxis::Vertical);
  Canvas::ForceUpdateCanvases();
  // Two columns, three rows, filled column by column.
  ExpectPlaced(cells[2], {{25, -145}, {50, 50}});
  // With three rows to a column, cells 0 to 2 fill the first column and cell 3 opens the second
  // one at the top.
  ExpectPlaced(cells[3], {{85, -25}, {50, 50}});
}

TEST_F(LayoutGroupTest, ContentSizeFitterTakesTheGroupsPreferredHeight) {
  // The height of 10 is deliberately too small for the content, so the final height can only come
  // from the fitter.
  auto* group = MakeGroup<VerticalLayoutGroup>(200, 10);
  group->SetPadding({0, 0, 10, 10});
  group->SetSpacing(5);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandHeight(false);
  for (const char* name : {"A", "B", "C"}) Child(group, name, 100, 40);
  group->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
      ContentSizeFitter::FitMode::PreferredSize);
  Canvas::ForceUpdateCanvases();
  auto* rect = group->GetGameObject()->GetComponent<RectTransform>();
  // This comes to 150. The children keep their height of 40 because height control and vertical
  // expansion are both off.
  EXPECT_FLOAT_EQ(rect->GetRect().height, 10 + 40 * 3 + 5 * 2 + 10);
  // Controlled width with force expand: children span the group.
  EXPECT_FLOAT_EQ(group->GetGameObject()
                      ->GetTransform()
                      ->GetChild(0)
                      ->GetGameObject()
                      ->GetComponent<RectTransform>()
                      ->GetRect()
                      .width,
                  200);
}

// A nested group is laid out after its parent sized it.
TEST_F(LayoutGroupTest, NestedGroupsUseTheSizeTheirParentGave) {
  // The layout must run from the outside in: inner and leaf start at 1 x 1, and if inner arranged
  // its child before outer resized it, the leaf would stay tiny.
  auto* outer = MakeGroup<HorizontalLayoutGroup>(400, 100);
  auto* inner = ui_test::MakeUi<VerticalLayoutGroup>("Inner", outer->GetGameObject(), {0, 0, 1, 1});
  auto* leaf = ui_test::MakeUi<RectTransform>("Leaf", inner->GetGameObject(), {0, 0, 1, 1});
  Child(outer, "Other", 1, 1);
  Canvas::ForceUpdateCanvases();
  // Both outer children expand to 200 x 100; the leaf fills the inner group.
  EXPECT_FLOAT_EQ(inner->GetGameObject()->GetComponent<RectTransform>()->GetRect().width, 200);
  EXPECT_FLOAT_EQ(leaf->GetRect().width, 200);
  EXPECT_FLOAT_EQ(leaf->GetRect().height, 100);
}
