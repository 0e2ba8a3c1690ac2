#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/pools/PooledItem.h"
#include "platform/bridge/Action.h"
#include "platform/bridge/Containers.h"
#include "platform/bridge/Variant.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Task.h"
#include "platform/engine/ui/ScrollRect.h"
#include "assets/pools/IPagingListItem.h"

namespace club {

// A list of data objects on the content rectangle of a scroll view, one pooled item per object
// (from CachePoolManager), stacked downward `cellValue` apart; each item implements
// IPagingListItem and is told its object and index. SetData keeps at most `pageCount` items
// (each one past that pushes out the oldest). With `IsPage`, reaching the end of the view appends
// the next page; with `IsPage` and `IsLoop`, a window of `pageCount` items slides through the data
// as the view scrolls. Driven from host code; main thread only.
class UIPagingList : public engine::MonoBehaviour {
 public:
  using DataList = bridge::HostList<bridge::Variant>;

  engine::Ref<engine::UI::ScrollRect> itpScr;
  bool IsPage = false;
  bool IsLoop = false;
  int pageCount = 5;
  float cellValue = 80;
  int callMaxTime = 10;
  // The items shown, in display order.
  std::vector<engine::Ref<PooledItem>> itemList;
  // The item template ("template" in the scene's fields).
  engine::Ref<engine::GameObject> templateObject;
  System::Action toBottomCallback;

  // Shows the start of the data. Throws the null-reference failure without a template.
  void SetData(const std::shared_ptr<DataList>& data, const std::string& templatePath, const System::Action& done);
  // Shows all of the data, then, after the end of the frame (only while the object is active),
  // becomes ready and focuses the item at focusIndex when there is one there.
  void SetDataAt(const std::shared_ptr<DataList>& data, const std::string& templatePath, const System::Action& done,
                 int focusIndex);
  // Appends one item and drops the first.
  void PushItem(const bridge::Variant& data, const std::string& templatePath);
  // Empties the caller's data list too, gives every item back and forgets the template copy.
  // Destruction gives the items back and forgets the template copy, but leaves the data list alone.
  void Clear();

  bool IsReady() const { return ready_; }
  int GetLastIndex() const { return lastIndex_; }
  engine::GameObject* GetTemplateClone() const { return templateClone_.Get(); }
  // The scroll handlers, also run by the scroll view's value-changed event when IsPage is set.
  void OnPageScroll();
  void OnLoopScroll();

  std::shared_ptr<engine::Component> Clone() const override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::GameObject& UseTemplate(const std::string& templatePath);
  void ReleaseAll();
  PooledItem& SpawnItem();
  IPagingListItem& AsListItem(PooledItem& item);
  // Appends with trimming (the first item leaves when more than pageCount are shown).
  void AppendTrimmed(const bridge::Variant& data);
  void ShowItem(PooledItem& item, int index);
  void SetContentHeight();
  engine::RectTransform* Content();
  bool AtEnd();
  bool NeedPrevious();
  engine::Task FinishAtEndOfFrame(int count, System::Action done, int focusIndex);

  bool ready_ = false;
  std::shared_ptr<DataList> data_;
  engine::Ref<engine::RectTransform> content_;
  int lastIndex_ = -1;
  engine::Ref<engine::GameObject> templateClone_;
  std::string templatePath_;
  bool vertical_ = true;
  double lastCallTime_ = 0;
};

}  // namespace club
