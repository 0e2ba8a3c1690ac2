// The recycling list's item and record tables, through real Lua chunks.
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Stack.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/listview/ClickEventListener.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

using RecycleScrollView::ClickEventListener;
using RecycleScrollView::ListArrangement;
using RecycleScrollView::OrvaneListViewTwo;
using RecycleScrollView::OrvanelistVItem2;

// Fixture for the recycling list. MakeListView stops before initialisation, for tests whose script
// sets fields or calls InitListView itself; MakeList goes on to a filled list and publishes one
// shown row. Both publish `lv`, so that C++ and Lua work on the same object, and both need Start()
// to have run.
class ListViewBindingsTest : public ScriptFixture {
 protected:
  // A list view over a 400-long viewport with one template "Row" of 100-long rows (padding 10),
  // not initialised; the global `lv` in scripts.
  OrvaneListViewTwo* MakeListView(ListArrangement arrangement) {
    // Relies on the order of the enumeration: the two vertical arrangements have the lowest
    // values, so everything above BottomToTop is horizontal.
    const bool vertical = arrangement <= ListArrangement::BottomToTop;
    engine::GameObject* object = engine::GameObject::Create("List");
    auto* view = object->AddComponent<engine::RectTransform>();
    // The long side, 400, lies along the scroll direction, and the template's 100 does too, so the
    // numbers in the tests are the same for both directions.
    view->SetSizeDelta(vertical ? engine::Vector2{300, 400} : engine::Vector2{400, 300});
    auto* scroll = object->AddComponent<engine::UI::ScrollRect>();
    engine::GameObject* content = engine::GameObject::Create("Content", object);
    scroll->SetContent(content->AddComponent<engine::RectTransform>());
    prefab = engine::GameObject::CreateTemplate("Row");
    prefab->AddComponent<engine::RectTransform>()->SetSizeDelta(vertical ? engine::Vector2{300, 100}
                                                                          : engine::Vector2{100, 300});
    list = object->AddComponent<OrvaneListViewTwo>();
    list->mArrangeType = arrangement;
    // The second value is the padding. Together with the 100-long row it gives a step of 110 from
    // one row to the next, which the edge checks below depend on.
    list->AddItemPrefab({prefab.get(), 10, 0, 0});
    SetGlobal("lv", list);
    return list;
  }
  // The same list of ten rows after its first frame; the third item is the global `item`.
  OrvanelistVItem2* MakeList(ListArrangement arrangement) {
    MakeListView(arrangement);
    // The factory ignores the index and makes each row from the same template, so the rows differ
    // only in what the list itself assigns to them.
    list->InitListView(10, RecycleScrollView::ItemFactory([](OrvaneListViewTwo* l, int) {
      return l->NewListViewItem("Row");
    }));
    player.Tick(1);
    // Row 2 takes 220 to 320 of the 400-long viewport, so it is among the shown items and the
    // lookup finds it.
    OrvanelistVItem2* item = list->GetShownItemByItemIndex(2);
    SetGlobal("item", item);
    return item;
  }
  // Owns the template. The list's record is given only the raw pointer, so this member has to hold
  // on to it while the list can still make rows.
  std::shared_ptr<engine::GameObject> prefab;
  OrvaneListViewTwo* list = nullptr;
};

TEST_F(ListViewBindingsTest, RecordsReadTheirDefaultsAndRefuseArguments) {
  Start();
  // Single-precision values read back as the nearest floats.
  const std::string fields =
      "p.mDistanceForRecycle0, p.mDistanceForNew0, p.mDistanceForRecycle1, p.mDistanceForNew1, "
      "p.mSmoothDumpRate, p.mSnapFinishThreshold, p.mSnapVecThreshold, p.mItemDefaultWithPaddingSize";
  // Both ways of getting a record must give the same defaults, so the same checks run on each.
  for (const char* make : {"RecycleScrollView.OrvaneLVInitParam.New()",
                           "RecycleScrollView.OrvaneLVInitParam.CopyDefaultInitParam()"}) {
    Run(std::string("p = ") + make + "\n__t = table.concat({" + fields + "}, ' ')");
    // Only the first 16 characters are compared, which is four times "300 " or "200 ". The values
    // after them include single-precision fractions whose printed digits are awkward to match as
    // text.
    EXPECT_EQ(Result("__t").substr(0, 16), "300 200 300 200 ") << make;
    EXPECT_EQ(Result("p.mSnapVecThreshold .. ' ' .. p.mItemDefaultWithPaddingSize"), "145 20") << make;
    // The field holds 0.3 as a float. Widened to Lua's double it is about 0.300000012, which
    // differs from the literal 0.3, so scripts should not compare such fields with == to a decimal
    // fraction.
    EXPECT_EQ(Result("p.mSmoothDumpRate == 0.3"), "false") << "a single-precision 0.3";
    // Seventeen significant digits are enough to restore a double exactly, so the trip through
    // text loses nothing.
    EXPECT_DOUBLE_EQ(std::stod(Result("string.format('%.17g', p.mSmoothDumpRate)")), static_cast<double>(0.3f));
    EXPECT_DOUBLE_EQ(std::stod(Result("string.format('%.17g', p.mSnapFinishThreshold)")),
                     static_cast<double>(0.01f));
  }
  Run("p.mDistanceForNew0 = 50");
  EXPECT_EQ(Result("p.mDistanceForNew0"), "50");

  EXPECT_EQ(ErrorOf("RecycleScrollView.OrvaneLVInitParam.New(1)"),
            "invalid arguments to ctor method: RecycleScrollView.OrvaneLVInitParam.New");
  EXPECT_EQ(ErrorOf("RecycleScrollView.OrvaneItemPrefabConfInfo.New(1)"),
            "invalid arguments to ctor method: RecycleScrollView.OrvaneItemPrefabConfInfo.New");
  // The text counts one argument because the function is called with a dot and has no object in
  // front. A wrong count to New is worded differently, as the two checks above show.
  EXPECT_NE(ErrorOf("RecycleScrollView.OrvaneLVInitParam.CopyDefaultInitParam(1)").find(
                "no overload for method takes '1' arguments"),
            std::string::npos);

  Run("c = RecycleScrollView.OrvaneItemPrefabConfInfo.New()");
  // The four fields are joined without spaces: nil for the template, then a zero each for padding,
  // create count and start offset.
  EXPECT_EQ(Result("tostring(c.mItemPrefab) .. c.mPadding .. c.mInitCreateCount .. c.mStartPosOffset"), "nil000");
  Run("c.mInitCreateCount = 4; c.mPadding = 2.5");
  EXPECT_EQ(Result("c.mInitCreateCount .. ' ' .. c.mPadding"), "4 2.5");
  EXPECT_EQ(ErrorOf("c.mPadding = 'wide'"), "bad argument #2 to 'mPadding' (number expected, got string)");
}

TEST_F(ListViewBindingsTest, ItemFieldsRoundTripAndEdgesFollowTheList) {
  Start();
  OrvanelistVItem2* item = MakeList(ListArrangement::TopToBottom);
  // Writes one value of each kind and then reads it back from Lua or C++. rawequal skips any __eq,
  // so `same` is true only if the very same table comes back.
  Run(R"(
    local t = {1, 2}
    item.UserObjectData = t
    same = rawequal(item.UserObjectData, t)
    item.UserStringData1 = 42
    item.UserStringData2 = nil
    item.UserIntData1 = 7
    item.IsInitHandlerCalled = true
  )");
  EXPECT_EQ(Result("same"), "true");
  // A number written to a string field is accepted and turned into text, so the script reads back
  // a string and not the number it stored.
  EXPECT_EQ(Result("type(item.UserStringData1) .. item.UserStringData1"), "string42");
  // nil stays nil and does not turn into an empty string.
  EXPECT_EQ(Result("item.UserStringData2"), "nil");
  EXPECT_EQ(item->GetUserIntData1(), 7);
  Run("item.UserObjectData = nil");
  EXPECT_EQ(Result("item.UserObjectData"), "nil");
  EXPECT_EQ(Result("item.ItemIndex .. ' ' .. item.ItemPrefabName .. ' ' .. item.Padding"), "2 Row 10");
  // Two steps of 110 put the top of row 2 at -220, and its 100 length puts the bottom at -320.
  // Positions go negative downwards from the top of the content. On a vertical list the left and
  // right edges read 0.
  EXPECT_EQ(Result("item.TopY .. ' ' .. item.BottomY .. ' ' .. item.LeftX .. ' ' .. item.RightX"), "-220 -320 0 0");
  EXPECT_EQ(Result("item.ItemSizeWithPadding == item.ItemSize + item.Padding"), "true");
  EXPECT_EQ(Result("item.CachedRectTransform == item.transform"), "true");
  EXPECT_EQ(Result("item.ParentListView ~= nil"), "true");

  // The script's fields survive recycling: scrolled far and back, the same object shows index 2.
  list->MovePanelToItemIndex(9, 0);
  list->MovePanelToItemIndex(0, 0);
  // The flag was set before the scrolling and is still set, so recycling does not reset it. A
  // script that uses it to run its setup once per object can depend on that.
  EXPECT_EQ(Result("item.IsInitHandlerCalled"), "true");

  // Without a parent list the edges are the host's missing-object error.
  Run("item.ParentListView = nil");
  const std::string error = ErrorOf("return item.TopY");
  EXPECT_NE(error, "");
  // "on a nil value" is the wording for an item that is itself gone. Here the item is alive and
  // only its list is missing, so the two cases must stay distinguishable.
  EXPECT_EQ(error.find("on a nil value"), std::string::npos) << error;
  // An empty text means the chunk ran without an error: the index is stored on the item and needs
  // no parent list.
  EXPECT_EQ(ErrorOf("return item.ItemIndex"), "");
}

TEST_F(ListViewBindingsTest, HorizontalEdgesAndNilSelves) {
  Start();
  MakeList(ListArrangement::LeftToRight);
  // The same two steps of 110 now run along x and are positive: left 220, right 320. The vertical
  // edges read 0.
  EXPECT_EQ(Result("item.TopY .. ' ' .. item.BottomY .. ' ' .. item.LeftX .. ' ' .. item.RightX"), "0 0 220 320");
  for (const char* name : {"UserObjectData", "UserIntData1", "UserIntData2", "UserStringData1", "UserStringData2",
                           "DistanceWithViewPortSnapCenter", "StartPosOffset", "ItemCreatedCheckFrameCount",
                           "Padding", "CachedRectTransform", "ItemPrefabName", "ItemIndex", "ItemId",
                           "IsInitHandlerCalled", "ParentListView", "TopY", "BottomY", "LeftX", "RightX", "ItemSize",
                           "ItemSizeWithPadding"}) {
    auto* dead = engine::GameObject::Create("Dead")->AddComponent<OrvanelistVItem2>();
    SetGlobal("dead", dead);
    // The object is destroyed after it was published, so the Lua global still holds its wrapper
    // while the component behind it is gone. Each getter must notice this and name its own field
    // in the error.
    engine::DestroyImmediate(dead);
    const std::string expected = std::string("attempt to index ") + name + " on a nil value";
    EXPECT_NE(ErrorOf(std::string("return dead.") + name).find(expected), std::string::npos) << name;
  }
}

TEST_F(ListViewBindingsTest, ScriptCallbacksDriveTheListAndReadBackAsThemselves) {
  Start();
  OrvanelistVItem2* item = MakeList(ListArrangement::TopToBottom);
  // The delegates are built explicitly from Lua functions, because C++ fetches them by type from
  // the stack further down. The factory hands out the existing `item` for index 0 and nil for any
  // other index.
  Run(R"(
    asked = {}
    factory = System.Func_RecycleScrollView_OrvaneListViewTwo_int_RecycleScrollView_OrvanelistVItem2(
      function(list, index) asked[#asked + 1] = index; return index == 0 and item or nil end)
    seen = {}
    walk = System.Action_RecycleScrollView_OrvanelistVItem2_object(function(i, v) seen[#seen + 1] = v .. i.ItemIndex end)
    snapped = System.Action_RecycleScrollView_OrvaneListViewTwo_RecycleScrollView_OrvanelistVItem2(function() end)
  )");
  bridge::LuaState& state = *lua->GetState();
  lua_State* L = state.GetMain();
  lua_getglobal(L, "factory");
  // Index -1 is the top of the stack, where lua_getglobal has just put the value. It is read
  // before the pop, and each get is paired with one pop to keep the stack level.
  auto factory = bridge::Stack<RecycleScrollView::ItemFactory>::Get(L, state, -1);
  lua_pop(L, 1);
  lua_getglobal(L, "walk");
  auto walk = bridge::Stack<RecycleScrollView::ItemValueAction>::Get(L, state, -1);
  lua_pop(L, 1);
  lua_getglobal(L, "snapped");
  list->mOnSnapNearestChanged = bridge::Stack<RecycleScrollView::ListItemAction>::Get(L, state, -1);
  lua_pop(L, 1);

  // The list was already initialised by MakeList. This second call replaces the row count and the
  // factory, and the requests recorded in `asked` come from the new one.
  list->InitListView(5, factory);
  list->MovePanelToItemIndex(0, 0);
  EXPECT_EQ(Result("table.concat(asked, ' ')"), "0 1") << "the script's nil ends the filling";
  // The row on show is the object the script returned, not a fresh one made from the template.
  EXPECT_EQ(list->GetShownItemByIndex(0), item);
  list->DoActionForEachShownItem(walk, bridge::Variant(std::string("at")));
  // One item is shown, so the walk runs once and joins the passed value "at" with the item's index
  // 0.
  EXPECT_EQ(Result("table.concat(seen, ' ')"), "at0");

  // The stored callback pushed back is the script's own object.
  bridge::Stack<RecycleScrollView::ListItemAction>::Push(L, state, list->mOnSnapNearestChanged);
  lua_setglobal(L, "back");
  // rawequal rules out a new wrapper around the same function. A script can therefore read a
  // callback back and compare it with the one it stored.
  EXPECT_EQ(Result("rawequal(back, snapped)"), "true");
}

// A script builds, refreshes and reads a list through the list view's own table.
TEST_F(ListViewBindingsTest, AScriptDrivesTheListViewThroughItsTable) {
  Start();
  MakeListView(ListArrangement::TopToBottom);
  // Before InitListView: no content or scroll view, and the viewport sizes are missing objects.
  EXPECT_EQ(Result("tostring(lv.ContainerTrans) .. ' ' .. tostring(lv.ScrollRect)"), "nil nil");
  // The sizes are plain numbers with no nil to stand for "not yet", so reading them early is an
  // error, while the two object properties above read as nil.
  for (const char* name : {"ViewPortSize", "ViewPortWidth", "ViewPortHeight"}) {
    EXPECT_EQ(ErrorOf(std::string("return lv.") + name), "the list view has no viewport before InitListView")
        << name;
  }
  EXPECT_EQ(ErrorOf("lv.ArrangeType = 1"),
            "bad argument #2 to 'ArrangeType' (RecycleScrollView.ListArrangement expected, got number)")
      << "a number is no arrangement";
  EXPECT_EQ(ErrorOf("lv.ArrangeType = nil"), std::string(bridge::texts::kNullReference));
  // Both refused writes above must leave the old value in place.
  EXPECT_EQ(Result("lv.ArrangeType == RecycleScrollView.ListArrangement.TopToBottom"), "true") << "left unchanged";

  // The factory stamps each row with ten times its index, so later checks can tell which request a
  // row came from. The padding is changed through the list's own record, before InitListView, so
  // that the rows are laid out with a step of 120.
  Run(R"(
    asked = {}
    function factory(list, index)
      asked[#asked + 1] = index
      local it = list:NewListViewItem("Row")
      it.UserIntData1 = index * 10
      return it
    end
    lv.ItemPrefabDataList[0].mPadding = 20
  )");
  EXPECT_EQ(ErrorOf("lv:InitListView(10)"), "invalid arguments to method: RecycleScrollView.OrvaneListViewTwo.InitListView");
  // One argument too many is refused like one too few: the lists accepted here end after the third
  // argument.
  EXPECT_EQ(ErrorOf("lv:InitListView(10, factory, nil, 1)"),
            "invalid arguments to method: RecycleScrollView.OrvaneListViewTwo.InitListView");
  Run("lv:InitListView(10, factory, nil)");
  player.Tick(1);
  // 120-long rows (the script's padding) fill 400 and the new-item distance of 200 below it.
  EXPECT_EQ(Result("table.concat(asked, ' ')"), "0 1 2 3 4");
  // Five rows of 120 reach exactly 600, which is the 400 viewport plus the 200 distance for new
  // items, so a sixth row starting at 600 is not requested.
  EXPECT_EQ(Result("lv.ShownItemCount .. ' ' .. lv.ItemTotalCount .. ' ' .. tostring(lv.IsVertList)"), "5 10 true");
  // ViewPortSize is the length along the scroll direction, so on this vertical list it equals the
  // height and not the width.
  EXPECT_EQ(Result("lv.ViewPortSize .. ' ' .. lv.ViewPortWidth .. ' ' .. lv.ViewPortHeight"), "400 300 400");
  EXPECT_EQ(Result("lv.ScrollRect ~= nil and lv.ContainerTrans ~= nil"), "true");
  // An unknown template name gives nil and no error, so a script can use this call to ask whether
  // a template exists.
  EXPECT_EQ(Result("lv:GetItemPrefabConfData('Row').mPadding .. ' ' .. tostring(lv:GetItemPrefabConfData('No'))"),
            "20 nil");
  EXPECT_EQ(Result("tostring(lv:GetItemPrefabConfData(nil))"), "nil");

  // Shown items by index and by position; the checked form refuses what is not shown.
  EXPECT_EQ(Result("lv:GetShownItemByItemIndex(3).UserIntData1"), "30");
  // Items 0 to 4 are on show, so the one nearest to index 9 is the last of them.
  EXPECT_EQ(Result("lv:GetShownItemNearestItemIndex(9).ItemIndex"), "4");
  // One position before the first and one after the last: both give nil, whereas the form without
  // the check raises an error for the same position.
  EXPECT_EQ(Result("tostring(lv:GetShownItemByIndex(-1)) .. tostring(lv:GetShownItemByIndex(lv.ShownItemCount))"),
            "nilnil");
  EXPECT_EQ(ErrorOf("lv:GetShownItemByIndexWithoutCheck(lv.ShownItemCount)"),
            "OrvaneListViewTwo.GetShownItemByIndexWithoutCheck: the position 5 is out of range (shown items: 5). Index "
            "was out of range. Must be non-negative and less than the size of the collection.");
  EXPECT_EQ(Result("lv:GetShownItemByIndexWithoutCheck(1).ItemIndex"), "1");
  // The second call returns -1 for nil. The two numbers are joined without a space, so "2-1" means
  // 2 followed by -1.
  EXPECT_EQ(Result("lv:GetIndexInShownItemList(lv:GetShownItemByItemIndex(2)) .. lv:GetIndexInShownItemList(nil)"),
            "2-1");
  EXPECT_EQ(Result("lv.ItemList.Count .. ' ' .. lv.ItemList[0].ItemIndex"), "5 0");
  EXPECT_EQ(Result("tostring(lv:NewListViewItem('Nope'))"), "nil");
  // A null name is an error here, unlike an unknown name, which gives nil, and unlike
  // GetItemPrefabConfData, which accepts nil.
  EXPECT_EQ(ErrorOf("lv:NewListViewItem(nil)"), "the template name (a dictionary key) is null");

  // The walk: nothing for a nil callback; the value reaches the callback as the script's table.
  Run(R"(
    lv:DoActionForEachShownItem(nil, 1)
    local marker = {}
    walked, same = 0, true
    lv:DoActionForEachShownItem(function(it, v) walked = walked + 1; same = same and rawequal(v, marker) end, marker)
  )");
  // The nil callback did nothing and raised no error. The other walk reached all five shown items
  // and passed the same table each time, not a copy.
  EXPECT_EQ(Result("walked .. ' ' .. tostring(same)"), "5 true");

  // Corners: the two-argument form is the left-bottom corner.
  EXPECT_EQ(Result(R"((function()
    local it = lv:GetShownItemByItemIndex(0)
    local a, b = lv:GetItemCornerPosInViewPort(it), lv:GetItemCornerPosInViewPort(it, RecycleScrollView.ItemCorner.LeftBottom)
    local c = lv:GetItemCornerPosInViewPort(it, RecycleScrollView.ItemCorner.LeftTop)
    return a.x == b.x and a.y == b.y and c.y - a.y == 100
  end)())"), "true");
  EXPECT_EQ(ErrorOf("lv:GetItemCornerPosInViewPort(nil)"), "the list item is null");
  EXPECT_EQ(ErrorOf("lv:GetItemCornerPosInViewPort()"),
            "invalid arguments to method: RecycleScrollView.OrvaneListViewTwo.GetItemCornerPosInViewPort");

  // The same count asks nothing; 0 hides everything; the refreshes ask again.
  Run("asked = {}; lv:SetListItemCount(10)");
  EXPECT_EQ(Result("#asked"), "0");
  Run("lv:RefreshItemByItemIndex(4)");
  // A refresh by index asks the factory for that one row only; the rows around it are not
  // requested again.
  EXPECT_EQ(Result("table.concat(asked, ' ')"), "4");
  Run("asked = {}; lv:RefreshAllShownItem()");
  // Refreshing everything means the shown rows only: five requests for a list of ten.
  EXPECT_EQ(Result("#asked"), "5");
  Run("lv:MovePanelToItemIndex(8, 0)");
  // Ten steps of 120 make 1200, so a 400-long viewport has 800 to scroll, while row 8 starts at
  // 960. It cannot come to the top, which is why an earlier first row is accepted.
  EXPECT_EQ(Result("lv:GetShownItemByIndex(0).ItemIndex <= 8"), "true");
  Run("lv:ResetListView()");
  EXPECT_FLOAT_EQ(list->GetContainerTrans()->GetAnchoredPosition().y, 0);
  // The optional second argument is given here; the call with the count alone was used above.
  Run("lv:SetListItemCount(0, false)");
  EXPECT_EQ(Result("lv.ShownItemCount .. ' ' .. lv.ItemTotalCount"), "0 0");
  EXPECT_EQ(ErrorOf("lv:SetListItemCount()"),
            "invalid arguments to method: RecycleScrollView.OrvaneListViewTwo.SetListItemCount");
  EXPECT_EQ(ErrorOf("lv:ResetListView(true, 1)"),
            "invalid arguments to method: RecycleScrollView.OrvaneListViewTwo.ResetListView");
  Run("lv:UpdateListView(300, 300, 200, 200)");
  // The object before the colon is counted, so three distances are reported as four arguments.
  EXPECT_EQ(ErrorOf("lv:UpdateListView(300, 300, 200)"), "no overload for method takes '4' arguments");
}

TEST_F(ListViewBindingsTest, SnapAndDragMembersTakeScriptCallbacks) {
  Start();
  MakeListView(ListArrangement::TopToBottom);
  // Everything is set before InitListView. The callbacks are given both as an explicit
  // System.Action and as plain functions, so both forms must be accepted by the fields.
  Run(R"(
    begins, ends, nearest = 0, 0, {}
    lv.ItemSnapEnable = true
    lv.mOnBeginDragAction = System.Action(function() begins = begins + 1 end)
    endAction = function() ends = ends + 1 end
    lv.mOnEndDragAction = endAction
    lv.mOnSnapNearestChanged = function(list, it) nearest[#nearest + 1] = it.ItemIndex end
    lv:InitListView(20, function(list, index) return list:NewListViewItem("Row") end)
  )");
  player.Tick(1);
  // -1 stands for "no nearest item yet": nothing has been snapped at this point.
  EXPECT_EQ(Result("tostring(lv.ItemSnapEnable) .. ' ' .. lv.SnapMoveDefaultMaxAbsVec .. ' ' .. lv.CurSnapNearestItemIndex"),
            "true 3400 -1");
  Run("lv.SnapMoveDefaultMaxAbsVec = 50");
  EXPECT_FLOAT_EQ(list->GetSnapMoveDefaultMaxAbsVec(), 50);

  // A drag handed over by the engine's event system (primary button) runs the script's actions.
  engine::UI::PointerEventData data;
  list->OnBeginDrag(data);
  // The begin action ran exactly once, and the drag state stays on until OnEndDrag is called.
  EXPECT_EQ(Result("begins .. ' ' .. tostring(lv.IsDraging)"), "1 true");
  list->OnEndDrag(data);
  EXPECT_EQ(Result("ends .. ' ' .. tostring(lv.IsDraging)"), "1 false");
  // This action was not assigned by the script, and an empty callback reads as nil. The drag above
  // also went through without it.
  EXPECT_EQ(Result("tostring(lv.mOnDragingAction)"), "nil");
  // nil passes the type check and is refused by the method itself. A table, as in the last of
  // these calls, is stopped earlier by the type check and gets a different text.
  EXPECT_EQ(ErrorOf("lv:OnBeginDrag(nil)"), "the pointer event is null") << "a missing pointer event";
  EXPECT_EQ(ErrorOf("lv:OnDrag(nil)"), "the pointer event is null");
  EXPECT_EQ(ErrorOf("lv:OnEndDrag(nil)"), "the pointer event is null");
  EXPECT_EQ(ErrorOf("lv:OnDrag({})"),
            "bad argument #2 to 'OnDrag' (engine.UI.PointerEventData expected, got table)");

  // A target move reports the nearest item; the two-argument form takes the default cap.
  Run("lv:SetSnapTargetItemIndex(3)");
  // Completes the move at once, so that two ticks are enough to see the result without waiting for
  // the smooth motion.
  Run("lv:FinishSnapImmediately()");
  player.Tick(2);
  // Only the last report is read, because other items may have been reported as nearest on the way
  // to the target.
  EXPECT_EQ(Result("nearest[#nearest]"), "3");
  EXPECT_EQ(Result("lv.CurSnapNearestItemIndex"), "3");
  // Index 99 lies beyond the 20 rows. The chunk must still run through without an error, and the
  // clearing call right after it drops the target.
  Run("lv:SetSnapTargetItemIndex(99, 10); lv:ClearSnapData(); lv:ForceSnapUpdateCheck(); lv:UpdateAllShownItemSnapData()");
  EXPECT_EQ(ErrorOf("lv:SetSnapTargetItemIndex()"),
            "invalid arguments to method: RecycleScrollView.OrvaneListViewTwo.SetSnapTargetItemIndex");
  Run("lv.mOnBeginDragAction = nil");
  EXPECT_EQ(Result("tostring(lv.mOnBeginDragAction)"), "nil");
  // Assigning nil in Lua must also empty the callback on the C++ side, where the list checks it.
  EXPECT_TRUE(list->mOnBeginDragAction.IsEmpty());
}

TEST_F(ListViewBindingsTest, ADestroyedListViewReadsAsNil) {
  Start();
  MakeListView(ListArrangement::TopToBottom);
  // Destroys the component at once, without a tick. `lv` still holds its wrapper, which is what a
  // script is left with when its list goes away.
  engine::DestroyImmediate(list);
  for (const char* name : {"ArrangeType", "ItemPrefabDataList", "ItemList", "IsVertList", "ItemTotalCount",
                           "ContainerTrans", "ScrollRect", "IsDraging", "ItemSnapEnable", "SupportScrollBar",
                           "SnapMoveDefaultMaxAbsVec", "ShownItemCount", "ViewPortSize", "ViewPortWidth",
                           "ViewPortHeight", "CurSnapNearestItemIndex"}) {
    const std::string expected = std::string("attempt to index ") + name + " on a nil value";
    EXPECT_NE(ErrorOf(std::string("return lv.") + name).find(expected), std::string::npos) << name;
  }
  // A method call on the destroyed list has its own text, different from the field reads above,
  // which name the field.
  EXPECT_EQ(ErrorOf("lv:RefreshAllShownItem()"), std::string(bridge::texts::kDestroyedObject));
}

TEST_F(ListViewBindingsTest, TablesRegisterTheirMembersInOrder) {
  Start();
  bridge::LuaState& state = *lua->GetState();
  EXPECT_EQ(bridge::conformance::Names(state, "RecycleScrollView.OrvaneListViewTwo"),
            (std::vector<std::string>{
                "__gc", "GetItemPrefabConfData", "OnItemPrefabChanged", "InitListView", "ResetListView",
                "SetListItemCount", "GetShownItemByItemIndex", "GetShownItemNearestItemIndex", "GetShownItemByIndex",
                "GetShownItemByIndexWithoutCheck", "GetIndexInShownItemList", "DoActionForEachShownItem",
                "NewListViewItem", "OnItemSizeChanged", "RefreshItemByItemIndex", "FinishSnapImmediately",
                "MovePanelToItemIndex", "RefreshAllShownItem", "RefreshAllShownItemWithFirstIndex",
                "RefreshAllShownItemWithFirstIndexAndPos", "OnBeginDrag", "OnEndDrag", "OnDrag",
                "GetItemCornerPosInViewPort", "UpdateAllShownItemSnapData", "ClearSnapData", "SetSnapTargetItemIndex",
                "ForceSnapUpdateCheck", "UpdateListView", "__eq", "__tostring", "mOnBeginDragAction",
                "mOnDragingAction", "mOnEndDragAction", "mOnSnapItemFinished", "mOnSnapNearestChanged", "ArrangeType",
                "ItemPrefabDataList", "ItemList", "IsVertList", "ItemTotalCount", "ContainerTrans", "ScrollRect",
                "IsDraging", "ItemSnapEnable", "SupportScrollBar", "SnapMoveDefaultMaxAbsVec", "ShownItemCount",
                "ViewPortSize", "ViewPortWidth", "ViewPortHeight", "CurSnapNearestItemIndex"}));
  const std::vector<std::string> item = bridge::conformance::Names(state, "RecycleScrollView.OrvanelistVItem2");
  const std::vector<std::string> expectedItem = {
      "__gc", "__eq", "__tostring", "UserObjectData", "UserIntData1", "UserIntData2", "UserStringData1",
      "UserStringData2", "DistanceWithViewPortSnapCenter", "StartPosOffset", "ItemCreatedCheckFrameCount", "Padding",
      "CachedRectTransform", "ItemPrefabName", "ItemIndex", "ItemId", "IsInitHandlerCalled", "ParentListView", "TopY",
      "BottomY", "LeftX", "RightX", "ItemSize", "ItemSizeWithPadding"};
  EXPECT_EQ(item, expectedItem);
  // The two plain records can be built by scripts, so their tables have New. They have no __eq,
  // unlike the component tables.
  EXPECT_EQ(bridge::conformance::Names(state, "RecycleScrollView.OrvaneItemPrefabConfInfo"),
            (std::vector<std::string>{"__gc", "New", "__tostring", "mItemPrefab", "mPadding", "mInitCreateCount",
                                      "mStartPosOffset"}));
  EXPECT_EQ(bridge::conformance::Names(state, "RecycleScrollView.OrvaneLVInitParam"),
            (std::vector<std::string>{"__gc", "CopyDefaultInitParam", "New", "__tostring", "mDistanceForRecycle0",
                                      "mDistanceForNew0", "mDistanceForRecycle1", "mDistanceForNew1",
                                      "mSmoothDumpRate", "mSnapFinishThreshold", "mSnapVecThreshold",
                                      "mItemDefaultWithPaddingSize"}));
  EXPECT_EQ(bridge::conformance::Names(state, "RecycleScrollView.ClickEventListener"),
            (std::vector<std::string>{"__gc", "Get", "SetClickEventHandler", "__eq", "__tostring"}));
  EXPECT_EQ(bridge::conformance::BaseName(state, "RecycleScrollView.ClickEventListener"), "engine.MonoBehaviour");
  // Fixes the numeric value as well as the name, so reordering the enumeration would fail here.
  EXPECT_EQ(Result("RecycleScrollView.ListArrangement.IntToEnum(3) == RecycleScrollView.ListArrangement.RightToLeft"),
            "true");
  EXPECT_EQ(Result("RecycleScrollView.ItemCorner.IntToEnum(1) == RecycleScrollView.ItemCorner.LeftTop"), "true");
}

// The click relay: found or added on an object, a real pointer click calls the script's handler
// with the object; a failing handler is logged and the next click still arrives; the refusals.
TEST_F(ListViewBindingsTest, TheClickRelayCallsTheScriptsHandlerWithItsObject) {
  Start();
  engine::UI::Canvas* canvas = ui_test::MakeCanvas();
  engine::GameObject* chip =
      ui_test::MakeUi<engine::UI::Image>("Chip", canvas->GetGameObject(), {0, 0, 100, 100})->GetGameObject();
  // Brings the canvas up to date by hand, since no player tick runs between building the chip and
  // clicking it.
  engine::UI::Canvas::ForceUpdateCanvases();
  SetGlobal("chip", chip);
  // The chip has no listener yet, so this first Get adds one. The handler receives the clicked
  // object and records its name.
  Run("clicks = {}\n"
      "l = RecycleScrollView.ClickEventListener.Get(chip)\n"
      "l:SetClickEventHandler(function(go) clicks[#clicks + 1] = go.name end)");
  EXPECT_EQ(Result("l == RecycleScrollView.ClickEventListener.Get(chip)"), "true");
  // The repeated Get calls must find the existing listener; a second component would keep a
  // handler of its own.
  EXPECT_EQ(chip->GetComponents<ClickEventListener>().size(), 1u);
  EXPECT_EQ(Result("RecycleScrollView.ClickEventListener.Get(nil)"), "nil");
  // Click returns the object that took the click, which shows that the chip itself was hit.
  EXPECT_EQ(engine::UI::EventSystem::Click(chip), chip);
  EXPECT_EQ(engine::UI::EventSystem::Click(chip), chip);
  EXPECT_EQ(Result("table.concat(clicks, ' ')"), "Chip Chip");

  Run("l:SetClickEventHandler(function() error('no chips left') end)");
  // The click comes from C++, outside a Run call, so the handler's error has no script to return
  // to and must turn up in the console.
  engine::UI::EventSystem::Click(chip);
  EXPECT_TRUE(console.Contains("no chips left"));
  // nil removes the handler, and the click that follows must pass without effect.
  Run("l:SetClickEventHandler(nil)");
  engine::UI::EventSystem::Click(chip);
  Run("l:SetClickEventHandler(function(go) clicks[#clicks + 1] = 'again' end)");
  engine::UI::EventSystem::Click(chip);
  // Four of the five kinds of step leave their mark here: two recorded clicks, nothing from the
  // failing or the removed handler, and one entry from the last. Each handler replaced the one
  // before, or there would be further entries.
  EXPECT_EQ(Result("table.concat(clicks, ' ')"), "Chip Chip again");

  // Pairs a refused call with its exact text. `print` serves as a valid handler where the object
  // is the wrong part, so the error can come only from the first argument: nil gives the null
  // reference text, another object type a type mismatch.
  const std::pair<const char*, std::string> refusals[] = {
      {"l:SetClickEventHandler(5)", "bad argument #2 to 'SetClickEventHandler' (RecycleScrollView.ClickEventHandler expected, got number)"},
      {"l:SetClickEventHandler()", "no overload for method takes '1' arguments"},
      {"RecycleScrollView.ClickEventListener.SetClickEventHandler(nil, print)",
       std::string(bridge::texts::kNullReference)},
      {"RecycleScrollView.ClickEventListener.SetClickEventHandler(chip, print)",
       "bad argument #1 to 'SetClickEventHandler' (RecycleScrollView.ClickEventListener expected, got "
       "engine.GameObject)"},
      {"RecycleScrollView.ClickEventListener.Get('Chip')",
       "bad argument #1 to 'Get' (engine.GameObject expected, got string)"},
  };
  for (const auto& [code, text] : refusals) EXPECT_EQ(ErrorOf(code), text) << code;

  // Only the chip is destroyed by name, and its listener goes with it. `l` still holds the
  // listener's wrapper, so the call must report a destroyed object and not a nil one.
  engine::DestroyImmediate(chip);
  EXPECT_EQ(ErrorOf("l:SetClickEventHandler(print)"), std::string(bridge::texts::kDestroyedObject));
}

}  // namespace
}  // namespace club::test
