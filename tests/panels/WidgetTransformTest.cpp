// Transform, layout, scroll view and grid operations of the panel manager on widget addresses.
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "panels/ControlLuaBehaviour.h"
#include "tests/panels/PanelFixture.h"
#include "ui/lists/GridLayoutGroupEx.h"

namespace club::test {
namespace {

using ClubFramework::PanelManager;
using ClubFramework::WidgetAddress;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// The map panel: "box" and "mark" (rectangles), a "grid" and a scroll view "list" with content.
class WidgetTransformTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    AddPanel(PanelRecord("p_mapPanel", 1, 1));
    // The widgets are added to the template, so Open produces a panel that already has them; the
    // tests then work on that panel through the numbers fetched at the end.
    engine::GameObject* root = templates["p_mapPanel"].get();
    for (const char* name : {"box", "mark"}) {
      engine::GameObject::Create(name, root)->AddComponent<RectTransform>()->SetSizeDelta({100, 50});
    }
    engine::GameObject* grid = engine::GameObject::Create("grid", root);
    grid->AddComponent<RectTransform>();
    grid->AddComponent<engine::UI::GridLayoutGroup>();
    engine::GameObject* list = engine::GameObject::Create("list", root);
    list->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    auto* scroll = list->AddComponent<engine::UI::ScrollRect>();
    engine::GameObject* content = engine::GameObject::Create("content", list);
    auto* contentRect = content->AddComponent<RectTransform>();
    // Four times the height of the view around it, so the list has something to scroll.
    contentRect->SetSizeDelta({100, 400});
    scroll->SetContent(contentRect);
    engine::GameObject* reverse = engine::GameObject::Create("rev", root);
    reverse->AddComponent<RectTransform>();
    // This flag is what the clone test depends on: copies made under such a grid go to the front.
    reverse->AddComponent<club::GridLayoutGroupEx>()->m_ReverseOrder = true;
    for (const char* name : {"cell", "other"}) {
      // A position other than zero, so that a copy which lost its place would be noticed.
      engine::GameObject::Create(name, reverse)->AddComponent<RectTransform>()->SetLocalPosition({3, 4, 0});
    }
    panel = Open("p_map");
    box = PanelManager::GetPanelComponent(panel, "RectTransform", "box");
    mark = PanelManager::GetPanelComponent(panel, "RectTransform", "mark");
    gridId = PanelManager::GetPanelComponent(panel, "GridLayoutGroup", "grid");
    listId = PanelManager::GetPanelComponent(panel, "ScrollRect", "list");
  }
  // Reads the live rectangle behind a widget number, so a test can check the engine's state and
  // not the panel manager's own getters.
  RectTransform* Rect(int widget) const { return PanelManager::GetBehaviour<RectTransform>(panel, widget); }

  int panel = -1;
  int box = -1;
  int mark = -1;
  int gridId = -1;
  int listId = -1;
};

TEST_F(WidgetTransformTest, AnchoredPositionsKeepTheirDepthAndRelativeMovesAddUp) {
  // SetObjPosition takes only x and y; a depth of 5 set beforehand shows whether it overwrites z.
  Rect(box)->SetAnchoredPosition3D({0, 0, 5});
  PanelManager::SetObjPosition({panel, box}, 10, 20);
  EXPECT_EQ(Rect(box)->GetAnchoredPosition3D(), (Vector3{10, 20, 5}));
  PanelManager::SetObjRelativePosition({panel, box}, 3, -2);
  PanelManager::SetObjRelativePosition({panel, box}, 3, -2);
  // Two equal moves add up: 10 + 3 + 3 = 16 and 20 - 2 - 2 = 16, with the depth still 5.
  EXPECT_EQ(Rect(box)->GetAnchoredPosition3D(), (Vector3{16, 16, 5}));
  PanelManager::SetObjOffset_X({panel, box}, 1);
  // Despite its name SetObjOffset_X sets x and does not add to it: 16 becomes 1, not 17, and y
  // stays.
  EXPECT_EQ(PanelManager::GetObjPositionX({panel, box}), 1.0f);
  EXPECT_EQ(PanelManager::GetObjPositionY({panel, box}), 16.0f);
  EXPECT_EQ(PanelManager::GetObjPositionX({panel, 0, box}), 0.0f) << "a missing child behaviour";
  // The template moves the target to its own anchored position plus the offset.
  PanelManager::SetObjPositionByTemplate({panel, box}, mark, 4, 4);
  // The box stands at (1, 16, 5), so the offset of 4 and 4 gives (5, 20, 5); the depth comes from
  // the box too.
  EXPECT_EQ(Rect(mark)->GetAnchoredPosition3D(), (Vector3{5, 20, 5}));
  // A world position copied from one entry to another.
  PanelManager::ResetObj({panel, mark}, box);
  EXPECT_EQ(Rect(box)->GetPosition(), Rect(mark)->GetPosition());
}

TEST_F(WidgetTransformTest, PositionsScalesSizesAndRotations) {
  PanelManager::SetUIPosition({panel, box}, 30, 40, false);
  EXPECT_EQ(Rect(box)->GetPosition().XY(), (Vector2{30, 40}));
  PanelManager::SetUIPosition({panel, box}, 7, 8);
  // Started at -1 so that values left unwritten would show up.
  float x = -1;
  float y = -1;
  PanelManager::GetUIPosition({panel, box}, x, y);
  EXPECT_EQ((Vector2{x, y}), (Vector2{7, 8}));
  PanelManager::GetUIPosition({panel, 99}, x, y);
  // For a widget that does not exist the outputs are set to zero; they do not keep the 7 and 8 of
  // the call before.
  EXPECT_EQ((Vector2{x, y}), (Vector2{0, 0}));

  // The scale grows by half of the camera's extra zoom; without a provider it stays.
  struct Case {
    float camera;
    float expected;
  };
  // The factor is 1 + (camera - 1) / 2: camera 2 gives 1.5 and 1.4 gives 1.2. Below 1 it is held
  // at 1, so 0.8 does not shrink the widget.
  for (const Case& c : {Case{1, 1}, Case{0.8f, 1}, Case{2, 1.5f}, Case{1.4f, 1.2f}}) {
    // The delegate refers to the loop's case, so it is good only as long as the loop runs and is
    // emptied right after it.
    PanelManager::getCameraScale = ClubFramework::CameraScaleDelegate([&c] { return c.camera; });
    PanelManager::SetUIScaleWithGameView({panel, box}, 1, 1, 1);
    EXPECT_NEAR(Rect(box)->GetLocalScale().x, c.expected, 1e-6f) << c.camera;
  }
  PanelManager::getCameraScale = {};
  PanelManager::SetUIScaleWithGameView({panel, box}, 3, 3, 3);
  // The 1.2 is left over from the last case; the 3 that was asked for is not applied without a
  // provider.
  EXPECT_NEAR(Rect(box)->GetLocalScale().x, 1.2f, 1e-6f);
  EXPECT_TRUE(console.Contains("PanelManager.SetUIScaleWithGameView getCameraScale is null"));

  // A stretched widget's size is its rectangle, not its size delta.
  PanelManager::SetUIAnchorType({panel, box}, 0);
  // With anchors stretched over the parent, the size delta is the difference from the parent's
  // size, so negative numbers make the widget 20 narrower and 10 lower than it.
  PanelManager::SetUISize({panel, box}, -20, -10);
  PanelManager::GetUISize({panel, box}, x, y);
  const engine::Rect parent = dynamic_cast<RectTransform*>(Object("p_mapPanel")->GetTransform())->GetRect();
  EXPECT_EQ((Vector2{x, y}), (Vector2{parent.width - 20, parent.height - 10}));

  PanelManager::SetObjRotationAbsolute({panel, box}, 0, 0, 30);
  PanelManager::SetObjRotation({panel, box}, 0, 0, 15);
  // SetObjRotation adds to the angle that is there, 30 + 15 = 45, while SetLocalRotation below
  // replaces it and ends at 10, not 55.
  EXPECT_NEAR(Rect(box)->GetLocalEulerAngles().z, 45.0f, 1e-3f);
  PanelManager::SetLocalRotation({panel, box}, 0, 0, 10);
  EXPECT_NEAR(Rect(box)->GetLocalEulerAngles().z, 10.0f, 1e-3f);
  PanelManager::SetLocalPosition({panel, mark}, 1, 2, 3);
  float z = 0;
  PanelManager::GetLocalPosition({panel, mark}, x, y, z);
  EXPECT_EQ((Vector3{x, y, z}), (Vector3{1, 2, 3}));
  PanelManager::GetUI3DPosition({panel, mark}, x, y, z);
  // This getter reports the world position, unlike GetLocalPosition just above, which returns the
  // numbers that were set.
  EXPECT_EQ((Vector3{x, y, z}), Rect(mark)->GetPosition());
}

TEST_F(WidgetTransformTest, AnchorPresets) {
  struct Case {
    int type;
    Vector2 anchorMin, anchorMax, pivot;
  };
  const Vector2 centre{0.5f, 0.5f};
  // Type 0 stretches over the whole parent; 1 to 4 stretch along its left, right, top and bottom
  // edge, with the pivot in the middle of that edge.
  for (const Case& c : {Case{0, {0, 0}, {1, 1}, centre}, Case{1, {0, 0}, {0, 1}, {0, 0.5f}},
                        Case{2, {1, 0}, {1, 1}, {1, 0.5f}}, Case{3, {0, 1}, {1, 1}, {0.5f, 1}},
                        Case{4, {0, 0}, {1, 0}, {0.5f, 0}}}) {
    // Moved away from zero in every round, since otherwise the reset of the anchored position
    // could not be seen.
    Rect(mark)->SetAnchoredPosition({9, 9});
    PanelManager::SetUIAnchorType({panel, mark}, c.type);
    EXPECT_EQ(Rect(mark)->GetAnchorMin(), c.anchorMin) << c.type;
    EXPECT_EQ(Rect(mark)->GetAnchorMax(), c.anchorMax) << c.type;
    EXPECT_EQ(Rect(mark)->GetPivot(), c.pivot) << c.type;
    EXPECT_EQ(Rect(mark)->GetAnchoredPosition(), (Vector2{0, 0})) << c.type;
  }
  // Another type only resets the anchored position.
  Rect(mark)->SetAnchoredPosition({9, 9});
  PanelManager::SetUIAnchorType({panel, mark}, 7);
  // Anchors and pivot are those of type 4, the last case of the loop; an unknown type must not
  // fall back to a default preset.
  EXPECT_EQ(Rect(mark)->GetAnchorMin(), (Vector2{0, 0}));
  EXPECT_EQ(Rect(mark)->GetPivot(), (Vector2{0.5f, 0}));
  EXPECT_EQ(Rect(mark)->GetAnchoredPosition(), (Vector2{0, 0}));
}

TEST_F(WidgetTransformTest, ParentsSiblingsNamesAndActivity) {
  engine::GameObject* root = Object("p_mapPanel");
  // Taken before the moves: the parent changes below, and the world position has to stay equal to
  // this value.
  const Vector3 before = Rect(box)->GetPosition();
  const std::size_t place = Rect(box)->GetSiblingIndex();
  // Parent panel id -1: attached again to the same parent at the same world position; the
  // engine's rule keeps its place among its siblings.
  PanelManager::SetParent({panel, box}, -1, 0, 0, 0);
  EXPECT_EQ(Rect(box)->GetGameObject()->GetParent(), root);
  EXPECT_EQ(Rect(box)->GetPosition(), before);
  EXPECT_EQ(Rect(box)->GetSiblingIndex(), place);
  // Under another widget, world position kept; a descendant is refused by the engine.
  PanelManager::SetParent({panel, box}, panel, -1, -1, mark);
  EXPECT_EQ(Rect(box)->GetGameObject()->GetParent(), Rect(mark)->GetGameObject());
  EXPECT_EQ(Rect(box)->GetPosition(), before);
  // The box already sits under the mark, so this would close a loop in the tree; the mark stays
  // under the panel's root.
  PanelManager::SetParent({panel, mark}, panel, -1, -1, box);
  EXPECT_EQ(Rect(mark)->GetGameObject()->GetParent(), root);
  PanelManager::SetParent({panel, box}, panel, -1, 3, mark);  // child index 1 -1 with 2 set: nothing
  EXPECT_EQ(Rect(box)->GetGameObject()->GetParent(), Rect(mark)->GetGameObject());

  PanelManager::SetObjFirstSibling({panel, mark});
  EXPECT_EQ(Rect(mark)->GetSiblingIndex(), 0u);
  PanelManager::SetObjLastSibling({panel, mark});
  // The child count is read at this point because the box has left the root and the number of
  // siblings is one lower than at the start.
  EXPECT_EQ(Rect(mark)->GetSiblingIndex(), root->GetTransform()->GetChildCount() - 1);
  PanelManager::SetSiblingIndex({panel, mark}, 1);
  EXPECT_EQ(Rect(mark)->GetSiblingIndex(), 1u);
  PanelManager::SetSibling_Index({panel, mark}, 2);
  EXPECT_EQ(Rect(mark)->GetSiblingIndex(), 2u);
  PanelManager::SetObjName({panel, mark}, "spot");
  // The path is built from the current names, so the rename shows in it at once. A widget that
  // does not exist gives an empty path.
  EXPECT_EQ(manager->GetPath({panel, mark}), "Canvas/Canvas1/p_mapPanel/spot");
  EXPECT_EQ(manager->GetPath({panel, 99}), "");
  // Its own flag, not its parents'.
  Rect(mark)->GetGameObject()->SetActive(false);
  EXPECT_TRUE(manager->GetActive({panel, box}));
}

TEST_F(WidgetTransformTest, ScrollViewsGridsAndThePointer) {
  auto* scroll = PanelManager::GetBehaviour<engine::UI::ScrollRect>(panel, listId);
  int kept = 0;
  // A persistent call is part of the event's stored setup, as opposed to listeners added while
  // running. The removal below has to tell the two kinds apart.
  engine::UI::PersistentCall stored;
  stored.target = Object("p_mapPanel");
  stored.methodName = "SetActive";
  scroll->GetOnValueChanged().AddPersistentListener(stored);
  std::vector<Vector2> heard;
  PanelManager::AddScrollRectChange({panel, listId},
                                    System::Action_float_float([&heard](float x, float y) { heard.push_back({x, y}); }));
  // A second running listener, not added through the panel manager, which shows how far the
  // removal reaches.
  scroll->GetOnValueChanged().AddListener([&kept](Vector2) { ++kept; });
  scroll->GetOnValueChanged().Invoke({0.25f, 0.75f});
  EXPECT_EQ(heard, (std::vector<Vector2>{{0.25f, 0.75f}}));
  // This clears the running listeners altogether, not just the one added through
  // AddScrollRectChange: the counter stays at 1 although the event is raised twice.
  PanelManager::RemoveScrollValueChanged({panel, listId});
  scroll->GetOnValueChanged().Invoke({0, 0});
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(scroll->GetOnValueChanged().GetPersistentEventCount(), 1) << "the template's listener stays";
  PanelManager::SetScrollRectVertical({panel, listId}, false);
  PanelManager::SetScrollRectHorizontal({panel, listId}, true);
  EXPECT_FALSE(scroll->GetVertical());
  EXPECT_TRUE(scroll->GetHorizontal());
  // The view needs a speed first, otherwise StopMovement would have nothing to bring to zero.
  scroll->SetVelocity({0, 300});
  PanelManager::StopMovement({panel, listId});
  EXPECT_EQ(scroll->GetVelocity(), (Vector2{0, 0}));

  PanelManager::SetGridLayoutGroupSpacing({panel, gridId}, 2, 3);
  float x = -1;
  float y = -1;
  PanelManager::GetGridLayoutGroupSpacing({panel, gridId}, x, y);
  EXPECT_EQ((Vector2{x, y}), (Vector2{2, 3}));
  // The box has no grid, so the outputs are set to zero and the 2 and 3 just read do not survive.
  PanelManager::GetGridLayoutGroupSpacing({panel, box}, x, y);
  EXPECT_EQ((Vector2{x, y}), (Vector2{0, 0}));

  // Without an object named "Canvas" the pointer has no point on it.
  engine::Input::FeedMousePosition({100, 50});
  // The fed position is read after a frame has passed.
  player.Tick();
  float z = -1;
  PanelManager::GetMousePos(x, y, z);
  EXPECT_EQ((Vector3{x, y, z}), (Vector3{100, 50, 0}));
  // The canvas is found by its name, so a rename is enough to make it missing.
  canvas->SetName("Elsewhere");
  PanelManager::GetUIMousePos(x, y);
  // Both coordinates are -10000, far off any screen, which callers can tell from a real point;
  // zero would be a valid one.
  EXPECT_EQ((Vector2{x, y}), (Vector2{-10000, -10000}));
}

TEST_F(WidgetTransformTest, ClonesGoFirstUnderReverseGridsAndGetNewIndices) {
  const int cell = PanelManager::GetPanelComponent(panel, "RectTransform", "rev/cell");
  const int rev = PanelManager::GetPanelComponent(panel, "RectTransform", "rev");
  engine::Transform* grid = Rect(rev);
  // Without a name the copy keeps the one the engine gives it; the second call passes its own.
  const int first = PanelManager::CloneGameObject({panel, cell}, std::nullopt);
  const int second = PanelManager::CloneGameObject({panel, cell}, std::string("named"));
  ASSERT_GE(first, 0);
  EXPECT_NE(second, first) << "a new index every call";
  // Each copy goes to place 0, so the later one is at the front and has pushed the first copy to
  // place 1.
  engine::GameObject* named = grid->GetChild(0)->GetGameObject();
  EXPECT_EQ(named->GetName(), "named") << "under a reverse-order grid the copy goes first";
  EXPECT_EQ(named->GetTransform()->GetLocalPosition(), (Vector3{3, 4, 0}));
  EXPECT_NE(grid->GetChild(1)->GetGameObject()->GetName(), "cell") << "the engine's copy name";
  // The number returned by CloneGameObject leads to a control behaviour on the copy, so Lua can
  // address the copy like any other widget.
  auto* control = PanelManager::GetBehaviour<ClubFramework::ControlLuaBehaviour>(panel, second);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetGameObject(), named);
  // Entry 0 of that behaviour is the copy itself, so the root of a clone can be reached without
  // knowing its children.
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID2(panel, second)->GetGameObjectById(0), named);
  // After cloning, the source cell carries a control behaviour as well.
  EXPECT_NE(Rect(cell)->GetGameObject()->GetComponent<ClubFramework::ControlLuaBehaviour>(), nullptr);
  // A missing child behaviour copies nothing.
  const std::size_t children = grid->GetChildCount();
  // The return value -1 marks the failure, and the unchanged child count shows that no stray copy
  // was left behind.
  EXPECT_EQ(PanelManager::CloneGameObject({panel, 0, cell}, std::string("x")), -1);
  EXPECT_EQ(grid->GetChildCount(), children);
  // The targeted copy tests its new parent.
  PanelManager::GetPanelCloneGameObject({panel, box}, panel, -1, -1, rev);
  // This tests whether the name starts with "box"; what the engine appends to a copy's name does
  // not matter.
  EXPECT_EQ(grid->GetChild(0)->GetGameObject()->GetName().rfind("box", 0), 0u);
}

}  // namespace
}  // namespace club::test
