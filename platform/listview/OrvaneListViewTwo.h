#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/Containers.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/listview/ItemPool.h"
#include "platform/listview/ItemSizeKeeper.h"
#include "platform/listview/ListTypes.h"
#include "platform/listview/OrvaneItemPrefabConfInfo.h"
#include "platform/listview/OrvaneLVInitParam.h"
#include "platform/listview/OrvanelistVItem2.h"

namespace RecycleScrollView {

// A virtualised list on a scroll view: only the items near the viewport exist, made by the
// script's item factory from pooled copies of the templates. See README.md for the layout model.
class OrvaneListViewTwo : public engine::MonoBehaviour,
                          public engine::UI::IBeginDragHandler,
                          public engine::UI::IDragHandler,
                          public engine::UI::IEndDragHandler {
 public:
  static constexpr int kMaxStepsPerPass = 9998;
  // The most items whose sizes the list keeps for its scroll bar (4 MB of sizes); a larger count
  // switches SupportScrollBar off, as a negative one does, instead of sizing for billions.
  static constexpr int kMaxSizedItems = 1'000'000;
  // The template records, shared with scripts: what a script changes in them before InitListView
  // is what the pools are built from. A null entry counts as a record without a template.
  using ItemPrefabList = bridge::HostList<std::shared_ptr<OrvaneItemPrefabConfInfo>>;

  // Set with the scene.
  std::shared_ptr<ItemPrefabList> mItemPrefabDataList = std::make_shared<ItemPrefabList>();
  ListArrangement mArrangeType = ListArrangement::TopToBottom;
  bool mSupportScrollBar = true;
  bool mItemSnapEnable = false;
  engine::Vector2 mViewPortSnapPivot;
  engine::Vector2 mItemSnapPivot;
  ListAction mOnBeginDragAction;
  ListAction mOnDragingAction;
  ListAction mOnEndDragAction;
  ListItemAction mOnSnapItemFinished;
  ListItemAction mOnSnapNearestChanged;

  const std::shared_ptr<ItemPrefabList>& GetItemPrefabDataList() const { return mItemPrefabDataList; }
  // Appends a template record (the scene's set-up).
  void AddItemPrefab(const OrvaneItemPrefabConfInfo& info) {
    mItemPrefabDataList->Add(std::make_shared<OrvaneItemPrefabConfInfo>(info));
  }
  ListArrangement GetArrangeType() const { return mArrangeType; }
  void SetArrangeType(ListArrangement type) { mArrangeType = type; }
  bool GetSupportScrollBar() const { return mSupportScrollBar; }
  void SetSupportScrollBar(bool value) { mSupportScrollBar = value; }
  bool GetItemSnapEnable() const { return mItemSnapEnable; }
  void SetItemSnapEnable(bool value) { mItemSnapEnable = value; }
  float GetSnapMoveDefaultMaxAbsVec() const { return snapMoveDefaultMaxAbsVec_; }
  void SetSnapMoveDefaultMaxAbsVec(float value) { snapMoveDefaultMaxAbsVec_ = value; }
  int GetCurSnapNearestItemIndex() const { return curSnapNearestItemIndex_; }

  // The shown items in display order (destroyed ones dropped first).
  const std::vector<engine::Ref<OrvanelistVItem2>>& GetItemList();
  bool GetIsVertList() const { return isVertList_; }
  int GetItemTotalCount() const { return itemTotalCount_; }
  engine::RectTransform* GetContainerTrans() const { return container_.Get(); }
  engine::UI::ScrollRect* GetScrollRect() const { return scrollRect_.Get(); }
  bool GetIsDraging() const { return isDraging_; }
  int GetShownItemCount();
  // These three throw the missing-object error before InitListView.
  float GetViewPortSize() const;
  float GetViewPortWidth() const;
  float GetViewPortHeight() const;

  void InitListView(int itemTotalCount, ItemFactory onGetItemByIndex, const OrvaneLVInitParam* initParam = nullptr);
  void ResetListView(bool resetPos = true);
  void SetListItemCount(int itemCount, bool resetPos = true);
  OrvanelistVItem2* GetShownItemByItemIndex(int itemIndex);
  OrvanelistVItem2* GetShownItemNearestItemIndex(int itemIndex);
  OrvanelistVItem2* GetShownItemByIndex(int index);
  // Throws std::out_of_range for a position that is not shown.
  OrvanelistVItem2* GetShownItemByIndexWithoutCheck(int index);
  int GetIndexInShownItemList(const OrvanelistVItem2* item);
  void DoActionForEachShownItem(const ItemValueAction& action, const bridge::Variant& param);
  // Null when no pool has the template name.
  OrvanelistVItem2* NewListViewItem(std::string_view itemPrefabName);
  void OnItemSizeChanged(int itemIndex);
  void RefreshItemByItemIndex(int itemIndex);
  void FinishSnapImmediately();
  void MovePanelToItemIndex(int itemIndex, float offset);
  void RefreshAllShownItem();
  void RefreshAllShownItemWithFirstIndex(int firstItemIndex);
  void RefreshAllShownItemWithFirstIndexAndPos(int firstItemIndex, engine::Vector3 pos);
  // The pointer forms throw the missing-object error for null.
  void OnBeginDrag(engine::UI::PointerEventData* eventData);
  void OnDrag(engine::UI::PointerEventData* eventData);
  void OnEndDrag(engine::UI::PointerEventData* eventData);
  void OnBeginDrag(engine::UI::PointerEventData& eventData) override { OnBeginDrag(&eventData); }
  void OnDrag(engine::UI::PointerEventData& eventData) override { OnDrag(&eventData); }
  void OnEndDrag(engine::UI::PointerEventData& eventData) override { OnEndDrag(&eventData); }
  // The pointer data kept from the last begin-drag or drag (none after the drag ended).
  const std::optional<engine::UI::PointerEventData>& GetKeptPointerData() const { return pointerData_; }
  engine::Vector3 GetItemCornerPosInViewPort(OrvanelistVItem2* item, ItemCorner corner = ItemCorner::LeftTop);
  void UpdateAllShownItemSnapData();
  void ClearSnapData();
  void SetSnapTargetItemIndex(int itemIndex, float moveMaxAbsVec = -1);
  void ForceSnapUpdateCheck() { needSnapCheck_ = true; }
  void UpdateListView(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                      float distanceForNew1);
  // The record whose template has that name; null when none has.
  std::shared_ptr<OrvaneItemPrefabConfInfo> GetItemPrefabConfData(std::string_view prefabName);
  void OnItemPrefabChanged(std::string_view prefabName);

  // The frame's step: the snap, then one fill-and-recycle pass with the tuned distances.
  void Update() override;

  // A copy carries the scene-set fields; it starts uninitialised.
  std::shared_ptr<engine::Component> Clone() const override;

 private:
  struct Tuning {
    float recycle0 = 300;
    float new0 = 200;
    float recycle1 = 300;
    float new1 = 200;
    float smoothTime = 0.3f;
    float snapFinishThreshold = 0.1f;
    float snapVecThreshold = 145;
    float defaultSizeWithPadding = 20;
  };
  enum class StepResult { Unchanged, Changed, Interrupted };

  engine::RectTransform& RequireViewport() const;
  void PruneDestroyed();
  void ApplyCount(int count);
  ItemPool* FindPool(std::string_view name);
  OrvanelistVItem2* AskFactory(int index);
  void RecycleItem(OrvanelistVItem2* item);
  void RecycleAllShown();
  void HideAllReturned();
  StepResult Step(float recycle0, float recycle1, float new0, float new1);
  void ConfigureAnchors(engine::RectTransform& rect, bool content) const;
  float LeadOf(OrvanelistVItem2& item);
  void PlaceAt(OrvanelistVItem2& item, float lead);
  float ContentLead() const;
  void SetContentLead(float lead);
  float ContentAxisPosition() const;
  void SetContentAxisPosition(float position);
  void SetContentLength();
  void LayoutShownItems();
  void MeasureItem(OrvanelistVItem2& item);
  void SnapStep(bool immediate, bool announceNearest);
  float ScrollSpeed() const;

  Tuning tuning_;
  float snapMoveDefaultMaxAbsVec_ = 3400;
  bool initialised_ = false;
  bool isVertList_ = false;
  int itemTotalCount_ = 0;
  engine::Ref<engine::UI::ScrollRect> scrollRect_;
  engine::Ref<engine::RectTransform> container_;
  engine::Ref<engine::RectTransform> viewport_;
  std::vector<engine::Ref<OrvanelistVItem2>> shown_;
  std::vector<std::shared_ptr<ItemPool>> pools_;
  std::shared_ptr<ItemSizeKeeper> sizeKeeper_;
  ItemFactory factory_;
  bool missingFactoryLogged_ = false;
  bool zeroSizeLogged_ = false;
  // Bumped by every change that replaces the shown items, so a pass interrupted by a callback
  // stops instead of walking a changed list.
  unsigned changeEpoch_ = 0;
  int passCount_ = 0;
  int itemIdCounter_ = 0;
  bool isDraging_ = false;
  std::optional<engine::UI::PointerEventData> pointerData_;
  int curSnapNearestItemIndex_ = -1;
  int snapTargetIndex_ = -1;
  float snapMaxSpeed_ = 0;
  float snapVelocity_ = 0;
  bool needSnapCheck_ = false;
};

}  // namespace RecycleScrollView
