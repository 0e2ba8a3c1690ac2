// The simple list, page dot, page view and list view assister tables, through real Lua chunks.
#include <string>
#include <vector>

#include "platform/bridge/Conformance.h"
#include "platform/bridge/Stack.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "assets/pools/CachePoolManager.h"
#include "assets/pools/LuaPooledItem.h"
#include "tests/script/ScriptFixture.h"
#include "ui/lists/UIListView.h"
#include "ui/lists/UIPageDotMgr.h"
#include "ui/lists/UIPageView.h"
#include "ui/lists/UIPagingList.h"
#include "ui/lists/UIRecycleScrollViewAssister.h"

namespace club::test {
namespace {

using engine::GameObject;

// Fixture whose helpers build engine objects in C++ and publish them as Lua globals, so that a
// test can drive one component from both sides. The helpers need a running Lua state, which is why
// each test calls Start() before using them. None of the helpers calls Awake or Init; that step is
// left to the script under test.
class ListBindingsTest : public ScriptFixture {
 protected:
  template <class T>
  void SetGlobal(const char* name, T* object) {
    bridge::LuaState& state = *lua->GetState();
    // Push leaves the wrapped object on top of the Lua stack and lua_setglobal pops it, so the
    // stack depth is the same before and after the call.
    bridge::Stack<T*>::Push(state.GetMain(), state, object);
    lua_setglobal(state.GetMain(), name);
  }
  // `lv`: a simple list with its template and content set; `content` its content object.
  UIListView* MakeSimpleList() {
    GameObject* content = GameObject::Create("Content");
    GameObject* row = GameObject::Create("Row", content);
    // The list component sits on the content object itself, and the template row is a child of
    // that same content. The rows a script looks up with content.transform:Find are therefore
    // siblings of the template.
    auto* list = content->AddComponent<UIListView>();
    list->m_ItemPerfab = row;
    list->m_Content = content;
    SetGlobal("lv", list);
    SetGlobal("content", content);
    return list;
  }
  // `dots`: page dots whose template has the two state children.
  UIPageDotMgr* MakeDots() {
    GameObject* row = GameObject::Create("Dots");
    GameObject* dot = GameObject::Create("Dot", row);
    // The test script finds these children by name to see which dot is lit, so the two names must
    // match the ones it searches for.
    GameObject::Create("Img_On", dot);
    GameObject::Create("Img_Off", dot);
    auto* dots = row->AddComponent<UIPageDotMgr>();
    dots->m_DotPerfab = dot;
    SetGlobal("dots", dots);
    return dots;
  }
  // `pv`: a page view over five pages (content 2000 wide in a 400-wide view).
  UIPageView* MakePageView(int pages) {
    GameObject* object = GameObject::Create("Pages");
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 300});
    auto* scroll = object->AddComponent<engine::UI::ScrollRect>();
    GameObject* content = GameObject::Create("Content", object);
    auto* rect = content->AddComponent<engine::RectTransform>();
    // The width is fixed and does not follow `pages`. Only a count of 5 gives pages as wide as the
    // view, because 2000 / 5 = 400; another count would need another width here.
    rect->SetSizeDelta({2000, 300});
    scroll->SetContent(rect);
    for (int i = 0; i < pages; ++i) GameObject::Create("Page", content)->AddComponent<engine::RectTransform>();
    auto* view = object->AddComponent<UIPageView>();
    SetGlobal("pv", view);
    return view;
  }
  // `assister` and `list` on a vertical list view 400 high with the template "ItemPrefab".
  UIRecycleScrollViewAssister* MakeAssister(const char* name = "assister") {
    // The name changes only the assister's global. A second call points the global `list`, and the
    // listView member, at the newer list view, so a test with two assisters must read the first
    // list before it builds the second.
    GameObject* object = GameObject::Create("List");
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 400});
    auto* scroll = object->AddComponent<engine::UI::ScrollRect>();
    GameObject* content = GameObject::Create("Content", object);
    scroll->SetContent(content->AddComponent<engine::RectTransform>());
    prefab = GameObject::CreateTemplate("ItemPrefab");
    prefab->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
    listView = object->AddComponent<RecycleScrollView::OrvaneListViewTwo>();
    // The record takes a raw pointer while CreateTemplate returns shared ownership, so the
    // template is held through the `prefab` member. The three zeros are padding, initial create
    // count and start offset, which leaves rows exactly 100 long.
    listView->AddItemPrefab({prefab.get(), 0, 0, 0});
    auto* assister = object->AddComponent<UIRecycleScrollViewAssister>();
    SetGlobal(name, assister);
    SetGlobal("list", listView);
    return assister;
  }

  std::shared_ptr<GameObject> prefab;
  RecycleScrollView::OrvaneListViewTwo* listView = nullptr;
};

TEST_F(ListBindingsTest, TheFourTablesStandInTheGlobalModuleInTheirOrder) {
  Start();
  bridge::LuaState& state = *lua->GetState();
  using Names = std::vector<std::string>;
  // The comparison is between vectors, so a member registered in a different order fails just as a
  // missing one does. In these tables the methods come first, then the metamethods, then the
  // fields.
  EXPECT_EQ(bridge::conformance::Names(state, "UIListView"),
            (Names{"__gc", "Awake", "InitListViewContent", "OnChangeValue", "__eq", "__tostring", "m_Content",
                   "m_ItemPerfab", "m_dictItems", "m_usingItems"}));
  EXPECT_EQ(bridge::conformance::Names(state, "UIPageDotMgr"),
            (Names{"__gc", "Awake", "LateUpdate", "InitListViewContent", "OnChangeValue", "SetSelect", "__eq",
                   "__tostring", "m_DotPerfab", "m_MaxLimit", "m_Dots"}));
  EXPECT_EQ(bridge::conformance::Names(state, "UIPageView"),
            (Names{"__gc", "Init", "JumpTo", "OnBeginDrag", "OnEndDrag", "__eq", "__tostring", "m_speed",
                   "m_turnPageParam"}));
  EXPECT_EQ(bridge::conformance::Names(state, "UIRecycleScrollViewAssister"),
            (Names{"__gc", "Awake", "InitListViewContent", "OnChangeValue", "OnSelectItem", "UpdateListViewInfo",
                   "MovePanelToItemIndex", "__eq", "__tostring", "m_ListViewInitParam"}));
  for (const char* name : {"UIListView", "UIPageDotMgr", "UIPageView", "UIRecycleScrollViewAssister"}) {
    EXPECT_EQ(bridge::conformance::BaseName(state, name), "engine.MonoBehaviour") << name;
    // The check reads New from the class table without calling it: nil there means that a script
    // can get such a component only from an existing object.
    EXPECT_EQ(Result(std::string("type(") + name + ".New)"), "nil") << "components have no constructor";
  }
  // Reading a field without an object gives the frame's nil-object text.
  for (const char* path :
       {"UIListView.m_Content", "UIListView.m_ItemPerfab", "UIListView.m_dictItems", "UIListView.m_usingItems",
        "UIPageDotMgr.m_DotPerfab", "UIPageDotMgr.m_MaxLimit", "UIPageDotMgr.m_Dots", "UIPageView.m_speed",
        "UIPageView.m_turnPageParam", "UIRecycleScrollViewAssister.m_ListViewInitParam"}) {
    // Cuts the class name off to get the field the error text mentions: in "UIListView.m_Content"
    // the dot is at position 10, so the text from position 11 on is "m_Content".
    const std::string field = std::string(path).substr(std::string(path).find('.') + 1);
    EXPECT_EQ(ErrorOf(std::string("local v = ") + path), bridge::texts::AttemptToIndex(field)) << path;
    // Writing goes through a separate setter, so it is checked as well as reading. The value 1 has
    // the wrong type for several of these fields, yet the missing object is what gets reported.
    EXPECT_EQ(ErrorOf(std::string(path) + " = 1"), bridge::texts::AttemptToIndex(field)) << path;
  }
}

TEST_F(ListBindingsTest, ASimpleListReportsEveryRowBeforeTheCallReturns) {
  Start();
  MakeSimpleList();
  // fill() starts a fresh `rows` table for each count and reads its length straight after the
  // call, with no frame in between. A row reported later would be missing from the returned
  // number.
  Run(R"(
    lv:Awake()
    rows = {}
    local function fill(count)
      rows = {}
      lv:InitListViewContent(count, function(i, name) rows[#rows + 1] = i .. ':' .. name end)
      return #rows
    end
    big = fill(1200)
    last = rows[#rows]
    zero = fill(0)
    hidden = content.transform:Find('000').gameObject.activeSelf
    negative = fill(-1)
    fill(10)
    made = lv.m_dictItems.Count
    fill(3)
    using = lv.m_usingItems.Count
    lv:OnChangeValue(10, System.Action_int_string(function(i, name) rows[#rows + 1] = name end))
    again = lv.m_dictItems.Count
    lv:OnChangeValue(2, nil)
  )");
  // The list stops at 999 rows although 1200 were asked for. Indices start at 0, so the last
  // report is 998, and the row name is the index in three digits.
  EXPECT_EQ(Result("big .. ' ' .. last"), "999 998:998");
  // A count of 0 reports nothing but keeps the rows: '000' can still be found under the content
  // and is merely inactive. A negative count gives the same empty result.
  EXPECT_EQ(Result("zero .. ' ' .. tostring(hidden) .. ' ' .. negative"), "0 false 0");
  // m_dictItems keeps the 999 rows of the first fill through the later counts of 10, 3 and 10,
  // while m_usingItems follows the count last asked for.
  EXPECT_EQ(Result("made .. ' ' .. using .. ' ' .. again"), "999 3 999") << "rows are reused, never copied again";
  EXPECT_EQ(Result("lv.m_usingItems.Count .. ' ' .. lv.m_usingItems[1].name .. ' ' .. lv.m_dictItems['005'].name"),
            "2 001 005");
  // The last entry comes from OnChangeValue(10, ...), whose callback stores the name alone. The
  // later OnChangeValue(2, nil) has no callback and so adds nothing to `rows`.
  EXPECT_EQ(Result("rows[#rows]"), "009");
  EXPECT_EQ(Result("lv.m_ItemPerfab.activeSelf"), "false");

  // Wrong calls are Lua errors with the frame's texts; missing parts with the host's failure.
  EXPECT_EQ(ErrorOf("lv:InitListViewContent(3)"), bridge::texts::NoOverload(2));
  // The dot call passes nil as the object but the right number of arguments, so it gets past the
  // overload check and fails on the missing object instead.
  EXPECT_NE(ErrorOf("UIListView.InitListViewContent(nil, 3, nil)").find(bridge::texts::kNullReference),
            std::string::npos);
  // The object before the colon is argument 1, so the count is reported as #2 and the callback as
  // #3.
  EXPECT_EQ(ErrorOf("lv:InitListViewContent('many', nil)"),
            "bad argument #2 to 'InitListViewContent' (number expected, got string)");
  EXPECT_EQ(ErrorOf("lv:InitListViewContent(3, 5)"),
            "bad argument #3 to 'InitListViewContent' (System.Action_int_string expected, got number)");
  // A field write is reported in the same way: the object is argument 1 and the assigned value
  // argument 2.
  EXPECT_EQ(ErrorOf("lv.m_Content = 'content'"),
            "bad argument #2 to 'm_Content' (engine.GameObject expected, got string)");
  // This list gets its parts one at a time, and each call must fail naming the part that is
  // missing at that moment.
  auto* bare = GameObject::Create("Bare")->AddComponent<UIListView>();
  SetGlobal("bare", bare);
  EXPECT_NE(ErrorOf("bare:InitListViewContent(1, nil)").find("m_ItemPerfab"), std::string::npos);
  Run("bare.m_ItemPerfab = lv.m_ItemPerfab");
  EXPECT_NE(ErrorOf("bare:InitListViewContent(1, nil)").find("m_Content"), std::string::npos);
  Run("bare.m_dictItems = nil");
  // The content is still unset here, yet the error names the missing dictionary.
  EXPECT_NE(ErrorOf("bare:InitListViewContent(1, nil)").find("m_dictItems"), std::string::npos);
}

// Checks how many dots are shown, which one is lit for a page, and the scaling step, all read back
// through the same table the scripts use.
TEST_F(ListBindingsTest, PageDotsFromScripts) {
  Start();
  UIPageDotMgr* dots = MakeDots();
  // Counts and names are saved in Lua variables while the limit is still at its default, because a
  // later chunk lowers m_MaxLimit and rebuilds the dots. The inner loop adds every lit dot to
  // `lit`, so two lit dots, or none, would change the length of the result.
  Run(R"(
    dots:Awake()
    counts = {}
    for _, pages in ipairs({10, 3, 1, 0}) do
      dots:InitListViewContent(pages)
      counts[#counts + 1] = dots.m_Dots.Count
    end
    dots:OnChangeValue(10)
    names = dots.m_Dots[0].name .. dots.m_Dots[4].name
    lit = {}
    for page = 0, 9 do
      dots:SetSelect(page)
      for i = 0, dots.m_Dots.Count - 1 do
        if dots.m_Dots[i].transform:Find('Img_On').gameObject.activeSelf then lit[#lit + 1] = i end
      end
    end
    dots:SetSelect(5)
    dots:LateUpdate()
  )");
  // LateUpdate is called by the script, not by a player tick, so the scale must be set by that
  // call. Page 5 of 10 lights the middle dot 2, and dot 0 at the edge is shrunk to 0.75.
  EXPECT_FLOAT_EQ(dots->m_Dots->GetItem(0)->GetTransform()->GetLocalScale().x, 0.75f) << "the late step on demand";
  Run("dots.m_MaxLimit = 3; dots:InitListViewContent(10)");
  // The default limit is 5, so ten pages give five dots; 3, 1 and 0 pages are under the limit and
  // give one dot each.
  EXPECT_EQ(Result("table.concat(counts, ' ')"), "5 3 1 0");
  // The two names are joined without a space: "00" for the first dot and "04" for the fifth.
  EXPECT_EQ(Result("names"), "0004");
  // One number for each page from 0 to 9. Pages 0 and 1 light their own dots, pages 2 to 7 stay on
  // the middle dot 2, and pages 8 and 9 light dots 3 and 4, so that the last page ends on the last
  // dot.
  EXPECT_EQ(Result("table.concat(lit, ' ')"), "0 1 2 2 2 2 2 2 3 4");
  EXPECT_EQ(Result("dots.m_MaxLimit .. ' ' .. dots.m_Dots.Count"), "3 3");
  EXPECT_EQ(Result("dots.m_DotPerfab.activeSelf"), "false");
  EXPECT_EQ(ErrorOf("dots:SetSelect()"), bridge::texts::NoOverload(1));
  EXPECT_EQ(ErrorOf("dots.m_MaxLimit = 'five'"),
            "bad argument #2 to 'm_MaxLimit' (number expected, got string)");
  Run("dots.m_Dots = nil");
  EXPECT_NE(ErrorOf("dots:InitListViewContent(2)").find("m_Dots"), std::string::npos);
  EXPECT_EQ(ErrorOf("dots:SetSelect(2)").find("m_Dots") != std::string::npos, true);
}

TEST_F(ListBindingsTest, APageViewCallsBackBeforeTheCallReturns) {
  Start();
  MakePageView(5);
  // `during` is taken right after the first jump, with no frame in between, to show that the
  // callback ran inside JumpTo.
  Run(R"(
    pages = {}
    pv:Init(function(page) pages[#pages + 1] = page end)
    pv:JumpTo(2)
    during = #pages
    pv:JumpTo(5)
    pv:JumpTo(-1)
  )");
  // Only the jump to page 2 is reported. With five pages the valid indices are 0 to 4, so 5 and -1
  // are ignored without an error.
  EXPECT_EQ(Result("during .. ' ' .. #pages .. ' ' .. pages[1]"), "1 1 2");
  EXPECT_EQ(Result("pv.m_speed .. ' ' .. string.format('%.2f', pv.m_turnPageParam)"), "5 0.10");
  Run("pv.m_speed = 2.5; pv:Init(System.Action_int(function(page) pages[#pages + 1] = -page end))");
  Run("pv:OnBeginDrag(nil); pv:OnEndDrag(nil)");  // the event data is not read
  Run("pv:JumpTo(4)");
  // The second Init replaced the callback with one that stores the negated page, so -4 shows that
  // the new one ran. Only the last entry is read, so the result does not depend on what the drag
  // pair may have reported.
  EXPECT_EQ(Result("pages[#pages] .. ' ' .. pv.m_speed"), "-4 2.5");
  EXPECT_EQ(ErrorOf("pv:Init()"), bridge::texts::NoOverload(1));
  EXPECT_EQ(ErrorOf("pv:JumpTo(1, 2)"), bridge::texts::NoOverload(3));
  // A number is refused by type, while nil is let through to the method, as the call on `bare`
  // below shows.
  EXPECT_EQ(ErrorOf("pv:Init(7)"), "bad argument #2 to 'Init' (System.Action_int expected, got number)");
  EXPECT_EQ(ErrorOf("pv:OnBeginDrag({})"),
            "bad argument #2 to 'OnBeginDrag' (engine.UI.PointerEventData expected, got table)");

  // Without a scroll view, Init fails with the host's null reference.
  auto* bare = GameObject::Create("Bare")->AddComponent<UIPageView>();
  SetGlobal("bare", bare);
  EXPECT_NE(ErrorOf("bare:Init(nil)").find("no scroll view"), std::string::npos);
}

TEST_F(ListBindingsTest, TheAssistersDeferredStepsRunAfterTheScriptAndFailOnlyInTheLog) {
  Start();
  UIRecycleScrollViewAssister* assister = MakeAssister();
  // The calls on the assister are made in one chunk and `pending` is read at its end, so a step
  // that acted at once would show up as a non-zero count.
  Run(R"(
    rows = {}
    assister:InitListViewContent(10, function(i, name) rows[#rows + 1] = i .. ':' .. name end)
    assister:OnSelectItem(function(i) end)
    assister:UpdateListViewInfo()
    assister:MovePanelToItemIndex(0, 0)
    pending = list.ItemTotalCount
  )");
  EXPECT_EQ(Result("pending"), "0") << "nothing before the end of the frame";
  player.Tick(1);
  EXPECT_TRUE(assister->IsInitialised());
  EXPECT_EQ(Result("list.ItemTotalCount"), "10");
  // The row reports are read only after a second tick; the first one is checked for the
  // initialised state and the count alone.
  player.Tick(1);
  EXPECT_EQ(Result("rows[1] .. ' ' .. rows[2]"), "0:ItemPrefab_00 1:ItemPrefab_01");
  // OnChangeValue acts at once.
  Run("assister:OnChangeValue(4, nil); now = list.ItemTotalCount");
  // No tick lies between the call and this read, unlike the deferred InitListViewContent above.
  // The nil callback is accepted.
  EXPECT_EQ(Result("now"), "4");
  EXPECT_EQ(assister->GetItemCount(), 4);

  // The tuning record is a plain host object: passed on, replaced by nil, of its own type only.
  UIRecycleScrollViewAssister* other = MakeAssister("other");
  Run("other.m_ListViewInitParam = assister.m_ListViewInitParam");
  // Comparing the two members shows that the script handed over the same record and not a copy
  // with equal values.
  EXPECT_EQ(other->m_ListViewInitParam, assister->m_ListViewInitParam);
  EXPECT_NE(ErrorOf("other.m_ListViewInitParam = RecycleScrollView.OrvaneLVInitParam.New()")
                .find("ListViewInitParam expected, got RecycleScrollView.OrvaneLVInitParam"),
            std::string::npos);
  EXPECT_NE(ErrorOf("other.m_ListViewInitParam = 3").find("ListViewInitParam expected, got number"),
            std::string::npos);
  // Empties the log first, so that the count below can come only from the step that is about to
  // fail.
  console.Clear();
  // The chunk itself succeeds even though the record is nil. The record is needed only when the
  // deferred step runs, so the failure appears in the tick, where no script call is left to
  // receive it.
  Run("other.m_ListViewInitParam = nil; other:InitListViewContent(5, nil)");
  player.Tick(1);
  EXPECT_GE(console.CountContaining("m_ListViewInitParam"), 1u) << "the failed step is logged";
  EXPECT_FALSE(other->IsInitialised());
  EXPECT_EQ(Result("other.m_ListViewInitParam"), "nil");
  EXPECT_EQ(listView->GetContainerTrans(), nullptr) << "the second list view stays uninitialised";

  // Wrong calls.
  EXPECT_EQ(ErrorOf("assister:InitListViewContent(3)"), bridge::texts::NoOverload(2));
  EXPECT_EQ(ErrorOf("assister:MovePanelToItemIndex(3)"), bridge::texts::NoOverload(2));
  EXPECT_EQ(ErrorOf("assister:UpdateListViewInfo(1)"), bridge::texts::NoOverload(2));
  EXPECT_EQ(ErrorOf("assister:OnSelectItem('f')"),
            "bad argument #2 to 'OnSelectItem' (System.Action_int expected, got string)");
  EXPECT_NE(ErrorOf("UIRecycleScrollViewAssister.OnSelectItem(nil, nil)").find(bridge::texts::kNullReference),
            std::string::npos);
  auto* alone = GameObject::Create("Alone")->AddComponent<UIRecycleScrollViewAssister>();
  SetGlobal("alone", alone);
  // OnChangeValue acts at once, so its failure reaches the calling script as a Lua error and not
  // just the log.
  EXPECT_NE(ErrorOf("alone:OnChangeValue(3, nil)").find("no list view"), std::string::npos);
}

// Covers both moments of being inactive: already at the call, and between the call and the end of
// the frame. In each case the object is switched on again and ticked, to show that the request is
// gone and not merely waiting.
TEST_F(ListBindingsTest, AnInactiveAssisterDropsItsCalls) {
  Start();
  UIRecycleScrollViewAssister* assister = MakeAssister();
  assister->GetGameObject()->SetActive(false);
  Run("assister:InitListViewContent(10, function() end)");
  player.Tick(1);
  assister->GetGameObject()->SetActive(true);
  player.Tick(2);
  EXPECT_FALSE(assister->IsInitialised());
  EXPECT_EQ(Result("list.ItemTotalCount"), "0");
  // Deactivated before the end of the frame: the pending step is dropped.
  Run("assister:InitListViewContent(10, function() end)");
  assister->GetGameObject()->SetActive(false);
  player.Tick(1);
  assister->GetGameObject()->SetActive(true);
  player.Tick(1);
  EXPECT_FALSE(assister->IsInitialised());
}

TEST_F(ListBindingsTest, APagedListOfLuaScriptedRowsRefreshesThemInLua) {
  Start();
  // The pool is reached through static calls and outlives a single test, so it is reset both here
  // and at the end.
  CachePoolManager::ResetForTests();
  // RowItem must exist before the rows are made, since the row component refers to it by name
  // through luaFile. Its functions are declared with a dot and take no self: the first argument is
  // the data itself.
  Run(R"(
    RowItem = {seen = {}}
    function RowItem.ItemRefresh(data, index) RowItem.seen[#RowItem.seen + 1] = index .. '=' .. tostring(data) end
    function RowItem.ObjEnable(key) RowItem.key = key end
  )");
  GameObject* row = GameObject::Create("Row");
  row->AddComponent<engine::RectTransform>();
  row->AddComponent<LuaPooledItem>()->luaFile = "RowItem";
  GameObject* content = GameObject::Create("Content");
  content->AddComponent<engine::RectTransform>();
  auto* list = content->AddComponent<UIPagingList>();
  list->templateObject = row;
  auto data = std::make_shared<UIPagingList::DataList>();
  for (const char* text : {"ace", "king", "queen"}) data->Add(bridge::Variant(text));
  // A number among the strings checks that each value keeps its own type on the way into Lua.
  data->Add(bridge::Variant(7));
  list->SetData(data, "rows/lua", System::Action());
  // The indices start at 0 and follow the data order. No tick was needed, so the rows were
  // refreshed inside SetData.
  EXPECT_EQ(Result("table.concat(RowItem.seen, ' ')"), "0=ace 1=king 2=queen 3=7");
  EXPECT_EQ(Result("RowItem.key"), "Row(Clone)") << "the pool key is the template copy's name";
  // A failing row script is logged; the list goes on.
  Run("function RowItem.ItemRefresh() error('broken row') end");
  // PushItem has to return normally for the checks below to run. The error raised in the row's
  // script is looked for in the console only.
  list->PushItem(bridge::Variant("jack"), "rows/lua");
  EXPECT_EQ(list->itemList.size(), 4u);
  EXPECT_GE(console.CountContaining("broken row"), 1u);
  CachePoolManager::ResetForTests();
}

}  // namespace
}  // namespace club::test
