/*
 * Publishes the recycling list view, its items, template records, start parameters, click listener
 * and two enumerations to Lua. Each Register opens a class or enumeration on the Lua state, adds
 * its members and closes it, so whatever stands between the two calls belongs to that table; the
 * list types go through RegisterList instead. Nil template names are settled here, before the list
 * view is reached. The tables depend on one another: the list view hands out items and template
 * records, whose own tables and list types come from the other functions here.
 */
#include "bindings/listview/ListViewWraps.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/bridge/Containers.h"
#include "platform/listview/ClickEventListener.h"
#include "platform/listview/OrvaneItemPrefabConfInfo.h"
#include "platform/listview/OrvaneLVInitParam.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "platform/listview/OrvanelistVItem2.h"

namespace club::bindings {

using bridge::Defaults;
using bridge::Field;
using bridge::Fixed;
using bridge::Get;
using bridge::Overloads;
using bridge::NullableString;
using bridge::Set;
using RecycleScrollView::ClickEventListener;
using RecycleScrollView::ItemCorner;
using RecycleScrollView::ListArrangement;
using RecycleScrollView::OrvaneItemPrefabConfInfo;
using RecycleScrollView::OrvaneListViewTwo;
using RecycleScrollView::OrvaneLVInitParam;
using RecycleScrollView::OrvanelistVItem2;
using ShownItemList = bridge::HostList<engine::Ref<OrvanelistVItem2>>;
using engine::UI::PointerEventData;

namespace {

// The template pools are keyed by name: a nil name is a null key, as a keyed lookup reports it.
const std::string& TemplateName(const NullableString& name) {
  // An empty optional must not be dereferenced, so nil has to leave as an exception before the
  // next line.
  if (!name) throw std::invalid_argument("the template name (a dictionary key) is null");
  // The reference points into the caller's own argument, so it may be used only while that
  // argument lives, as within the lambda bound to NewListViewItem.
  return *name;
}

}  // namespace

// Members whose C++ signature already suits a script are bound by pointer. A lambda stands in
// where an argument needs checking, moving or adapting first. For variables, a nullptr in the
// setter's place means that no write access is supplied.
void RecycleScrollView_OrvaneListViewTwoWrap::Register(bridge::LuaState& L) {
  using List = OrvaneListViewTwo;
  L.BeginClass<List, engine::MonoBehaviour>("OrvaneListViewTwo", "RecycleScrollView.OrvaneListViewTwo");
  // The three functions that take a template name treat nil differently: this one answers null,
  // OnItemPrefabChanged does nothing, and NewListViewItem throws.
  L.Function("GetItemPrefabConfData", Fixed<[](List* l, NullableString name) {
               // The test comes before the dereference, so a nil name gives a null record without
               // asking the list view.
               return name ? l->GetItemPrefabConfData(*name) : nullptr;
             }>);
  L.Function("OnItemPrefabChanged", Fixed<[](List* l, NullableString name) {
               // A nil name names no template, so the call ends here without an error.
               if (name) l->OnItemPrefabChanged(*name);
             }>);
  // The nullptr default belongs to the last argument, so a script may call with just a count and a
  // factory, and the list view then receives a null param. The factory arrives by value and is
  // moved on, which spares a copy of it.
  L.Function("InitListView",
             Overloads<Defaults<[](List* l, int count, RecycleScrollView::ItemFactory factory,
                                   const OrvaneLVInitParam* param) { l->InitListView(count, std::move(factory), param); },
                                nullptr>>);
  // The default fills the last argument: a call that leaves it out acts as if true had been
  // passed.
  L.Function("ResetListView", Overloads<Defaults<&List::ResetListView, true>>);
  // As with ResetListView, leaving out the last argument means true, so a script that wants the
  // other behaviour must pass false itself.
  L.Function("SetListItemCount", Overloads<Defaults<&List::SetListItemCount, true>>);
  L.Function("GetShownItemByItemIndex", Fixed<&List::GetShownItemByItemIndex>);
  L.Function("GetShownItemNearestItemIndex", Fixed<&List::GetShownItemNearestItemIndex>);
  L.Function("GetShownItemByIndex", Fixed<&List::GetShownItemByIndex>);
  L.Function("GetShownItemByIndexWithoutCheck", Fixed<&List::GetShownItemByIndexWithoutCheck>);
  L.Function("GetIndexInShownItemList", Fixed<&List::GetIndexInShownItemList>);
  L.Function("DoActionForEachShownItem", Fixed<&List::DoActionForEachShownItem>);
  // A new item cannot be had without a template, so nil raises an error in the calling script
  // instead of returning null as GetItemPrefabConfData does.
  L.Function("NewListViewItem",
             Fixed<[](List* l, NullableString name) { return l->NewListViewItem(TemplateName(name)); }>);
  L.Function("OnItemSizeChanged", Fixed<&List::OnItemSizeChanged>);
  L.Function("RefreshItemByItemIndex", Fixed<&List::RefreshItemByItemIndex>);
  L.Function("FinishSnapImmediately", Fixed<&List::FinishSnapImmediately>);
  L.Function("MovePanelToItemIndex", Fixed<&List::MovePanelToItemIndex>);
  L.Function("RefreshAllShownItem", Fixed<&List::RefreshAllShownItem>);
  L.Function("RefreshAllShownItemWithFirstIndex", Fixed<&List::RefreshAllShownItemWithFirstIndex>);
  L.Function("RefreshAllShownItemWithFirstIndexAndPos", Fixed<&List::RefreshAllShownItemWithFirstIndexAndPos>);
  // The drag handlers pass the event pointer on just as it was received, so a script can also
  // forward a drag that it caught on another object.
  L.Function("OnBeginDrag", Fixed<[](List* l, PointerEventData* event) { l->OnBeginDrag(event); }>);
  L.Function("OnEndDrag", Fixed<[](List* l, PointerEventData* event) { l->OnEndDrag(event); }>);
  L.Function("OnDrag", Fixed<[](List* l, PointerEventData* event) { l->OnDrag(event); }>);
  // A call without a corner measures ItemCorner::LeftBottom. Scripts that leave the argument out
  // rely on this choice, so changing it would move the positions they get.
  L.Function("GetItemCornerPosInViewPort",
             Overloads<Defaults<&List::GetItemCornerPosInViewPort, ItemCorner::LeftBottom>>);
  L.Function("UpdateAllShownItemSnapData", Fixed<&List::UpdateAllShownItemSnapData>);
  L.Function("ClearSnapData", Fixed<&List::ClearSnapData>);
  // The default for the last argument is -1.0, written as a float literal to suit the parameter it
  // fills.
  L.Function("SetSnapTargetItemIndex", Overloads<Defaults<&List::SetSnapTargetItemIndex, -1.0f>>);
  L.Function("ForceSnapUpdateCheck", Fixed<&List::ForceSnapUpdateCheck>);
  L.Function("UpdateListView", Fixed<&List::UpdateListView>);
  // Lua consults __eq only when two operands are not already the same raw object, so this entry
  // decides whether two separate handles count as equal.
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // Field is given the data member itself, so for these callbacks there is no accessor in which
  // the list view could react to a change.
  L.Variable("mOnBeginDragAction", Field<&List::mOnBeginDragAction>);
  L.Variable("mOnDragingAction", Field<&List::mOnDragingAction>);
  L.Variable("mOnEndDragAction", Field<&List::mOnEndDragAction>);
  L.Variable("mOnSnapItemFinished", Field<&List::mOnSnapItemFinished>);
  L.Variable("mOnSnapNearestChanged", Field<&List::mOnSnapNearestChanged>);
  // Both accessors are supplied, so a write runs SetArrangeType and does not touch the stored
  // value directly.
  L.Variable("ArrangeType", Get<&List::GetArrangeType>, Set<&List::SetArrangeType>);
  // The setter is absent, so a script cannot put another list in place. The getter's result is
  // handed over without the copy that ItemList makes below.
  L.Variable("ItemPrefabDataList", Get<&List::GetItemPrefabDataList>, nullptr);
  // A fresh list of the shown items on each read: the list view's own bookkeeping is not a
  // script's to add to or remove from.
  L.Variable("ItemList", Get<[](List& l) { return std::make_shared<ShownItemList>(l.GetItemList()); }>, nullptr);
  // The next variables, up to IsDraging, have a getter only: they report what the list view has
  // set up or is doing, and scripts change that through the functions above.
  L.Variable("IsVertList", Get<&List::GetIsVertList>, nullptr);
  L.Variable("ItemTotalCount", Get<&List::GetItemTotalCount>, nullptr);
  L.Variable("ContainerTrans", Get<&List::GetContainerTrans>, nullptr);
  L.Variable("ScrollRect", Get<&List::GetScrollRect>, nullptr);
  L.Variable("IsDraging", Get<&List::GetIsDraging>, nullptr);
  // This and the next two variables are settings that scripts may change, and each write goes
  // through the list view's own setter.
  L.Variable("ItemSnapEnable", Get<&List::GetItemSnapEnable>, Set<&List::SetItemSnapEnable>);
  L.Variable("SupportScrollBar", Get<&List::GetSupportScrollBar>, Set<&List::SetSupportScrollBar>);
  L.Variable("SnapMoveDefaultMaxAbsVec", Get<&List::GetSnapMoveDefaultMaxAbsVec>,
             Set<&List::SetSnapMoveDefaultMaxAbsVec>);
  // The count and the view port sizes are asked from the list view on each read, so a script that
  // keeps one in a local variable must read it again after a change.
  L.Variable("ShownItemCount", Get<&List::GetShownItemCount>, nullptr);
  L.Variable("ViewPortSize", Get<&List::GetViewPortSize>, nullptr);
  L.Variable("ViewPortWidth", Get<&List::GetViewPortWidth>, nullptr);
  L.Variable("ViewPortHeight", Get<&List::GetViewPortHeight>, nullptr);
  // Has no setter: a script chooses the snap target through SetSnapTargetItemIndex instead.
  L.Variable("CurSnapNearestItemIndex", Get<&List::GetCurSnapNearestItemIndex>, nullptr);
  // Closes the table opened by BeginClass. A member added below this line would no longer belong
  // to the list view.
  L.EndClass();
}

// Each variable goes through a lambda that calls the item's accessor, so a write passes through
// the item's setter. The user data, index, id and offsets can be written, while the edges, sizes
// and the cached transform can only be read.
void RecycleScrollView_OrvanelistVItem2Wrap::Register(bridge::LuaState& L) {
  using Item = OrvanelistVItem2;
  L.BeginClass<Item, engine::MonoBehaviour>("OrvanelistVItem2", "RecycleScrollView.OrvanelistVItem2");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The slot holds a bridge::Variant, so its C++ type does not depend on what the script stores.
  // The value is taken by value and moved into the item.
  L.Variable("UserObjectData", Get<[](Item& i) { return i.GetUserObjectData(); }>,
             Set<[](Item& i, bridge::Variant v) { i.SetUserObjectData(std::move(v)); }>);
  L.Variable("UserIntData1", Get<[](Item& i) { return i.GetUserIntData1(); }>,
             Set<[](Item& i, int v) { i.SetUserIntData1(v); }>);
  L.Variable("UserIntData2", Get<[](Item& i) { return i.GetUserIntData2(); }>,
             Set<[](Item& i, int v) { i.SetUserIntData2(v); }>);
  // Strings cross as NullableString in both directions, so the setter can receive nil as something
  // distinct from an empty text.
  L.Variable("UserStringData1", Get<[](Item& i) { return NullableString(i.GetUserStringData1()); }>,
             Set<[](Item& i, NullableString v) { i.SetUserStringData1(std::move(v)); }>);
  L.Variable("UserStringData2", Get<[](Item& i) { return NullableString(i.GetUserStringData2()); }>,
             Set<[](Item& i, NullableString v) { i.SetUserStringData2(std::move(v)); }>);
  L.Variable("DistanceWithViewPortSnapCenter", Get<[](Item& i) { return i.GetDistanceWithViewPortSnapCenter(); }>,
             Set<[](Item& i, float v) { i.SetDistanceWithViewPortSnapCenter(v); }>);
  L.Variable("StartPosOffset", Get<[](Item& i) { return i.GetStartPosOffset(); }>,
             Set<[](Item& i, float v) { i.SetStartPosOffset(v); }>);
  L.Variable("ItemCreatedCheckFrameCount", Get<[](Item& i) { return i.GetItemCreatedCheckFrameCount(); }>,
             Set<[](Item& i, int v) { i.SetItemCreatedCheckFrameCount(v); }>);
  L.Variable("Padding", Get<[](Item& i) { return i.GetPadding(); }>, Set<[](Item& i, float v) { i.SetPadding(v); }>);
  L.Variable("CachedRectTransform", Get<[](Item& i) { return i.GetCachedRectTransform(); }>, nullptr);
  // The name is writable from scripts and nil is accepted here, unlike in NewListViewItem, where a
  // nil template name throws.
  L.Variable("ItemPrefabName", Get<[](Item& i) { return NullableString(i.GetItemPrefabName()); }>,
             Set<[](Item& i, NullableString v) { i.SetItemPrefabName(std::move(v)); }>);
  L.Variable("ItemIndex", Get<[](Item& i) { return i.GetItemIndex(); }>,
             Set<[](Item& i, int v) { i.SetItemIndex(v); }>);
  L.Variable("ItemId", Get<[](Item& i) { return i.GetItemId(); }>, Set<[](Item& i, int v) { i.SetItemId(v); }>);
  L.Variable("IsInitHandlerCalled", Get<[](Item& i) { return i.GetIsInitHandlerCalled(); }>,
             Set<[](Item& i, bool v) { i.SetIsInitHandlerCalled(v); }>);
  // The link to the list view crosses as a plain pointer, and this binding takes no ownership of
  // it.
  L.Variable("ParentListView", Get<[](Item& i) { return i.GetParentListView(); }>,
             Set<[](Item& i, OrvaneListViewTwo* v) { i.SetParentListView(v); }>);
  // The edges and sizes from here on have no setters, so a script moves or resizes an item by
  // other means and then reads the outcome here.
  L.Variable("TopY", Get<[](Item& i) { return i.GetTopY(); }>, nullptr);
  L.Variable("BottomY", Get<[](Item& i) { return i.GetBottomY(); }>, nullptr);
  L.Variable("LeftX", Get<[](Item& i) { return i.GetLeftX(); }>, nullptr);
  L.Variable("RightX", Get<[](Item& i) { return i.GetRightX(); }>, nullptr);
  L.Variable("ItemSize", Get<[](Item& i) { return i.GetItemSize(); }>, nullptr);
  L.Variable("ItemSizeWithPadding", Get<[](Item& i) { return i.GetItemSizeWithPadding(); }>, nullptr);
  L.EndClass();
}

// No engine base class is named here and there is no __eq entry. Unlike the list view and its
// items, this record is a plain object that a script can create through New.
void RecycleScrollView_OrvaneItemPrefabConfInfoWrap::Register(bridge::LuaState& L) {
  using Info = OrvaneItemPrefabConfInfo;
  L.BeginClass<Info>("OrvaneItemPrefabConfInfo", "RecycleScrollView.OrvaneItemPrefabConfInfo");
  L.Function("New", bridge::New<Info>);
  L.Function("__tostring", &bridge::ObjectToString);
  // The record keeps the prefab in a handle, so the getter unwraps it to a plain pointer and the
  // setter lets the assignment wrap it again.
  L.Variable("mItemPrefab", Get<[](Info& i) { return i.mItemPrefab.Get(); }>,
             Set<[](Info& i, engine::GameObject* prefab) { i.mItemPrefab = prefab; }>);
  L.Variable("mPadding", Field<&Info::mPadding>);
  L.Variable("mInitCreateCount", Field<&Info::mInitCreateCount>);
  L.Variable("mStartPosOffset", Field<&Info::mStartPosOffset>);
  L.EndClass();
}

// The start parameters are a plain object as well: a script takes a copy of the defaults or a new
// object, changes fields, and passes it as the last argument of InitListView.
void RecycleScrollView_OrvaneLVInitParamWrap::Register(bridge::LuaState& L) {
  using Param = OrvaneLVInitParam;
  L.BeginClass<Param>("OrvaneLVInitParam", "RecycleScrollView.OrvaneLVInitParam");
  // The defaults are returned by value and moved into a newly allocated object, so two calls give
  // two separate objects, and changing one leaves the other as it was.
  L.Function("CopyDefaultInitParam",
             bridge::Fixed<[]() { return std::make_shared<Param>(Param::CopyDefaultInitParam()); }>);
  L.Function("New", bridge::New<Param>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("mDistanceForRecycle0", Field<&Param::mDistanceForRecycle0>);
  L.Variable("mDistanceForNew0", Field<&Param::mDistanceForNew0>);
  L.Variable("mDistanceForRecycle1", Field<&Param::mDistanceForRecycle1>);
  L.Variable("mDistanceForNew1", Field<&Param::mDistanceForNew1>);
  L.Variable("mSmoothDumpRate", Field<&Param::mSmoothDumpRate>);
  L.Variable("mSnapFinishThreshold", Field<&Param::mSnapFinishThreshold>);
  L.Variable("mSnapVecThreshold", Field<&Param::mSnapVecThreshold>);
  L.Variable("mItemDefaultWithPaddingSize", Field<&Param::mItemDefaultWithPaddingSize>);
  L.EndClass();
}

void RecycleScrollView_ClickEventListenerWrap::Register(bridge::LuaState& L) {
  // Registered before BeginClass, so the delegate type stands beside the listener class and not
  // inside its table.
  L.RegisterDelegate<RecycleScrollView::ClickEventHandler>("RecycleScrollView.ClickEventHandler");
  L.BeginClass<ClickEventListener, engine::MonoBehaviour>("ClickEventListener", "RecycleScrollView.ClickEventListener");
  // The lambda takes a game object and not a listener, so scripts call this on the class itself to
  // reach the listener for that object.
  L.Function("Get", Fixed<[](engine::GameObject* object) { return ClickEventListener::Get(object); }>);
  L.Function("SetClickEventHandler", Fixed<&ClickEventListener::SetClickEventHandler>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void RecycleScrollView_ListArrangementWrap::Register(bridge::LuaState& L) {
  // The names are written out one by one. An arrangement added to the C++ enumeration stays
  // unknown to scripts until it gets a line here.
  L.BeginEnum<ListArrangement>("ListArrangement", "RecycleScrollView.ListArrangement");
  L.EnumValue("TopToBottom", ListArrangement::TopToBottom);
  L.EnumValue("BottomToTop", ListArrangement::BottomToTop);
  L.EnumValue("LeftToRight", ListArrangement::LeftToRight);
  L.EnumValue("RightToLeft", ListArrangement::RightToLeft);
  L.Function("IntToEnum", &bridge::IntToEnum);
  L.EndEnum();
}

void RecycleScrollView_ItemCornerWrap::Register(bridge::LuaState& L) {
  // LeftBottom, listed first, is also the value used when GetItemCornerPosInViewPort is called
  // without a corner.
  L.BeginEnum<ItemCorner>("ItemCorner", "RecycleScrollView.ItemCorner");
  L.EnumValue("LeftBottom", ItemCorner::LeftBottom);
  L.EnumValue("LeftTop", ItemCorner::LeftTop);
  L.EnumValue("RightTop", ItemCorner::RightTop);
  L.EnumValue("RightBottom", ItemCorner::RightBottom);
  L.Function("IntToEnum", &bridge::IntToEnum);
  L.EndEnum();
}

void RecycleScrollView_ListsWrap::Register(bridge::LuaState& L) {
  // The element type must stay the same as in ShownItemList, because the list view's ItemList
  // variable hands out exactly that list type. Its items are held through engine::Ref.
  bridge::RegisterList<engine::Ref<OrvanelistVItem2>>(
      L, "List_OrvanelistVItem2", "System.Collections.Generic.List<RecycleScrollView.OrvanelistVItem2>");
  // Template records are held by shared_ptr, so a record that a script still holds outlives its
  // removal from the list.
  bridge::RegisterList<std::shared_ptr<OrvaneItemPrefabConfInfo>>(
      L, "List_OrvaneItemPrefabConfInfo", "System.Collections.Generic.List<RecycleScrollView.OrvaneItemPrefabConfInfo>");
}

}  // namespace club::bindings
