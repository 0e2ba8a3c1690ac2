#pragma once

#include <optional>
#include <string>

#include "platform/bridge/Variant.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"

namespace RecycleScrollView {

class OrvaneListViewTwo;

// One row or column of a list. The list sets the index, id, template name, padding, offset across
// the axis and its parent; the user fields and IsInitHandlerCalled belong to the scripts.
class OrvanelistVItem2 : public engine::MonoBehaviour {
 public:
  int GetItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index) { itemIndex_ = index; }
  int GetItemId() const { return itemId_; }
  void SetItemId(int id) { itemId_ = id; }
  OrvaneListViewTwo* GetParentListView() const;
  void SetParentListView(OrvaneListViewTwo* list);
  bool GetIsInitHandlerCalled() const { return isInitHandlerCalled_; }
  void SetIsInitHandlerCalled(bool value) { isInitHandlerCalled_ = value; }
  // The strings may be unset (nil to scripts), as on a new object.
  const std::optional<std::string>& GetItemPrefabName() const { return itemPrefabName_; }
  void SetItemPrefabName(std::optional<std::string> name) { itemPrefabName_ = std::move(name); }
  float GetPadding() const { return padding_; }
  void SetPadding(float padding) { padding_ = padding; }
  float GetDistanceWithViewPortSnapCenter() const { return snapDistance_; }
  void SetDistanceWithViewPortSnapCenter(float distance) { snapDistance_ = distance; }
  float GetStartPosOffset() const { return startPosOffset_; }
  void SetStartPosOffset(float offset) { startPosOffset_ = offset; }
  int GetItemCreatedCheckFrameCount() const { return createdPass_; }
  void SetItemCreatedCheckFrameCount(int pass) { createdPass_ = pass; }

  const bridge::Variant& GetUserObjectData() const { return userObject_; }
  void SetUserObjectData(bridge::Variant value) { userObject_ = std::move(value); }
  int GetUserIntData1() const { return userInt1_; }
  void SetUserIntData1(int value) { userInt1_ = value; }
  int GetUserIntData2() const { return userInt2_; }
  void SetUserIntData2(int value) { userInt2_ = value; }
  const std::optional<std::string>& GetUserStringData1() const { return userString1_; }
  void SetUserStringData1(std::optional<std::string> value) { userString1_ = std::move(value); }
  const std::optional<std::string>& GetUserStringData2() const { return userString2_; }
  void SetUserStringData2(std::optional<std::string> value) { userString2_ = std::move(value); }

  // Found on the item's object on first use; throws the missing-object error when it has none.
  engine::RectTransform* GetCachedRectTransform();
  // The edges by the parent list's arrangement (the other axis reads 0); throw the missing-object
  // error without a parent list.
  float GetTopY();
  float GetBottomY();
  float GetLeftX();
  float GetRightX();
  // Height in a vertical list, width otherwise.
  float GetItemSize();
  float GetItemSizeWithPadding() { return GetItemSize() + padding_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  // A copy looks up its own rectangle.
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  OrvaneListViewTwo& RequireParent() const;

  int itemIndex_ = -1;
  int itemId_ = -1;
  engine::Ref<OrvaneListViewTwo> parent_;
  bool isInitHandlerCalled_ = false;
  std::optional<std::string> itemPrefabName_;
  float padding_ = 0;
  float snapDistance_ = 0;
  float startPosOffset_ = 0;
  int createdPass_ = 0;
  engine::Ref<engine::RectTransform> cachedRect_;
  bridge::Variant userObject_;
  int userInt1_ = 0;
  int userInt2_ = 0;
  std::optional<std::string> userString1_;
  std::optional<std::string> userString2_;
};

}  // namespace RecycleScrollView
