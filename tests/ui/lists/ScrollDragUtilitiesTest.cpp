// The jump-to-child scroll helper, the drag relay, the world map scroll view and the head marker.
#include <string>
#include <vector>

#include "panels/PanelManager.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "startup/SubsystemHooks.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/motion/EntityHeadPosProvider.h"
#include "ui/lists/OrvaneScrollViewHasJunpScript.h"
#include "ui/input/OrvaneUIDragerScript.h"
#include "ui/lists/WorldmapsScroll.h"

namespace ui_components_test {
namespace {

using club::OrvaneScrollViewHasJunpScript;
using club::OrvaneUIDragerScript;
using club::WorldmapsScroll;

// Checks four small components that work on scrolling, dragging and marking. Each test builds the
// objects it needs under the fixture's canvas or at the root, then calls the component directly or
// sends a simulated drag through the event system. Components that gather their parts on the first
// frame need a tick before they can be used. Results are read from anchored positions, from
// recorded callbacks or from the component's fields.
class ScrollDragUtilitiesTest : public UiComponentsTest {};

TEST_F(ScrollDragUtilitiesTest, GoToCentresTheDirectChildNamedByTheIndex) {
  auto* view = ui_test::MakeUi<engine::RectTransform>("Jump", canvas->GetGameObject(), {0, 0, 300, 400});
  auto* scroll = view->GetGameObject()->AddComponent<engine::UI::ScrollRect>();
  scroll->SetMovementType(engine::UI::ScrollRect::MovementType::Unrestricted);
  auto* content = ui_test::MakeUi<engine::RectTransform>("Content", view->GetGameObject(), {0, 0, 300, 2000});
  // The x of 15 is there to show that a vertical jump leaves the horizontal position alone.
  content->SetAnchoredPosition({15, 0});
  scroll->SetContent(content);
  // Without a parent the child goes directly under the content. Its name is what GoTo compares
  // with the index.
  auto child = [content](const char* name, float y, float height, engine::GameObject* parent = nullptr) {
    auto* rect = ui_test::MakeUi<engine::RectTransform>(
        name, parent != nullptr ? parent : content->GetGameObject(), {0, y, 300, height});
    return rect->GetGameObject();
  };
  engine::GameObject* seven = child("7", -700, 100);
  child("3", -100, 100);
  child("9", -1200, 100, seven);  // deeper down: not a direct child
  auto* jump = view->GetGameObject()->AddComponent<OrvaneScrollViewHasJunpScript>();
  // Before its first frame the helper has not gathered its parts, so the call fails instead of
  // doing nothing.
  EXPECT_THROW(jump->GoTo(7, 0.1f), engine::NullReferenceError);
  player.Tick(1);

  struct Case {
    int index;
    float y;
  };
  // 7: 700 - 200 + 50; 3: 100 - 200 + 50 is below 0; 9 is not a direct child; 5 does not exist.
  for (const Case& c : {Case{7, 550}, Case{3, 0}, Case{7, 550}, Case{9, 550}, Case{5, 550}}) {
    // The cases build on each other: the second 7 moves the content away from 0 again, so that 550
    // after the indices 9 and 5 means it did not move.
    jump->GoTo(c.index, 0.1f);
    // Ten frames let the 0.1 move finish before the position is read.
    player.Tick(10);
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, c.y) << c.index;
    EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, 15) << c.index;
  }
}

TEST_F(ScrollDragUtilitiesTest, TheDragRelayTellsTheScreenPositionAndSkipsUnsetCallbacks) {
  auto* area = ui_test::MakeUi<engine::UI::Image>("Drag", canvas->GetGameObject(), {0, 0, 400, 400});
  auto* drager = area->GetGameObject()->AddComponent<OrvaneUIDragerScript>();
  std::vector<std::string> heard;
  // Builds a callback that writes its label and the position as whole numbers, for example
  // "begin@650,360". The label is kept as a pointer, which holds for the string literals passed
  // here.
  auto note = [&heard](const char* what) {
    return OrvaneUIDragerScript::PositionCallback([&heard, what](float x, float y) {
      heard.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(x)) + "," +
                      std::to_string(static_cast<int>(y)));
    });
  };
  drager->SetBeginDragEvent(note("begin"));
  drager->SetEndDragEvent(note("end"));
  // The new image needs an up-to-date layout before the event system can find it under the
  // pointer.
  engine::UI::Canvas::ForceUpdateCanvases();
  // Two steps from 600 to 700 put the pointer at 650 and then at 700.
  engine::UI::EventSystem::DragAt({600, 360}, {700, 360}, 2);
  // A drag begins with the first movement.
  EXPECT_EQ(heard, (std::vector<std::string>{"begin@650,360", "end@700,360"}));

  heard.clear();
  drager->SetDragEvent(note("drag"));
  drager->SetBeginDragEvent(nullptr);
  engine::UI::EventSystem::DragAt({600, 360}, {700, 360}, 2);
  // The first movement at 650 both begins the drag and moves it; the begin callback is unset now,
  // so only the move is heard there.
  EXPECT_EQ(heard, (std::vector<std::string>{"drag@650,360", "drag@700,360", "end@700,360"}));

  // No event data: nothing to tell when unset, a null reference when set.
  EXPECT_NO_THROW(drager->OnBeginDrag(nullptr));
  // The drag callback is still set and needs a position, which null data cannot give.
  EXPECT_THROW(drager->OnDrag(nullptr), engine::NullReferenceError);
}

// The limit on each axis is half of what the inner content has beyond the canvas: (3000 - 1920) /
// 2 = 540 and (2000 - 1080) / 2 = 460. For the small map the same sum is negative, (1000 - 1920) /
// 2 = -460, and the map is then held at 0.
TEST_F(ScrollDragUtilitiesTest, AWorldMapIsHeldWithinLimitsFromItsSizesAndTheCanvas) {
  struct Case {
    engine::Vector2 content;
    engine::Vector2 inner;
    float maxX;
    float maxY;
    engine::Vector2 dragged;
    engine::Vector2 held;
  };
  // The limits do not depend on the content's size; a map smaller than the canvas cannot move.
  const Case cases[] = {
      {{3000, 2000}, {3000, 2000}, 540, 460, {900, -700}, {540, -460}},
      {{2400, 1500}, {3000, 2000}, 540, 460, {-100, 30}, {-100, 30}},
      {{1000, 800}, {1000, 800}, -460, -140, {50, -20}, {0, 0}},
  };
  // The panel manager measures the object named "Canvas" (through the start-up's hook): here a
  // 1920 x 1080 one.
  club::SubsystemHooks::Install();
  // The fixture's canvas gives up its name so that the search by name finds the one sized here.
  canvas->GetGameObject()->SetName("Overlay");
  engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>()->SetSizeDelta({1920, 1080});
  for (const Case& c : cases) {
    engine::GameObject* object = engine::GameObject::Create("Map", canvas->GetGameObject());
    // Inactive until its fields are set, so the component does not start without its content and
    // inner content.
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({1920, 1080});
    auto* map = ui_test::MakeUi<engine::RectTransform>("Content", object, {0, 0, c.content.x, c.content.y});
    auto* inner =
        ui_test::MakeUi<engine::RectTransform>("Inner", map->GetGameObject(), {0, 0, c.inner.x, c.inner.y});
    auto* scroll = object->AddComponent<WorldmapsScroll>();
    scroll->SetContent(map);
    scroll->SetMovementType(engine::UI::ScrollRect::MovementType::Unrestricted);
    // This field is separate from the scroll view's own content set above; both point at the same
    // map.
    scroll->Content = map;
    scroll->InnerContent = inner;
    object->SetActive(true);
    player.Tick(1);
    EXPECT_FLOAT_EQ(scroll->GetMaxX(), c.maxX);
    EXPECT_FLOAT_EQ(scroll->GetMaxY(), c.maxY);
    // The map is moved by hand and the event is blank, so what OnDrag changes here is the holding
    // within the limits: 900 becomes 540, while -100 stays.
    map->SetAnchoredPosition(c.dragged);
    engine::UI::PointerEventData data;
    scroll->OnDrag(data);
    EXPECT_FLOAT_EQ(map->GetAnchoredPosition().x, c.held.x) << c.content.x;
    EXPECT_FLOAT_EQ(map->GetAnchoredPosition().y, c.held.y) << c.content.x;
  }
}

TEST_F(ScrollDragUtilitiesTest, TheHeadMarkerHoldsItsEntityAndItsOwnTransform) {
  auto* head = engine::GameObject::Create("Head")->AddComponent<club::EntityHeadPosProvider>();
  // A marker starts with -1 until an id is set.
  EXPECT_EQ(head->m_EntityId, -1);
  head->SetEntityId(42);
  EXPECT_EQ(head->m_EntityId, 42);
  EXPECT_EQ(head->GetCachedTransform(), head->GetTransform());
  // The handler is static and so shared by all markers; making one and giving it an id does not
  // fill it.
  EXPECT_FALSE(club::EntityHeadPosProvider::s_GetEntityHeadPosHandler);
}

}  // namespace
}  // namespace ui_components_test
