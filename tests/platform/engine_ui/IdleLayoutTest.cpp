/*
 * Checks that layout work is done in frames where something changed and skipped in idle ones, and
 * that one frame's work matches a full rebuild. ColumnScene builds a column with several kinds of
 * children, a counter on the column records how often layout asks for sizes, and Take stores where
 * the rectangles ended up. The tests settle the scene with a few ticks, make a change, tick again
 * and compare counts and snapshots. The player has to exist before the scene, so it is built first
 * throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/layout/ContentSizeFitter.h"
#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace engine::UI;

namespace {

// Counts how often the layout pass asks it for its sizes.
class CountingElement : public engine::MonoBehaviour, public ILayoutElement {
 public:
  // Tests compare this with an earlier reading, so what the setup frames added does not matter.
  int calculations = 0;
  // Counting the horizontal call alone gives one count per pass, not one for each axis.
  void CalculateLayoutInputHorizontal() override { ++calculations; }
  // The sizes are negative so that the counter puts forward no real size beside that of the
  // column's own group.
  float GetMinWidth() const override { return -1; }
  float GetPreferredWidth() const override { return -1; }
  float GetFlexibleWidth() const override { return -1; }
  float GetMinHeight() const override { return -1; }
  float GetPreferredHeight() const override { return -1; }
  float GetFlexibleHeight() const override { return -1; }
  int GetLayoutPriority() const override { return 0; }
};

// Anchors are kept along with position and size, because two rectangles can share a size delta and
// still lie differently.
struct Placement {
  Vector2 anchoredPosition;
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 sizeDelta;
  // Comparing two snapshots as maps needs this equality.
  bool operator==(const Placement&) const = default;
};
using Snapshot = std::map<std::string, Placement>;

// GoogleTest finds this function by argument lookup, so it has to stay in the namespace of
// Placement. Without it a failed comparison would print the values in a far less readable form.
void PrintTo(const Placement& p, std::ostream* out) {
  *out << "at (" << p.anchoredPosition.x << ", " << p.anchoredPosition.y << ") size (" << p.sizeDelta.x << ", "
       << p.sizeDelta.y << ") anchors (" << p.anchorMin.x << ", " << p.anchorMin.y << ")-(" << p.anchorMax.x
       << ", " << p.anchorMax.y << ")";
}

// A column sized to its content by a fitter: a text that wraps, an image at its sprite's size,
// plain rows with layout elements and a row that is itself a horizontal group.
struct ColumnScene {
  // The initialisers run in declaration order and build on each other: the column needs the
  // canvas, the rows need the column and the cells need the strip. The same order decides the
  // order of the children, so moving a member also moves its row.
  Canvas* canvas = ui_test::MakeCanvas();
  VerticalLayoutGroup* column = ui_test::MakeUi<VerticalLayoutGroup>("Column", canvas->GetGameObject(),
                                                                     {0, 0, 200, 100});
  Text* label = ui_test::MakeUi<Text>("Label", column->GetGameObject(), {0, 0, 10, 10});
  Image* icon = ui_test::MakeUi<Image>("Icon", column->GetGameObject(), {0, 0, 10, 10});
  LayoutElement* first = Row("First", 20);
  LayoutElement* second = Row("Second", 30);
  LayoutElement* third = Row("Third", 40);
  HorizontalLayoutGroup* strip = ui_test::MakeUi<HorizontalLayoutGroup>("Strip", column->GetGameObject(),
                                                                         {0, 0, 10, 10});
  RectTransform* cellA = ui_test::MakeUi<RectTransform>("CellA", strip->GetGameObject(), {0, 0, 10, 10});
  RectTransform* cellB = ui_test::MakeUi<RectTransform>("CellB", strip->GetGameObject(), {0, 0, 10, 10});
  // The counter sits on the column's own object, so it is asked whenever the column is calculated.
  CountingElement* counter = column->GetGameObject()->AddComponent<CountingElement>();
  ContentSizeFitter* fitter = column->GetGameObject()->AddComponent<ContentSizeFitter>();
  // Kept ready for the case that swaps the icon's sprite. It is twice as high as the 4 x 2 sprite
  // set below, so the swap changes the icon's height.
  engine::Sprite* tall = engine::Sprite::New(engine::Texture2D::GetWhiteTexture(), {0, 0, 4, 4}, {0.5f, 0.5f}, 10);

  ColumnScene() {
    // Without forced expansion the rows keep their preferred heights, so a change in one row moves
    // the rows below it by exactly that amount.
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(2);
    // The fitter sets the height alone. The width stays at 200, which gives the text a fixed width
    // to wrap in.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    label->SetText("a few words");
    label->SetFontSize(16);
    icon->SetSprite(engine::Sprite::New(engine::Texture2D::GetWhiteTexture(), {0, 0, 4, 2}, {0.5f, 0.5f}, 10));
    cellA->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(30);
    cellB->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(50);
    strip->SetChildForceExpandWidth(false);
    // The cells state widths but no heights, so the strip gets its row height from this element.
    strip->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(25);
  }

  // The row starts 10 high, unlike the heights used here, so a row that layout skipped can be told
  // apart. It relies on column being set, which holds because column is declared before the rows.
  LayoutElement* Row(const char* name, float height) {
    auto* element = ui_test::MakeUi<LayoutElement>(name, column->GetGameObject(), {0, 0, 10, 10});
    element->SetPreferredHeight(height);
    return element;
  }

  static RectTransform* RectOf(engine::Component* component) {
    return dynamic_cast<RectTransform*>(component->GetTransform());
  }

  Snapshot Take() const {
    Snapshot snapshot;
    for (engine::Transform* at : column->GetTransform()->GetDescendants(true)) {
      auto* rect = dynamic_cast<RectTransform*>(at);
      // Entries are keyed by object name, so each object below the column needs a name of its own
      // or one would overwrite another.
      snapshot[rect->GetName()] = {rect->GetAnchoredPosition(), rect->GetAnchorMin(), rect->GetAnchorMax(),
                                   rect->GetSizeDelta()};
    }
    return snapshot;
  }
};

// Wraps the player in a base class. As a plain member of the fixture it would be built after the
// ColumnScene base, which is too late for the scene.
struct RunningPlayer {
  engine::Player player;
};

// Bases are built in the order listed, so RunningPlayer has to stay before ColumnScene.
class IdleLayoutTest : public ::testing::Test, protected RunningPlayer, protected ColumnScene {
 protected:
  // Settles the new scene so that the tests start without pending layout.
  void SetUp() override { player.Tick(2); }
};

}  // namespace

TEST_F(IdleLayoutTest, AFrameWithNothingChangedDoesNoLayoutAndAChangeIsLaidOutInTheNextFrame) {
  const int settled = counter->calculations;
  const Snapshot before = Take();
  player.Tick(3);
  // Three idle frames must not add a single calculation.
  EXPECT_EQ(counter->calculations, settled);
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(RectOf(column)->GetRect().height, column->GetPreferredHeight());

  second->SetPreferredHeight(60);
  player.Tick();
  EXPECT_EQ(counter->calculations, settled + 1);
  // Second grows from 30 to 60, so Third moves down by 30. Downwards is negative y, hence the
  // subtraction.
  EXPECT_FLOAT_EQ(RectOf(third)->GetAnchoredPosition().y, before.at("Third").anchoredPosition.y - 30);
  // Setting what is already there is no change.
  second->SetPreferredHeight(60);
  // The size is written back unchanged, just as the height above and the text below repeat their
  // present values. None of them may mark the layout as stale.
  RectOf(first)->SetSizeDelta(RectOf(first)->GetSizeDelta());
  label->SetText("a few words");
  player.Tick();
  EXPECT_EQ(counter->calculations, settled + 1);
}

// Each change, made on a settled column, leaves it stale; the next frame must lay it out exactly as
// a full rebuild would, and the frame after that must find nothing more to do.
TEST(IdleLayout, EveryKindOfChangeIsLaidOutInTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void(ColumnScene&)> change;
  };
  // Each case gets a fresh player and scene, so changes do not add up. The cases that move or
  // resize by hand write straight into a rectangle that layout controls, so the next frame has to
  // put the group's values back. The cell and inner group cases sit one level down and check that
  // a nested group is reached too.
  const Case cases[] = {
      {"column size", [](ColumnScene& s) { s.RectOf(s.column)->SetSizeDelta({120, 100}); }},
      {"column anchors", [](ColumnScene& s) { s.RectOf(s.column)->SetAnchorMax({0.75f, 0.5f}); }},
      {"row pivot", [](ColumnScene& s) { s.RectOf(s.second)->SetPivot({0, 1}); }},
      {"row moved by hand", [](ColumnScene& s) { s.RectOf(s.second)->SetAnchoredPosition({5, 5}); }},
      {"row resized by hand", [](ColumnScene& s) { s.RectOf(s.third)->SetSizeDelta({1, 1}); }},
      {"cell moved by hand", [](ColumnScene& s) { s.cellB->SetAnchoredPosition({0, 0}); }},
      {"child added", [](ColumnScene& s) { s.Row("Added", 15)->GetTransform()->SetSiblingIndex(0); }},
      {"child removed", [](ColumnScene& s) { engine::DestroyImmediate(s.first->GetGameObject()); }},
      {"child reparented away", [](ColumnScene& s) { s.RectOf(s.first)->SetParent(s.canvas->GetTransform()); }},
      {"children reordered", [](ColumnScene& s) { s.RectOf(s.third)->SetAsFirstSibling(); }},
      {"child deactivated", [](ColumnScene& s) { s.first->GetGameObject()->SetActive(false); }},
      {"child element disabled", [](ColumnScene& s) { s.second->SetEnabled(false); }},
      {"layout element value", [](ColumnScene& s) { s.first->SetPreferredHeight(55); }},
      {"layout element ignores layout", [](ColumnScene& s) { s.first->SetIgnoreLayout(true); }},
      {"text content",
       [](ColumnScene& s) { s.label->SetText("many more words that wrap over several lines in this column"); }},
      {"font size", [](ColumnScene& s) { s.label->SetFontSize(30); }},
      {"image sprite", [](ColumnScene& s) { s.icon->SetSprite(s.tall); }},
      {"group spacing", [](ColumnScene& s) { s.column->SetSpacing(9); }},
      {"group padding", [](ColumnScene& s) { s.column->SetPadding({4, 4, 6, 6}); }},
      {"inner group setting", [](ColumnScene& s) { s.strip->SetSpacing(7); }},
      {"fitter setting",
       [](ColumnScene& s) { s.fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Player player;
    ColumnScene scene;
    player.Tick(2);
    c.change(scene);
    // Taken after the change but before the frame. A hand-made move is therefore already in it,
    // and a difference from framed can come from layout alone.
    const Snapshot stale = scene.Take();
    player.Tick();
    const Snapshot framed = scene.Take();
    EXPECT_NE(framed, stale) << "the frame did not lay the change out";
    // The full rebuild serves as the reference: if it still moves something, the frame missed part
    // of the change.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*scene.RectOf(scene.column));
    EXPECT_EQ(scene.Take(), framed) << "the frame left part of the change unlaid";
    // Read after the forced rebuild, whose own calculations must not count against the idle frame.
    const int calculations = scene.counter->calculations;
    player.Tick();
    EXPECT_EQ(scene.counter->calculations, calculations) << "an idle frame after the change did layout";
  }
}

// Deactivated, then reactivated, and a controller enabled later: both join the layout again.
TEST_F(IdleLayoutTest, ReactivatedObjectsAndLaterEnabledControllersAreLaidOut) {
  third->GetGameObject()->SetActive(false);
  player.Tick();
  const float withoutThird = RectOf(column)->GetRect().height;
  third->GetGameObject()->SetActive(true);
  player.Tick();
  // The row brings back its own 40 and one more spacing of 2.
  EXPECT_FLOAT_EQ(RectOf(column)->GetRect().height, withoutThird + 40 + 2);

  auto* late = ui_test::MakeUi<RectTransform>("Late", canvas->GetGameObject(), {0, 0, 100, 100});
  auto* child = ui_test::MakeUi<LayoutElement>("LateChild", late->GetGameObject(), {0, 0, 10, 10});
  // Nothing on the parent controls layout yet, so this height has no effect for now.
  child->SetPreferredHeight(33);
  player.Tick();
  auto* group = late->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  // Disabled before a frame has run, so the group gets no chance to lay out the child, which keeps
  // its height of 10.
  group->SetEnabled(false);
  group->SetChildForceExpandHeight(false);
  player.Tick();
  EXPECT_FLOAT_EQ(RectOf(child)->GetSizeDelta().y, 10);
  // Enabling is the sole change here, so it must itself request the layout.
  group->SetEnabled(true);
  player.Tick();
  // With forced expansion off the child gets its preferred 33 and no share of the space left in
  // the 100 high parent.
  EXPECT_FLOAT_EQ(RectOf(child)->GetRect().height, 33);
}
