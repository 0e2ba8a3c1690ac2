// The drag relays, the jump-to-child helper, the object lookup and the recycling lists' callback
// constructors, through real Lua chunks and the real binder.
#include <memory>
#include <vector>

#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/script/ScriptFixture.h"
#include "ui/input/OrvanePressAndDragScript.h"
#include "ui/lists/OrvaneScrollViewHasJunpScript.h"
#include "ui/input/OrvaneUIDragerScript.h"
#include "ui/UIComponentTypes.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpLoopContent.h"
#include "ui/lists/UIWarpMultiContent.h"

namespace club::test {
namespace {

using engine::UI::EventSystem;

// Starts Lua and gives each test a canvas to hang its objects on. Tests of the drag relay call
// MakeRelay() first, while the others build their own objects under the canvas.
class DragScrollBindingsTest : public ScriptFixture {
 protected:
  void SetUp() override {
    RegisterUIComponentTypes();
    ScriptFixture::SetUp();
    Start();
    canvas = ui_test::MakeCanvas("Screen");
  }
  // A slider over x 540..740 with a touch area three times as high carrying the relay (`relay`).
  OrvanePressAndDragScript* MakeRelay() {
    slider = ui_test::MakeUi<engine::UI::Slider>("Slider", canvas->GetGameObject(), {0, 0, 200, 20});
    // With a maximum of 100 over a width of 200, each pixel is worth half a point: a pointer at x
    // 690 gives (690 - 540) / 200 * 100 = 75.
    slider->SetMaxValue(100);
    auto* area = ui_test::MakeUi<engine::RectTransform>("Area", slider->GetGameObject(), {0, 0, 0, 0});
    // Anchors from 0,0 to 1,1 with no extra size stretch the handle's area over the whole slider,
    // so the full 200 pixels map to the value range.
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 1});
    slider->SetHandleRect(
        ui_test::MakeUi<engine::RectTransform>("Handle", area->GetGameObject(), {0, 0, 20, 20}));
    auto* touch = ui_test::MakeUi<engine::UI::Image>("Touch", canvas->GetGameObject(), {0, 0, 400, 60});
    // The relay sits on the touch image, a sibling of the slider and not its child, so a drag that
    // starts there reaches the slider through the relay's slider field.
    relay = touch->GetGameObject()->AddComponent<OrvanePressAndDragScript>();
    relay->slider = slider;
    SetGlobal("relay", relay);
    SetGlobal("theSlider", slider);
    // Layout is forced now so that the rectangles are up to date before a test sends pointer
    // events at screen positions.
    engine::UI::Canvas::ForceUpdateCanvases();
    return relay;
  }

  engine::UI::Canvas* canvas = nullptr;
  // Both stay null until MakeRelay() runs.
  engine::UI::Slider* slider = nullptr;
  OrvanePressAndDragScript* relay = nullptr;
};

TEST_F(DragScrollBindingsTest, AHandlerWrittenFromLuaHearsEveryDragUntilItIsCleared) {
  MakeRelay();
  Run("drags = 0\nrelay.mOnDragHandler = function(data) drags = drags + 1; lastData = data end");
  EXPECT_EQ(Result("relay.mOnDragHandler ~= nil"), "true");
  EXPECT_EQ(Result("relay.mOnBeginDragHandler"), "nil");
  // The last argument is the number of drag steps, so the handler runs twice. The slider ends at
  // 75, which shows that a script handler adds to the slider's own movement and does not replace
  // it.
  EventSystem::DragAt({590, 380}, {690, 380}, 2);
  EXPECT_FLOAT_EQ(slider->GetValue(), 75);
  EXPECT_EQ(Result("drags"), "2");
  EXPECT_EQ(Result("lastData ~= nil"), "true");

  Run("relay.mOnDragHandler = nil");
  EXPECT_EQ(Result("relay.mOnDragHandler"), "nil");
  // Going back to x 640 gives (640 - 540) / 200 * 100 = 50, while the count stays at 2 because the
  // handler is cleared.
  EventSystem::DragAt({690, 380}, {640, 380}, 2);
  EXPECT_FLOAT_EQ(slider->GetValue(), 50) << "the slider still moves";
  EXPECT_EQ(Result("drags"), "2");
  EXPECT_EQ(Result("relay.slider == theSlider"), "true");
}

TEST_F(DragScrollBindingsTest, WithoutASliderTheHandlersRaiseAndCallNothing) {
  MakeRelay();
  Run("ended = 0\nrelay.mOnEndDragHandler = function() ended = ended + 1 end\nrelay.slider = nil");
  EXPECT_EQ(Result("relay.slider"), "nil");
  // Each call passes nil event data as well, yet the error names the slider, so the slider is
  // checked before the data.
  for (const char* call : {"relay:OnPointerUp(nil)", "relay:OnPointerDown(nil)", "relay:OnDrag(nil)"}) {
    EXPECT_NE(ErrorOf(call).find("has no slider"), std::string::npos) << call;
  }
  EXPECT_EQ(Result("ended"), "0");
  // With a slider but no event data for it to handle: an error too, and still no call.
  Run("relay.slider = theSlider");
  EXPECT_NE(ErrorOf("relay:OnPointerUp(nil)").find("event data is null"), std::string::npos);
  EXPECT_EQ(Result("ended"), "0");
}

TEST_F(DragScrollBindingsTest, TheDelegateConstructorPassesItsTableFirst) {
  MakeRelay();
  Run(R"(
    T = {}
    withTable = OrvanePressAndDragScript.OnDragEventHandler(function(a, b) got = {a, b} end, T)
    alone = OrvanePressAndDragScript.OnDragEventHandler(function(a, b) single = {a, b} end)
    relay.mOnBeginDragHandler = withTable
    relay.mOnEndDragHandler = alone
    assert(relay.mOnBeginDragHandler == withTable)
  )");
  // One short drag fires both the begin and the end handler. The begin handler was built with T
  // and receives (T, data); the end handler was built without a table and receives the data alone,
  // leaving its second parameter nil.
  EventSystem::DragAt({590, 380}, {600, 380}, 1);
  EXPECT_EQ(Result("got[1] == T"), "true");
  EXPECT_EQ(Result("got[2] ~= nil and got[2] ~= T"), "true");
  EXPECT_EQ(Result("single[1] ~= nil and single[2] == nil"), "true");
  // Nil gives a callback that does nothing.
  Run("relay.mOnDragHandler = OrvanePressAndDragScript.OnDragEventHandler(nil)");
  EventSystem::DragAt({590, 380}, {600, 380}, 1);
  // The value is argument #2 because the relay itself counts as the first argument of a property
  // write.
  EXPECT_EQ(ErrorOf("relay.mOnDragHandler = 5"),
            "bad argument #2 to 'mOnDragHandler' (OrvanePressAndDragScript.OnDragEventHandler expected, got "
            "number)");
}

TEST_F(DragScrollBindingsTest, WrongCountsSelvesAndDestroyedRelaysAreRefused) {
  MakeRelay();
  // The counts in these messages include the relay that the colon passes, so no written argument
  // is reported as 1 and two as 3.
  EXPECT_EQ(ErrorOf("relay:OnDrag()"), "no overload for method takes '1' arguments");
  EXPECT_EQ(ErrorOf("relay:OnDrag(nil, nil)"), "no overload for method takes '3' arguments");
  EXPECT_EQ(ErrorOf("OrvanePressAndDragScript.OnDrag(nil, nil)"), std::string(bridge::texts::kNullReference));
  EXPECT_EQ(ErrorOf("OrvanePressAndDragScript.OnDrag(theSlider, nil)"),
            "bad argument #1 to 'OnDrag' (OrvanePressAndDragScript expected, got engine.UI.Selectable)");
  EXPECT_EQ(Result("relay == relay"), "true");
  // The Lua global still holds the relay after its engine object is destroyed. Reading or writing
  // any of the four properties must then raise a Lua error that names the property.
  engine::DestroyImmediate(relay);
  for (const char* name : {"mOnBeginDragHandler", "mOnDragHandler", "mOnEndDragHandler", "slider"}) {
    const std::string text = std::string("attempt to index ") + name + " on a nil value";
    EXPECT_NE(ErrorOf(std::string("local x = relay.") + name).find(text), std::string::npos) << name;
    EXPECT_NE(ErrorOf(std::string("relay.") + name + " = nil").find(text), std::string::npos) << name;
  }
}

TEST_F(DragScrollBindingsTest, TheDragRelayCallsPositionCallbacksSetFromLua) {
  auto* area = ui_test::MakeUi<engine::UI::Image>("Drag", canvas->GetGameObject(), {0, 0, 400, 400});
  auto* drager = area->GetGameObject()->AddComponent<OrvaneUIDragerScript>();
  SetGlobal("drager", drager);
  engine::UI::Canvas::ForceUpdateCanvases();
  Run(R"(
    moves = {}
    drager:SetDragEvent(function(x, y) moves[#moves + 1] = x .. "," .. y end)
    drager:SetEndDragEvent(function(x, y) endedAt = x .. "," .. y end)
  )");
  // Two steps over 100 pixels put the pointer at 650 and then 700, and the end callback gets the
  // final position.
  EventSystem::DragAt({600, 360}, {700, 360}, 2);
  EXPECT_EQ(Result("table.concat(moves, ' ')"), "650,360 700,360");
  EXPECT_EQ(Result("endedAt"), "700,360");
  // Only the drag callback is cleared. The end callback stays set, which is why OnEndDrag(nil)
  // below raises while OnBeginDrag(nil), with no callback to call, does nothing.
  Run("drager:SetDragEvent(nil)\nmoves = {}");
  EventSystem::DragAt({600, 360}, {700, 360}, 2);
  EXPECT_EQ(Result("#moves"), "0");
  // Script calls: no begin callback, nothing happens; nil data with a callback set raises.
  Run("drager:OnBeginDrag(nil)");
  EXPECT_NE(ErrorOf("drager:OnEndDrag(nil)").find("event data is null"), std::string::npos);
  EXPECT_EQ(ErrorOf("drager:SetDragEvent()"), "no overload for method takes '1' arguments");
  // A delegate built for another callback type is refused, even though it also wraps a Lua
  // function.
  EXPECT_NE(ErrorOf("drager:SetBeginDragEvent(OrvanePressAndDragScript.OnDragEventHandler(function() end))")
                .find("expected"),
            std::string::npos);
  EXPECT_EQ(ErrorOf("drager.missing = 1"),
            "field or property missing does not exist in OrvaneUIDragerScript");
}

TEST_F(DragScrollBindingsTest, GoToFromLuaMovesOnlyForADirectChildAfterStart) {
  auto* view = ui_test::MakeUi<engine::RectTransform>("Jump", canvas->GetGameObject(), {0, 0, 300, 400});
  auto* scroll = view->GetGameObject()->AddComponent<engine::UI::ScrollRect>();
  // Unrestricted movement leaves the content where it is put, so the position read below comes
  // from GoTo and not from the scroll rect pulling it back.
  scroll->SetMovementType(engine::UI::ScrollRect::MovementType::Unrestricted);
  auto* content = ui_test::MakeUi<engine::RectTransform>("Content", view->GetGameObject(), {0, 0, 300, 2000});
  scroll->SetContent(content);
  // GoTo(7) finds its target by name, so the child is called "7"; there is no child "8".
  ui_test::MakeUi<engine::RectTransform>("7", content->GetGameObject(), {0, -700, 300, 100});
  SetGlobal("jump", view->GetGameObject()->AddComponent<OrvaneScrollViewHasJunpScript>());
  EXPECT_NE(ErrorOf("jump:GoTo(7, 0.1)").find("before the component started"), std::string::npos);
  // One tick lets the component start; before that GoTo raises an error.
  player.Tick(1);
  Run("jump:GoTo(8, 0.1)");
  // The same ten ticks are enough for the real jump below to arrive, so a y of 0 here means that
  // no movement began.
  player.Tick(10);
  EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 0);
  Run("jump:GoTo(7, 0.1)");
  player.Tick(10);
  EXPECT_FLOAT_EQ(content->GetAnchoredPosition().y, 550);
  EXPECT_EQ(ErrorOf("jump:GoTo(7)"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("jump:GoTo({}, 1)"), "bad argument #2 to 'GoTo' (number expected, got table)");
  EXPECT_EQ(ErrorOf("OrvaneScrollViewHasJunpScript.GoTo(nil, 7, 1)"),
            std::string(bridge::texts::kNullReference));
}

TEST_F(DragScrollBindingsTest, GetGameObjectFindsEntriesThroughItsThreeForms) {
  using ClubFramework::LuaBehaviour;
  using ClubFramework::PanelManager;
  // Panel ids are class state. Resetting it makes the next panel number 0, the id written into the
  // Lua expressions below.
  PanelManager::ResetClassStateForTests();
  PanelManager::callLuaFuncAdapter = lua;
  // panel 0: entry 0 an image, entry 1 a child behaviour whose entry 0 is a grandchild behaviour.
  auto behaviourOn = [](const char* name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object->AddComponent<LuaBehaviour>();
  };
  LuaBehaviour* panel = behaviourOn("p_lookup", canvas->GetGameObject());
  // An assertion that stops the test, because each lookup below would be meaningless with another
  // id.
  ASSERT_EQ(panel->PanelId, 0);
  auto* image = ui_test::MakeUi<engine::UI::Image>("icon", panel->GetGameObject(), {0, 0, 10, 10});
  // The order of AddBehaviour calls sets the entry numbers: the icon becomes entry 0 of the panel
  // and the row becomes entry 1.
  panel->AddBehaviour(image);
  LuaBehaviour* child = behaviourOn("row", panel->GetGameObject());
  panel->AddBehaviour(child);
  LuaBehaviour* grandChild = behaviourOn("cell", child->GetGameObject());
  child->AddBehaviour(grandChild);
  grandChild->AddBehaviour(image);
  child->AddBehaviour(grandChild);

  LuaBehaviour::OutLog = false;
  // The last number picks the entry and the ones before it walk down the behaviours. (0, 1, 0, 0)
  // goes from panel 0 to its entry 1 (row), to that one's entry 0 (cell), to that one's entry 0
  // (icon). A numeric string such as '0' works as an id.
  const char* const found[] = {
      "OrvaneUIGameObjectHandler.GetGameObject(0, 0).name == 'icon'",
      "OrvaneUIGameObjectHandler.GetGameObject(0, 1, 0).name == 'cell'",
      "OrvaneUIGameObjectHandler.GetGameObject(0, 1, 0, 0).name == 'icon'",
      "OrvaneUIGameObjectHandler.GetGameObject('0', 1) == OrvaneUIGameObjectHandler.GetGameObject(0, 1)",
  };
  for (const char* expression : found) EXPECT_EQ(Result(expression), "true") << expression;
  const std::size_t warnings = console.Count(engine::LogType::Warning);
  // The walk breaks off before the last number here: panels -1 and 99 do not exist, entry 0 of the
  // panel is an image and not a behaviour, and entry 5 is absent. The result is a quiet nil.
  for (const char* missing : {"GetGameObject(-1, 0)", "GetGameObject(99, 0)", "GetGameObject(0, 0, 0)",
                              "GetGameObject(0, 5, 0, 0)"}) {
    EXPECT_EQ(Result(std::string("OrvaneUIGameObjectHandler.") + missing), "nil") << missing;
  }
  EXPECT_EQ(console.Count(engine::LogType::Warning), warnings) << "a missing behaviour is no warning";
  // In these three the behaviour is found but has no entry of that number, which gives nil and one
  // warning each.
  for (const char* noEntry : {"GetGameObject(0, 7)", "GetGameObject(0, 1, 9)", "GetGameObject(0, 1, 0, 3)"}) {
    EXPECT_EQ(Result(std::string("OrvaneUIGameObjectHandler.") + noEntry), "nil") << noEntry;
  }
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "UIGameObjectHelper GetGameObject faild"), 3u);
  LuaBehaviour::OutLog = true;

  // The lookup takes two to four numbers, so one, five or none match no form. With a fitting count
  // but a wrong type, the message names the argument instead, as the table case below shows.
  for (const char* wrong : {"GetGameObject(0)", "GetGameObject(0, 1, 0, 0, 0)", "GetGameObject()"}) {
    EXPECT_EQ(ErrorOf(std::string("OrvaneUIGameObjectHandler.") + wrong),
              "invalid arguments to method: OrvaneUIGameObjectHandler.GetGameObject")
        << wrong;
  }
  EXPECT_EQ(ErrorOf("OrvaneUIGameObjectHandler.GetGameObject(0, {})"),
            "bad argument #2 to 'GetGameObject' (number expected, got table)");
  EXPECT_EQ(Result("tostring(OrvaneUIGameObjectHandler.New())"), "OrvaneUIGameObjectHandler");
  EXPECT_EQ(ErrorOf("OrvaneUIGameObjectHandler.New(1)"),
            "invalid arguments to ctor method: OrvaneUIGameObjectHandler.New");
  // The row and the cell are children of the panel and go with it. The reset that follows keeps
  // this test's class state from reaching the next one.
  engine::DestroyImmediate(panel->GetGameObject());
  PanelManager::ResetClassStateForTests();
}

TEST_F(DragScrollBindingsTest, TheListConstructorsMakeCallbacksTheListsCall) {
  Run(R"(
    calls = {}
    grid = UIWarpContent.OnInitializeItem(function(go, i) calls[#calls + 1] = "grid " .. go.name .. " " .. i end)
    multi = UIWarpMultiContent.OnInitializeItem(function(self, go, i, t)
      calls[#calls + 1] = self.tag .. " " .. go.name .. " " .. i .. " " .. t
    end, {tag = "multi"})
    loopItem = UIWarpLoopContent.OnInitializeItem(function(go, i, d) calls[#calls + 1] = "loop " .. i .. " " .. d end)
    loopSelect = UIWarpLoopContent.OnSelectIndex(function(go, i, d) calls[#calls + 1] = "select " .. i .. " " .. d end)
  )");
  engine::GameObject* item = engine::GameObject::Create("07");
  // Each Lua global is converted to the list's C++ handler type and called directly. The multi
  // callback gets its own table before the item, and an index of -2 reaches the script unchanged.
  GlobalAs<UIWarpContent::InitializeItemHandler>("grid")(item, 7);
  GlobalAs<UIWarpMultiContent::InitializeItemHandler>("multi")(item, 7, 1);
  GlobalAs<UIWarpLoopContent::InitializeItemHandler>("loopItem")(item, -2, 1);
  GlobalAs<UIWarpLoopContent::SelectIndexHandler>("loopSelect")(item, 4, 1);
  EXPECT_EQ(Result("table.concat(calls, '|')"), "grid 07 7|multi 07 7 1|loop -2 1|select 4 1");

  // A grid list calling its script callback for each item it fills.
  auto* view = ui_test::MakeUi<engine::RectTransform>("Grid", canvas->GetGameObject(), {0, 0, 600, 1000});
  auto* scroll = view->GetGameObject()->AddComponent<engine::UI::ScrollRect>();
  auto* content = ui_test::MakeUi<engine::RectTransform>("Content", view->GetGameObject(), {0, 0, 600, 0});
  scroll->SetContent(content);
  // The list is given a plain pointer to this template, so the shared pointer has to live until
  // the list has made its items.
  std::shared_ptr<engine::GameObject> prefab = engine::GameObject::CreateTemplate("Item");
  prefab->AddComponent<engine::RectTransform>();
  auto* list = view->GetGameObject()->AddComponent<UIWarpContent>();
  list->arrangement = UIWarpContent::Arrangement::Vertical;
  list->scrollRect = scroll;
  list->content = content;
  list->goItemPrefab = prefab.get();
  list->onInitializeItem = GlobalAs<UIWarpContent::InitializeItemHandler>("grid");
  // The callbacks look up the global "calls" each time they run, so a new table is enough to drop
  // the four earlier entries.
  Run("calls = {}");
  // Filling three items calls back once for each in index order, with objects named by two digits:
  // "00" with 0, "01" with 1 and "02" with 2.
  list->Init(3, true);
  EXPECT_EQ(Result("table.concat(calls, '|')"), "grid 00 0|grid 01 1|grid 02 2");
  EXPECT_EQ(ErrorOf("UIWarpContent.OnInitializeItem(5)"),
            "bad argument #1 to 'OnInitializeItem' (function expected, got number)");
}

}  // namespace
}  // namespace club::test
