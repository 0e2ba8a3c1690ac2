#pragma once

#include <memory>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/listview/OrvaneLVInitParam.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "core/events/SystemDelegates.h"
#include "ui/lists/ListViewInitParam.h"

namespace club {

// The scripts' surface over the recycling list view on the same object: one item template named
// "ItemPrefab", a callback that fills each item by its index and object name, and a callback told
// the item nearest the snap point. Every operation but OnChangeValue is deferred to the end of the
// frame and dropped while the object is inactive; a failing deferred step is logged and stores
// nothing.
class UIRecycleScrollViewAssister : public engine::MonoBehaviour {
 public:
  static constexpr const char* kItemPrefabName = "ItemPrefab";

  std::shared_ptr<ListViewInitParam> m_ListViewInitParam = std::make_shared<ListViewInitParam>();

  // The creation step: takes the list view of its own object.
  void Awake() override;

  void InitListViewContent(int count, const System::Action_int_string& onCallBallInit);
  // At once: initialises the list view again with count items (no tuning record). Throws the
  // null-reference failure without a list view.
  void OnChangeValue(int count, const System::Action_int_string& onCallBallInit);
  void OnSelectItem(const System::Action_int& onCallBallSelect);
  void UpdateListViewInfo();
  void MovePanelToItemIndex(int itemIndex, float offset);

  // The item provider handed to the list view.
  RecycleScrollView::OrvanelistVItem2* OnGetItemByIndex(RecycleScrollView::OrvaneListViewTwo* listView, int index);
  // The list view's nearest-item-changed handler.
  void OnSnapNearestChanged(RecycleScrollView::OrvaneListViewTwo* listView, RecycleScrollView::OrvanelistVItem2* item);

  // The tuning record of the first initialisation: the script's values, but the snap speed
  // threshold stays the list view's default.
  static RecycleScrollView::OrvaneLVInitParam MakeInitParam(const ListViewInitParam& param);

  RecycleScrollView::OrvaneListViewTwo* GetListView() const { return listView_.Get(); }
  int GetItemCount() const { return m_ItemCount; }
  bool IsInitialised() const { return m_Init; }

  std::shared_ptr<engine::Component> Clone() const override;

 private:
  RecycleScrollView::OrvaneListViewTwo& RequireListView() const;
  RecycleScrollView::ItemFactory MakeFactory();
  bool Deferrable() const;
  engine::Task InitAtEndOfFrame(int count, System::Action_int_string onCallBallInit);
  engine::Task SelectAtEndOfFrame(System::Action_int onCallBallSelect);
  engine::Task ResetAtEndOfFrame();
  engine::Task MoveAtEndOfFrame(int itemIndex, float offset);

  engine::Ref<RecycleScrollView::OrvaneListViewTwo> listView_;
  System::Action_int_string m_OnCallBallInit;
  System::Action_int m_OnCallBallSelect;
  int m_ItemCount = 0;
  bool m_Init = false;
  bool missingTemplateLogged_ = false;
};

}  // namespace club
