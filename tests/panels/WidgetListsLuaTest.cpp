// The recycling lists of a panel driven from Lua through the real bindings, by the panel manager
// (items tied to their Lua tables) and by the panel's own behaviour (the list forwards): item ids
// and ".Create" calls, the loop list's indices, failing callbacks, the scroll view's listeners,
// jumps, the INVALID_ID lines, the forms and counts of the members, and the behaviour's other
// members as scripts call them.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/ControlLuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/panels/KitPanelFixture.h"
#include "ui/UIComponentTypes.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpLoopContent.h"
#include "ui/lists/UIWarpMultiContent.h"

namespace club::test {
namespace {

using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;

// Calls a function from its OnDestroy: a list's item handler reached while the item object is
// being destroyed.
class CallsOnDestroy : public engine::MonoBehaviour {
 public:
  std::function<void()> call;

 protected:
  void OnDestroy() override {
    if (call) call();
  }
};

// The kit panel (panel id 0) with, in its behaviour's list: 0 the grid list, 1 its scroll view, 2
// the multi-template list, 3 the loop list (endless), 4 a button, 5 a dropdown, 6 an image. The
// grid is a 600 x 1000 view of 100-high rows, 5 alive; the Lua table `Row` records every
// ".Create" in `log` as "c<id>:<data>".
class WidgetListsLuaTest : public KitPanelFixture {
 protected:
  void SetUp() override {
    RegisterUIComponentTypes();
    KitPanelFixture::SetUp();
    engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
    kit = engine::GameObject::CreateTemplate("p_kitPanel");
    kit->AddComponent<engine::RectTransform>();
    row = engine::GameObject::CreateTemplate("Row");
    row->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 100});
    OpenKit();
    panel = PanelManager::GetLuaBehaviourByID(0);
    ASSERT_NE(panel, nullptr);
    engine::GameObject* root = panel->GetGameObject();

    engine::RectTransform* view = Rect("grid", root, {600, 1000});
    gridScroll = view->GetGameObject()->AddComponent<engine::UI::ScrollRect>();
    gridContent = Rect("Content", view->GetGameObject(), {600, 1000});
    gridContent->SetAnchorMin({0, 1});
    gridContent->SetAnchorMax({0, 1});
    gridContent->SetPivot({0, 1});
    gridContent->SetAnchoredPosition({0, 0});
    gridScroll->SetContent(gridContent);
    grid = view->GetGameObject()->AddComponent<UIWarpContent>();
    grid->arrangement = UIWarpContent::Arrangement::Vertical;
    grid->cellWidth = 600;
    grid->cellHeight = 100;
    grid->scrollRect = gridScroll;
    grid->content = gridContent;
    grid->goItemPrefab = row.get();

    engine::GameObject* multiObject = engine::GameObject::Create("multi", root);
    multiObject->SetActive(false);
    Rect(multiObject, {300, 400});
    auto* multiScroll = multiObject->AddComponent<engine::UI::ScrollRect>();
    engine::RectTransform* multiContent = Rect("Content", multiObject, {300, 0});
    multiContent->SetAnchorMin({0, 1});
    multiContent->SetAnchorMax({0, 1});
    multiContent->SetPivot({0, 1});
    multiScroll->SetContent(multiContent);
    multi = multiObject->AddComponent<UIWarpMultiContent>();
    multi->arrangement = UIWarpMultiContent::Arrangement::Vertical;
    multi->scrollRect = multiScroll;
    multi->content = multiContent;
    for (float height : {100.0f, 300.0f}) {
      multi->itemTemplates.emplace_back(Rect("Template", multiContent->GetGameObject(), {300, height}));
    }
    multiObject->SetActive(true);

    engine::GameObject* loopObject = engine::GameObject::Create("loop", root);
    loopObject->SetActive(false);
    Rect(loopObject, {600, 200});
    auto* loopScroll = loopObject->AddComponent<engine::UI::ScrollRect>();
    engine::RectTransform* loopContent = Rect("Content", loopObject, {600, 200});
    loopContent->SetPivot({0, 0.5f});
    loopScroll->SetContent(loopContent);
    engine::RectTransform* cell = Rect("Cell", loopContent->GetGameObject(), {100, 200});
    loop = loopObject->AddComponent<UIWarpLoopContent>();
    loop->isEndless = true;
    loop->content = loopContent;
    loop->itemTemplate = cell;
    loopObject->SetActive(true);

    engine::GameObject* buttonObject = Rect("btnOk", root, {100, 40})->GetGameObject();
    auto* button = buttonObject->AddComponent<engine::UI::Button>();
    auto* dropdown = Rect("pick", root, {100, 40})->GetGameObject()->AddComponent<engine::UI::Dropdown>();
    auto* image = Rect("chip", root, {40, 40})->GetGameObject()->AddComponent<engine::UI::Image>();
    for (engine::Component* entry : std::initializer_list<engine::Component*>{
             grid, gridScroll, multi, loop, button, dropdown, image}) {
      panel->AddBehaviour(entry);
    }
    ASSERT_EQ(panel->GetBehaviourCount(), 7u);
    LuaBehaviour::ResetClickFrameForTests(-100);
    Run(R"(
      PM = ClubFramework.PanelManager
      B = PM.GetLuaBehaviourByID(0)
      log = {}
      function add(text) log[#log + 1] = text end
      function journal() local text = table.concat(log, ',') log = {} return text end
      Row = {}
      function Row.Create(panel, id, data) add('c' .. id .. ':' .. data) end
    )");
  }

  static engine::RectTransform* Rect(engine::GameObject* object, engine::Vector2 size) {
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetPivot({0, 1});
    return rect;
  }
  static engine::RectTransform* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 size) {
    return Rect(engine::GameObject::Create(name, parent), size);
  }
  std::string Journal() { return Result("journal()"); }
  // The grid's content moved to a first line, as the scroll view would report it.
  void ScrollGridTo(float y) {
    gridContent->SetAnchoredPosition({0, y});
    gridScroll->GetOnValueChanged().Invoke({0, 0.5f});
  }

  std::shared_ptr<engine::GameObject> row;
  LuaBehaviour* panel = nullptr;
  engine::UI::ScrollRect* gridScroll = nullptr;
  engine::RectTransform* gridContent = nullptr;
  UIWarpContent* grid = nullptr;
  UIWarpMultiContent* multi = nullptr;
  UIWarpLoopContent* loop = nullptr;
};

TEST_F(WidgetListsLuaTest, GridItemsGetFixedIdsAndCreateRunsForEveryBinding) {
  // One row alive: scrolled to line 3, then to line 9, the one item object shows 3, then 9, with
  // the id it got at its first binding.
  Run("PM.SetViewCount(0, 0, 1)");
  Run("PM.InitWarpContent(0, 0, 'Row', 20, true, function(id, data) add('cb' .. id .. ':' .. data) end)");
  EXPECT_EQ(Journal(), "c7:0,cb7:0");
  ScrollGridTo(300);
  EXPECT_EQ(Journal(), "c7:3,cb7:3");
  ScrollGridTo(900);
  EXPECT_EQ(Journal(), "c7:9,cb7:9");
  ASSERT_EQ(grid->GetActiveItems().size(), 1u);
  auto* control = grid->GetActiveItems()[0]->GetGameObject()->GetComponent<ClubFramework::ControlLuaBehaviour>();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->PanelId, 7);
  EXPECT_EQ(control->GetTableName(), "Row");
  EXPECT_EQ(control->GetOwnerPanelId(), 0);

  Run("PM.SetViewCount(0, 0, 5)");
  Run("PM.InitWarpContent(0, 0, 'Row', 3, true, function(id, data) add('cb' .. id .. ':' .. data) end)");
  EXPECT_EQ(Journal(), "c7:0,cb7:0,c8:1,cb8:1,c9:2,cb9:2");
  // A count of 0 recycles everything and binds nothing.
  Run("PM.InitWarpContent(0, 0, 'Row', 0, true, function(id, data) add('cb' .. id .. ':' .. data) end)");
  EXPECT_EQ(Journal(), "");
  EXPECT_TRUE(grid->GetActiveItems().empty());
  EXPECT_EQ(panel->GetBehaviourCount(), 10u) << "recycled items keep their ids";
}

TEST_F(WidgetListsLuaTest, TheLoopListPassesThePositionSecondAndCreateGetsTheDataIndex) {
  Run(R"(
    Cell = {}
    function Cell.Create(panel, id, data) add('c' .. id .. ':' .. data) end
    PM.InitWarpLoopContent(0, 3, 'Cell', 5, function(id, pos, data) add('i' .. id .. ':' .. pos .. ':' .. data) end,
                           function(id, pos, data) add('s' .. id .. ':' .. pos .. ':' .. data) end)
  )");
  player.Tick(2);
  const std::string text = Journal();
  // Every callback follows the ".Create" of its item with the same data index, and the endless
  // loop has positions whose data index differs.
  int callbacks = 0;
  bool differs = false;
  std::size_t at = 0;
  while ((at = text.find_first_of("is", at)) != std::string::npos) {
    const std::size_t end = text.find(',', at);
    const std::string entry = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    const std::size_t first = entry.find(':');
    const std::size_t second = entry.find(':', first + 1);
    const std::string id = entry.substr(0, first);
    const std::string position = entry.substr(first + 1, second - first - 1);
    const std::string data = entry.substr(second + 1);
    const std::string create = "c" + id + ":" + data;
    EXPECT_NE(text.rfind(create, at), std::string::npos) << entry << " in " << text;
    differs = differs || position != data;
    ++callbacks;
    at = end == std::string::npos ? text.size() : end;
  }
  EXPECT_GE(callbacks, 5) << text;
  EXPECT_TRUE(differs) << text;
  EXPECT_NE(text.find('s'), std::string::npos) << "the selection runs the binding too: " << text;
}

TEST_F(WidgetListsLuaTest, AFailingCallbackOrCreateIsLoggedAndTheOtherItemsAreBound) {
  Run(R"(
    function Row.Create(panel, id, data) if data == 2 then error('create failed') end add('c' .. data) end
    PM.InitWarpContent(0, 0, 'Row', 4, true, function(id, data)
      if data == 1 then error('callback failed') end
      add('cb' .. data)
    end)
  )");
  EXPECT_EQ(Journal(), "c0,cb0,c1,cb2,c3,cb3");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "callback failed"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "create failed"), 1u);
  EXPECT_EQ(grid->GetActiveItems().size(), 4u);
}

TEST_F(WidgetListsLuaTest, CallbacksMayStartTheListAgainOrDestroyItems) {
  // The first binding starts the list again (its handler replaced while it runs), another one
  // destroys its own item object at once.
  Run(R"(
    restarted = false
    PM.InitWarpContent(0, 0, 'Row', 3, true, function(id, data)
      if not restarted then
        restarted = true
        PM.InitWarpContent(0, 0, 'Row', 2, true, function(id2, data2) add('again' .. data2) end)
      end
    end)
  )");
  EXPECT_EQ(Result("restarted"), "true");
  EXPECT_NE(Journal().find("again1"), std::string::npos);
  // The first start's fill stops: the list shows the two entries of the second start only.
  auto shown = [this] {
    std::vector<int> indices;
    for (UIWarpContentItem* item : grid->GetActiveItems()) indices.push_back(item->GetIndex());
    std::sort(indices.begin(), indices.end());
    return indices;
  };
  EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
  // A callback that empties the list leaves it empty.
  Run(R"(
    PM.InitWarpContent(0, 0, 'Row', 4, true, function(id, data)
      if data == 1 then PM.InitWarpContent(0, 0, 'Row', 0, true) end
    end)
  )");
  EXPECT_EQ(shown(), (std::vector<int>{}));
  Journal();
  Run(R"(
    function Row.Create(panel, id, data)
      if data == 1 then engine.Object.DestroyImmediate(PM.GetLuaBehaviourByID(0):GetBehaviour(id).gameObject) end
      add('c' .. data)
    end
    PM.InitWarpContent(0, 0, 'Row', 3, true, function(id, data) add('cb' .. data) end)
  )");
  EXPECT_EQ(Journal(), "c0,cb0,c1,c2,cb2") << "no callback for the destroyed item";
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

TEST_F(WidgetListsLuaTest, ListStartsTakeOverTheScrollViewsListeners) {
  Run(R"(
    PM.AddScrollRectChange(0, 1, function(x, y) add('early') end)
    PM.InitWarpContent(0, 0, 'Row', 20, true)
    PM.AddScrollRectChange(0, 1, function(x, y) add('late ' .. x .. ' ' .. y) end)
  )");
  Journal();
  ScrollGridTo(600);
  // The window moves to lines 6 to 10 on the recycled items (their ids kept), and the late
  // listener hears too.
  EXPECT_EQ(Journal(), "c11:6,c10:7,c9:8,c8:9,c7:10,late 0 0.5");
  Run("PM.RemoveScrollValueChanged(0, 1)");
  ScrollGridTo(1200);
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(grid->GetFirstLineShown(), 6) << "the list no longer follows the scroll view";
}

TEST_F(WidgetListsLuaTest, JumpsAndTheBottomJumpsCallback) {
  Run("PM.InitWarpContent(0, 0, 'Row', 20, true)");
  struct Case {
    const char* percent;
    float y;
  };
  for (const Case& c : {Case{"1.5", 1000}, Case{"-1", 0}, Case{"0.5", 500}}) {
    Run(std::string("PM.JumpToPosByPercent(0, 0, ") + c.percent + ")");
    player.Tick(30);
    EXPECT_NEAR(gridContent->GetLocalPosition().y, c.y, 0.01) << c.percent;
  }
  Run(R"(
    PM.InitWarpMultiContent(0, 2, 'NoTable', {0, 1, 0, 1, 0, 1})
    PM.JumpToIndex_Bottom_MultiWarp(0, 2, 4, false, function() add('quiet') end)
    PM.JumpToIndex_Bottom_MultiWarp(0, 2, 4)
    B:JumpToIndex_Bottom_MultiWarp(2, 4, false, function() add('quiet') end)
  )");
  player.Tick(30);
  Journal();
  Run("PM.JumpToIndex_Bottom_MultiWarp(0, 2, 5, true, function() add('done') end)");
  player.Tick(30);
  EXPECT_EQ(Journal(), "done");
  Run("B:JumpToIndex_Bottom_MultiWarp(2, 3, true, function() add('behaviour done') end)");
  player.Tick(30);
  EXPECT_EQ(Journal(), "behaviour done");
}

TEST_F(WidgetListsLuaTest, AnItemThatCannotTakeItsBehaviourIsLoggedPerList) {
  Run(R"(
    PM.InitWarpContent(0, 0, 'Row', 1, true)
    PM.InitWarpMultiContent(0, 2, 'Row', {0})
    PM.InitWarpLoopContent(0, 3, 'Row', 1)
  )");
  struct Case {
    const char* list;
    std::function<void(engine::GameObject*)> bind;
  };
  const Case cases[] = {
      {"InitWarpContent", [this](engine::GameObject* item) { grid->onInitializeItem(item, 4); }},
      {"InitWarpMultiContent", [this](engine::GameObject* item) { multi->onInitializeItem(item, 4, 0); }},
      {"InitWarpLoopContent", [this](engine::GameObject* item) { loop->onInitializeItem(item, 4, 4); }},
  };
  for (const Case& c : cases) {
    // An object being destroyed takes no new component: the registration gives INVALID_ID.
    engine::GameObject* doomed = engine::GameObject::Create("doomed");
    doomed->AddComponent<CallsOnDestroy>()->call = [&c, doomed] { c.bind(doomed); };
    engine::DestroyImmediate(doomed);
    EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                      std::string("!!!!!!!!!!!!!!!!!") + c.list + " t_luaBeh.PanelId == -1"),
              1u)
        << c.list;
  }
  EXPECT_TRUE(console.Contains("LuaBehaviour.AddBehaviour error hehaviour is null"));
}

TEST_F(WidgetListsLuaTest, TheBehavioursListForwardsAndTheirForms) {
  Run(R"(
    B:InitWarpContent(0, 2, true, function(item, data) add(item.name .. ':' .. data) end)
    B:InitWarpContent(0, 2, true)
  )");
  EXPECT_EQ(Journal(), "00:0,01:1") << "the 4-argument form clears the item callback";
  EXPECT_FALSE(grid->onInitializeItem);
  Run(R"(
    B:InitWarpLoopContent(3, 3, function(item, pos, data) end, function(item, pos, data) add('picked') end)
    B:InitWarpLoopContent(3, 3, function(item, pos, data) end)
  )");
  EXPECT_TRUE(loop->onSelectIndex) << "the 4-argument form keeps the selection callback";
  Run(R"(
    B:SetViewCount(0, 7)
    B:SetWarpContentCellSize(0, 320, 80)
    B:SetWarpLoopContentMoveDuration(3, 0.25)
    B:InitWarpMultiContent(2, {1, 0})
  )");
  EXPECT_EQ(grid->viewCount, 7);
  EXPECT_FLOAT_EQ(grid->cellWidth, 320);
  EXPECT_FLOAT_EQ(grid->cellHeight, 80);
  EXPECT_FLOAT_EQ(loop->moveDuration, 0.25f);
  EXPECT_EQ(multi->GetTemplateIndices(), (std::vector<int>{1, 0}));
  struct Case {
    const char* call;
    const char* error;
  };
  for (const Case& c : {
           Case{"B:InitWarpContent(0)",
                "invalid arguments to method: ClubFramework.LuaBehaviour.InitWarpContent"},
           Case{"B:InitWarpMultiContent(2)",
                "invalid arguments to method: ClubFramework.LuaBehaviour.InitWarpMultiContent"},
           Case{"B:InitWarpLoopContent(3)",
                "invalid arguments to method: ClubFramework.LuaBehaviour.InitWarpLoopContent"},
           Case{"B:JumpToIndex_Bottom_MultiWarp(2)",
                "invalid arguments to method: ClubFramework.LuaBehaviour.JumpToIndex_Bottom_MultiWarp"},
           Case{"B:JumpToIndex(0)", "no overload for method takes '2' arguments"},
           Case{"B:InitWarpMultiContent(2, {1, 'x'})", "int[] expected, got string"},
           Case{"PM.InitWarpContent(0, 0, 'Row', 3)",
                "invalid arguments to method: ClubFramework.PanelManager.InitWarpContent"},
           Case{"PM.InitWarpContent(0, 0, 'Row', 3, true, nil, 1)",
                "invalid arguments to method: ClubFramework.PanelManager.InitWarpContent"},
           Case{"PM.InitWarpMultiContent(0, 2, 'Row', {1, 'x'})", "int[] expected, got string"},
           Case{"PM.JumpToIndex(0, 0)", "no overload for method takes '2' arguments"},
           Case{"PM.InitWarpContent(0, 0, 'Row', 3, nil)", "boolean expected, got nil"},
           // The panel manager's forms do nothing for missing lists, lists of another kind and
           // missing panels.
           Case{"PM.JumpToIndex(0, 6, 1) PM.ClearWarpLoopContent(9, 3) PM.InitWarpContent(0, 2, 'Row', 3, "
                "true)",
                ""},
       }) {
    const std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.call << ": " << error;
    if (std::string(c.error).empty()) {
      EXPECT_EQ(error, "") << c.call;
    }
  }
  // Whole numbers are truncated toward zero and held in the 32-bit range.
  struct Number {
    const char* lua;
    int count;
  };
  for (const Number& n : {Number{"3.9", 3}, Number{"-3.9", -3}, Number{"1e10", 2147483647},
                          Number{"math.huge", -2147483648}, Number{"'7'", 7}}) {
    Run(std::string("PM.SetViewCount(0, 0, ") + n.lua + ")");
    EXPECT_EQ(grid->viewCount, n.count) << n.lua;
  }
  Run("B:SetViewCount(0, 7)");
  Journal();
  // A behaviour without panel id drives no list.
  auto* loose = engine::GameObject::Create("loose")->AddComponent<ClubFramework::ControlLuaBehaviour>();
  loose->AddBehaviour(grid);
  SetGlobal("loose", static_cast<LuaBehaviour*>(loose));
  Run("loose:InitWarpContent(0, 3, true, function(item, data) add('loose') end) loose:SetViewCount(0, 2)");
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(grid->viewCount, 7);
}

// The behaviour's members that cannot go on without their widget raise a script error for a
// missing widget or one of another kind, and register nothing; the panel manager's forms of the
// same bindings stay silent, and a behaviour without panel id neither registers nor raises.
TEST_F(WidgetListsLuaTest, MembersThatNeedTheirWidgetRaiseForAMissingOne) {
  struct Case {
    const char* call;
    const char* error;
  };
  for (const Case& c : {
           Case{"B:AddButtonClick(6, function() end)",
                "LuaBehaviour.AddButtonClick: no Button at widget id 6"},
           Case{"B:AddExButtonClick(4, function() end)",
                "LuaBehaviour.AddExButtonClick: no VoiceButtonEX at widget id 4"},
           Case{"B:AddToggleChange(99, function() end)",
                "LuaBehaviour.AddToggleChange: no Toggle at widget id 99"},
           Case{"B:AddDropDownChange(4, function() end)",
                "LuaBehaviour.AddDropDownChange: no Dropdown at widget id 4"},
           Case{"B:AddSliderChange(5, function() end)",
                "LuaBehaviour.AddSliderChange: no Slider at widget id 5"},
           Case{"B:OnValueChanged(-1, function() end)",
                "LuaBehaviour.OnValueChanged: no InputField at widget id -1"},
           Case{"B:InitDropdownView(4, System.Collections.Generic.List_string.New(), 0)",
                "LuaBehaviour.InitDropdownView: no Dropdown at widget id 4"},
           Case{"B:InitDropdownView(5, nil, 0)", "LuaBehaviour.InitDropdownView: the list of texts is null"},
           Case{"B:ClearWarpMultiContent(0)",
                "LuaBehaviour.ClearWarpMultiContent: no UIWarpMultiContent at widget id 0"},
           Case{"B:ClearWarpLoopContent(99)",
                "LuaBehaviour.ClearWarpLoopContent: no UIWarpLoopContent at widget id 99"},
           Case{"B:SetWarpLoopContentIndex(0, 1, true)",
                "LuaBehaviour.SetWarpLoopContentIndex: no UIWarpLoopContent at widget id 0"},
           Case{"B:InsertItem(2, 1)", "LuaBehaviour.InsertItem: no UIWarpContent at widget id 2"},
           Case{"B:RemoveItem(3, 1)", "LuaBehaviour.RemoveItem: no UIWarpContent at widget id 3"},
           Case{"B:JumpToIndex(6, 1)", "LuaBehaviour.JumpToIndex: no UIWarpContent at widget id 6"},
           Case{"B:JumpToIndexNew(1, 1)", "LuaBehaviour.JumpToIndexNew: no UIWarpContent at widget id 1"},
           Case{"B:JumpToPosByPercent(99, 0.5)",
                "LuaBehaviour.JumpToPosByPercent: no UIWarpContent at widget id 99"},
           Case{"B:JumpToIndex_Bottom_MultiWarp(0, 1)",
                "LuaBehaviour.JumpToIndex_Bottom_MultiWarp: no UIWarpMultiContent at widget id 0"},
           Case{"B:JumpToIndex_Bottom_MultiWarp(3, 1, true, nil)",
                "LuaBehaviour.JumpToIndex_Bottom_MultiWarp: no UIWarpMultiContent at widget id 3"},
           Case{"B:InsertItemBytemplateIdx(0, 1, 0)",
                "LuaBehaviour.InsertItemBytemplateIdx: no UIWarpMultiContent at widget id 0"},
           Case{"B:RemoveItemBydataIndex(0, 1)",
                "LuaBehaviour.RemoveItemBydataIndex: no UIWarpMultiContent at widget id 0"},
       }) {
    const std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.call << ": " << error;
  }
  auto* dropdown = panel->GetBehaviour<engine::UI::Dropdown>(5);
  dropdown->AddOptions({"kept"});
  EXPECT_NE(ErrorOf("B:InitDropdownView(5, nil, 0)").find("the list of texts is null"), std::string::npos);
  EXPECT_EQ(dropdown->GetOptions().size(), 1u) << "a null list leaves the options";
  // Nothing was registered: the real widgets take their first callback without a key clash.
  Run("B:AddButtonClick(4, function() end) B:AddDropDownChange(5, function() end)");
  EXPECT_EQ(panel->GetBehaviour<engine::UI::Button>(4)->GetOnClick().GetListenerCount(), 1);
  // The panel manager's forms of the registrations stay silent for a missing widget.
  EXPECT_EQ(ErrorOf("PM.ButtonAddClick(0, 6, function() end) PM.AddToggleChange(0, 99, function() end) "
                    "PM.AddSliderChange(0, 4, function() end) PM.AddDropdownChange(0, 4, function() end) "
                    "PM.ExButtonAddClick(0, 4, function() end) PM.OnValueChanged(0, 5, function() end)"),
            "");
  // Without panel id the change registrations and the lists do nothing; the clicks still raise.
  auto* loose = engine::GameObject::Create("loose")->AddComponent<ClubFramework::ControlLuaBehaviour>();
  SetGlobal("loose", static_cast<LuaBehaviour*>(loose));
  EXPECT_EQ(ErrorOf("loose:AddToggleChange(0, function() end) loose:AddSliderChange(0, function() end) "
                    "loose:AddDropDownChange(0, function() end) loose:OnValueChanged(0, function() end) "
                    "loose:JumpToIndex(0, 1) loose:ClearWarpLoopContent(0)"),
            "");
  EXPECT_NE(ErrorOf("loose:AddButtonClick(0, function() end)").find("LuaBehaviour.AddButtonClick: no Button"),
            std::string::npos);
}

// The behaviour's other members as a panel script calls them: the click throttle, the object and
// sprite records, click bindings and their clearing, dropdown options, the properties.
TEST_F(WidgetListsLuaTest, TheBehavioursRegistriesAndPropertiesFromLua) {
  Run("LB = ClubFramework.LuaBehaviour");
  player.Tick(5);
  EXPECT_EQ(Result("tostring(LB.CheckClick()) .. tostring(LB.CheckClick())"), "truefalse");
  player.Tick(2);
  EXPECT_EQ(Result("LB.CheckClick()"), "false");
  player.Tick(1);
  EXPECT_EQ(Result("LB.CheckClick()"), "true");

  Run("thing = B.gameObject first = B:AddObj(thing) second = B:AddObj(thing)");
  EXPECT_EQ(Result("first .. ',' .. second"), "0,0");
  EXPECT_EQ(Result("tostring(B:GetObjById(1)) .. tostring(B:GetObjById(-1))"), "nilnil");
  EXPECT_EQ(Result("(function() B:ClearObjs() return B:AddObj(B) end)()"), "0");
  // nil is an entry like any other: registered once, then found at its first index.
  EXPECT_EQ(Result("B:AddObj(nil) .. ',' .. B:AddObj(nil) .. ',' .. B:AddObj(thing) .. ',' .. B:AddObj(nil)"),
            "1,1,2,1");
  EXPECT_EQ(Result("tostring(B:GetObjById(1)) .. ',' .. tostring(B:GetObjById(3))"), "nil,nil");

  auto* button = panel->GetBehaviour<engine::UI::Button>(4);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ErrorOf("B:AddButtonClick(4, nil) B:AddButtonClick(99, nil)"), "");
  EXPECT_EQ(button->GetOnClick().GetListenerCount(), 0);
  Run("B:AddButtonClick(4, function() add('old') end)");
  EXPECT_NE(ErrorOf("B:AddButtonClick(4, function() add('twice') end)").find("btnOkcomid:4"), std::string::npos);
  EXPECT_EQ(button->GetOnClick().GetListenerCount(), 1);
  // Cleared and bound again: the click reaches the new callback.
  Run("B:ClearClick() B:AddButtonClick(4, function() add('new') end)");
  player.Tick(3);
  button->GetOnClick().Invoke();
  EXPECT_EQ(Journal(), "new");
  // RemoveButtonClick drops every listener, also one other code added.
  button->GetOnClick().AddListener([] {});
  Run("B:RemoveButtonClick(4)");
  EXPECT_EQ(button->GetOnClick().GetListenerCount(), 0);

  Run("chip = B:GetBehaviour(6) B:SetImageSprite(chip, 'icon_gold')");
  for (const auto& [name, correct] : std::vector<std::pair<const char*, const char*>>{
           {"icon_gold", "true"}, {"icon_gold_2", "true"}, {"icon_gol", "false"}}) {
    EXPECT_EQ(Result(std::string("B:IsImageSpriteCorrect(chip, '") + name + "')"), correct) << name;
  }
  SetGlobal("fresh", engine::GameObject::Create("fresh")->AddComponent<engine::UI::Image>());
  EXPECT_EQ(Result("B:IsImageSpriteCorrect(fresh, 'icon_gold')"), "false") << "an image never recorded";

  auto* dropdown = panel->GetBehaviour<engine::UI::Dropdown>(5);
  ASSERT_NE(dropdown, nullptr);
  Run(R"(
    texts = System.Collections.Generic.List_string.New()
    texts:Add('a') texts:Add('b') texts:Add('c')
    B:InitDropdownView(5, texts, 1)
  )");
  EXPECT_EQ(dropdown->GetValue(), 1);
  Run("texts:RemoveAt(2) B:InitDropdownView(5, texts, 2)");
  ASSERT_EQ(dropdown->GetOptions().size(), 2u);
  EXPECT_EQ(dropdown->GetOptions()[1].text, "b");
  // Emptying the options puts the dropdown at 0 (the engine's rule); the selection equal to the
  // count is not taken.
  EXPECT_EQ(dropdown->GetValue(), 0);
  EXPECT_NE(ErrorOf("B:InitDropdownView(5, {'x'}, 0)")
                .find("System.Collections.Generic.List_string expected, got table"),
            std::string::npos);
  EXPECT_EQ(dropdown->GetOptions().size(), 2u);

  Run("B.delete_time = 1.1 LB.GameEventID_Game_UIFadePlay = 3020");
  EXPECT_EQ(Result("string.format('%.16g', B.delete_time)"), "1.100000023841858");
  EXPECT_EQ(LuaBehaviour::GameEventID_Game_UIFadePlay, 3020);
  Run("LB.GameEventID_Game_UIFadePlay = nil");
  EXPECT_FALSE(LuaBehaviour::GameEventID_Game_UIFadePlay.has_value());
  EXPECT_EQ(Result("tostring(LB.GameEventID_Game_UIFadePlay)"), "nil");
  auto* loose = engine::GameObject::Create("loose")->AddComponent<ClubFramework::ControlLuaBehaviour>();
  SetGlobal("loose", static_cast<LuaBehaviour*>(loose));
  EXPECT_EQ(Result("loose.PanelId"), "-1");
  EXPECT_EQ(ErrorOf("B.PanelId = 3"), "property ClubFramework.LuaBehaviour.PanelId is read-only");
}

}  // namespace
}  // namespace club::test
