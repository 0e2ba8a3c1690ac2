// The recycling list's item and record tables, through real Lua chunks.
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Stack.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

using RecycleScrollView::ListArrangement;
using RecycleScrollView::OrvaneListViewTwo;
using RecycleScrollView::OrvanelistVItem2;

class ListViewBindingsTest : public ScriptFixture {
 protected:
  // A list of ten 100-long rows (padding 10) in a 400-long viewport, after its first frame; the
  // third item is the global `item`.
  OrvanelistVItem2* MakeList(ListArrangement arrangement) {
    const bool vertical = arrangement <= ListArrangement::BottomToTop;
    engine::GameObject* object = engine::GameObject::Create("List");
    auto* view = object->AddComponent<engine::RectTransform>();
    view->SetSizeDelta(vertical ? engine::Vector2{300, 400} : engine::Vector2{400, 300});
    auto* scroll = object->AddComponent<engine::UI::ScrollRect>();
    engine::GameObject* content = engine::GameObject::Create("Content", object);
    scroll->SetContent(content->AddComponent<engine::RectTransform>());
    prefab = engine::GameObject::CreateTemplate("Row");
    prefab->AddComponent<engine::RectTransform>()->SetSizeDelta(vertical ? engine::Vector2{300, 100}
                                                                          : engine::Vector2{100, 300});
    list = object->AddComponent<OrvaneListViewTwo>();
    list->mArrangeType = arrangement;
    list->mItemPrefabDataList.push_back({prefab.get(), 10, 0, 0});
    list->InitListView(10, RecycleScrollView::ItemFactory([](OrvaneListViewTwo* l, int) {
      return l->NewListViewItem("Row");
    }));
    player.Tick(1);
    OrvanelistVItem2* item = list->GetShownItemByItemIndex(2);
    bridge::LuaState& state = *lua->GetState();
    bridge::Stack<OrvanelistVItem2*>::Push(state.GetMain(), state, item);
    lua_setglobal(state.GetMain(), "item");
    return item;
  }

  std::shared_ptr<engine::GameObject> prefab;
  OrvaneListViewTwo* list = nullptr;
};

TEST_F(ListViewBindingsTest, RecordsReadTheirDefaultsAndRefuseArguments) {
  Start();
  // Single-precision values read back as the nearest floats.
  const std::string fields =
      "p.mDistanceForRecycle0, p.mDistanceForNew0, p.mDistanceForRecycle1, p.mDistanceForNew1, "
      "p.mSmoothDumpRate, p.mSnapFinishThreshold, p.mSnapVecThreshold, p.mItemDefaultWithPaddingSize";
  for (const char* make : {"RecycleScrollView.OrvaneLVInitParam.New()",
                           "RecycleScrollView.OrvaneLVInitParam.CopyDefaultInitParam()"}) {
    Run(std::string("p = ") + make + "\n__t = table.concat({" + fields + "}, ' ')");
    EXPECT_EQ(Result("__t").substr(0, 16), "300 200 300 200 ") << make;
    EXPECT_EQ(Result("p.mSnapVecThreshold .. ' ' .. p.mItemDefaultWithPaddingSize"), "145 20") << make;
    EXPECT_EQ(Result("p.mSmoothDumpRate == 0.3"), "false") << "a single-precision 0.3";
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
  EXPECT_NE(ErrorOf("RecycleScrollView.OrvaneLVInitParam.CopyDefaultInitParam(1)").find(
                "no overload for method takes '1' arguments"),
            std::string::npos);

  Run("c = RecycleScrollView.OrvaneItemPrefabConfInfo.New()");
  EXPECT_EQ(Result("tostring(c.mItemPrefab) .. c.mPadding .. c.mInitCreateCount .. c.mStartPosOffset"), "nil000");
  Run("c.mInitCreateCount = 4; c.mPadding = 2.5");
  EXPECT_EQ(Result("c.mInitCreateCount .. ' ' .. c.mPadding"), "4 2.5");
  EXPECT_NE(ErrorOf("c.mPadding = 'wide'"), "");
}

TEST_F(ListViewBindingsTest, ItemFieldsRoundTripAndEdgesFollowTheList) {
  Start();
  OrvanelistVItem2* item = MakeList(ListArrangement::TopToBottom);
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
  EXPECT_EQ(Result("type(item.UserStringData1) .. item.UserStringData1"), "string42");
  EXPECT_EQ(Result("item.UserStringData2"), "nil");
  EXPECT_EQ(item->GetUserIntData1(), 7);
  Run("item.UserObjectData = nil");
  EXPECT_EQ(Result("item.UserObjectData"), "nil");
  EXPECT_EQ(Result("item.ItemIndex .. ' ' .. item.ItemPrefabName .. ' ' .. item.Padding"), "2 Row 10");
  EXPECT_EQ(Result("item.TopY .. ' ' .. item.BottomY .. ' ' .. item.LeftX .. ' ' .. item.RightX"), "-220 -320 0 0");
  EXPECT_EQ(Result("item.ItemSizeWithPadding == item.ItemSize + item.Padding"), "true");
  EXPECT_EQ(Result("item.CachedRectTransform == item.transform"), "true");
  EXPECT_EQ(Result("item.ParentListView ~= nil"), "true");

  // The script's fields survive recycling: scrolled far and back, the same object shows index 2.
  list->MovePanelToItemIndex(9, 0);
  list->MovePanelToItemIndex(0, 0);
  EXPECT_EQ(Result("item.IsInitHandlerCalled"), "true");

  // Without a parent list the edges are the host's missing-object error.
  Run("item.ParentListView = nil");
  const std::string error = ErrorOf("return item.TopY");
  EXPECT_NE(error, "");
  EXPECT_EQ(error.find("on a nil value"), std::string::npos) << error;
  EXPECT_EQ(ErrorOf("return item.ItemIndex"), "");
}

TEST_F(ListViewBindingsTest, HorizontalEdgesAndNilSelves) {
  Start();
  MakeList(ListArrangement::LeftToRight);
  EXPECT_EQ(Result("item.TopY .. ' ' .. item.BottomY .. ' ' .. item.LeftX .. ' ' .. item.RightX"), "0 0 220 320");
  bridge::LuaState& state = *lua->GetState();
  for (const char* name : {"UserObjectData", "UserIntData1", "UserIntData2", "UserStringData1", "UserStringData2",
                           "DistanceWithViewPortSnapCenter", "StartPosOffset", "ItemCreatedCheckFrameCount",
                           "Padding", "CachedRectTransform", "ItemPrefabName", "ItemIndex", "ItemId",
                           "IsInitHandlerCalled", "ParentListView", "TopY", "BottomY", "LeftX", "RightX", "ItemSize",
                           "ItemSizeWithPadding"}) {
    auto* dead = engine::GameObject::Create("Dead")->AddComponent<OrvanelistVItem2>();
    bridge::Stack<OrvanelistVItem2*>::Push(state.GetMain(), state, dead);
    lua_setglobal(state.GetMain(), "dead");
    engine::DestroyImmediate(dead);
    const std::string expected = std::string("attempt to index ") + name + " on a nil value";
    EXPECT_NE(ErrorOf(std::string("return dead.") + name).find(expected), std::string::npos) << name;
  }
}

TEST_F(ListViewBindingsTest, ScriptCallbacksDriveTheListAndReadBackAsThemselves) {
  Start();
  OrvanelistVItem2* item = MakeList(ListArrangement::TopToBottom);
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
  auto factory = bridge::Stack<RecycleScrollView::ItemFactory>::Get(L, state, -1);
  lua_pop(L, 1);
  lua_getglobal(L, "walk");
  auto walk = bridge::Stack<RecycleScrollView::ItemValueAction>::Get(L, state, -1);
  lua_pop(L, 1);
  lua_getglobal(L, "snapped");
  list->mOnSnapNearestChanged = bridge::Stack<RecycleScrollView::ListItemAction>::Get(L, state, -1);
  lua_pop(L, 1);

  list->InitListView(5, factory);
  list->MovePanelToItemIndex(0, 0);
  EXPECT_EQ(Result("table.concat(asked, ' ')"), "0 1") << "the script's nil ends the filling";
  EXPECT_EQ(list->GetShownItemByIndex(0), item);
  list->DoActionForEachShownItem(walk, bridge::Variant(std::string("at")));
  EXPECT_EQ(Result("table.concat(seen, ' ')"), "at0");

  // The stored callback pushed back is the script's own object.
  bridge::Stack<RecycleScrollView::ListItemAction>::Push(L, state, list->mOnSnapNearestChanged);
  lua_setglobal(L, "back");
  EXPECT_EQ(Result("rawequal(back, snapped)"), "true");
}

TEST_F(ListViewBindingsTest, TablesRegisterTheirMembersInOrder) {
  Start();
  bridge::LuaState& state = *lua->GetState();
  const std::vector<std::string> item = bridge::conformance::Names(state, "RecycleScrollView.OrvanelistVItem2");
  const std::vector<std::string> expectedItem = {
      "__gc", "__eq", "__tostring", "UserObjectData", "UserIntData1", "UserIntData2", "UserStringData1",
      "UserStringData2", "DistanceWithViewPortSnapCenter", "StartPosOffset", "ItemCreatedCheckFrameCount", "Padding",
      "CachedRectTransform", "ItemPrefabName", "ItemIndex", "ItemId", "IsInitHandlerCalled", "ParentListView", "TopY",
      "BottomY", "LeftX", "RightX", "ItemSize", "ItemSizeWithPadding"};
  EXPECT_EQ(item, expectedItem);
  EXPECT_EQ(bridge::conformance::Names(state, "RecycleScrollView.OrvaneItemPrefabConfInfo"),
            (std::vector<std::string>{"__gc", "New", "__tostring", "mItemPrefab", "mPadding", "mInitCreateCount",
                                      "mStartPosOffset"}));
  EXPECT_EQ(bridge::conformance::Names(state, "RecycleScrollView.OrvaneLVInitParam"),
            (std::vector<std::string>{"__gc", "CopyDefaultInitParam", "New", "__tostring", "mDistanceForRecycle0",
                                      "mDistanceForNew0", "mDistanceForRecycle1", "mDistanceForNew1",
                                      "mSmoothDumpRate", "mSnapFinishThreshold", "mSnapVecThreshold",
                                      "mItemDefaultWithPaddingSize"}));
  EXPECT_EQ(Result("RecycleScrollView.ListArrangement.IntToEnum(3) == RecycleScrollView.ListArrangement.RightToLeft"),
            "true");
  EXPECT_EQ(Result("RecycleScrollView.ItemCorner.IntToEnum(1) == RecycleScrollView.ItemCorner.LeftTop"), "true");
}

}  // namespace
}  // namespace club::test
