#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/bridge/Callback.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/EventHandlers.h"
#include "ui/lists/WarpListSupport.h"

namespace engine::UI {
class ScrollRect;
}
namespace tween {
class Tween;
}

namespace club {

class UIWarpLoopContent;

// The component on every item object of a looping list: its index is any integer in endless
// mode; also its data index (-1 while recycled) and its own rectangle.
class UIWarpLoopContentItem : public warp_list::WarpListItem<UIWarpLoopContent> {
 public:
  UIWarpLoopContentItem() = default;
  UIWarpLoopContentItem(const UIWarpLoopContentItem& other) : WarpListItem(other) {}

  int dataIndex = -1;

  // Stores the index, places and renames the object, then fills it (data index >= 0 only).
  void AssignIndex(int index);
  // Fills the item again through the list's callback.
  void Reinitialize();
  engine::RectTransform* GetRect();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override { GetRect(); }

 private:
  engine::Ref<engine::RectTransform> rect_;
};

// A one-line recycling list that always comes to rest with one item centred in the view and
// reports that item as the selection; bounded (`itemCount` items) or endless (indices without end,
// mapped onto the data cyclically). It sits on the scroll view's own object and hears its drags.
class UIWarpLoopContent : public engine::MonoBehaviour,
                          public engine::UI::IBeginDragHandler,
                          public engine::UI::IDragHandler,
                          public engine::UI::IEndDragHandler {
 public:
  struct InitializeItemHandler : bridge::Callback<void(engine::GameObject*, int, int)> {
    using Callback::Callback;
  };
  struct SelectIndexHandler : bridge::Callback<void(engine::GameObject*, int, int)> {
    using Callback::Callback;
  };
  enum class Arrangement { Horizontal = 0, Vertical = 1 };

  UIWarpLoopContent() = default;
  UIWarpLoopContent(const UIWarpLoopContent& other);

  InitializeItemHandler onInitializeItem;
  SelectIndexHandler onSelectIndex;
  Arrangement arrangement = Arrangement::Horizontal;
  float defaultCellSpace = 0;
  bool isEndless = false;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::RectTransform> itemTemplate;
  float moveDuration = 0.5f;

  void Init(int count);
  void Clear();
  void SetIndex(int index, bool immediate);

  void OnBeginDrag(engine::UI::PointerEventData& data) override;
  void OnDrag(engine::UI::PointerEventData& data) override;
  void OnEndDrag(engine::UI::PointerEventData& data) override;

  engine::Vector2 GetItemPosition(int index) const;
  int GetItemCount() const noexcept { return itemCount_; }
  float GetSpacing() const noexcept { return spacing_; }
  float GetViewSize() const noexcept { return viewSize_; }
  float GetCellSize() const noexcept { return cellSize_; }
  int GetSelectedDataIndex() const noexcept { return selectedDataIndex_; }
  UIWarpLoopContentItem* GetSelectedItem() const { return selected_.Get(); }
  // The running snap tween, or null.
  tween::Tween* GetSnapTween() const { return snapTween_.get(); }
  std::vector<UIWarpLoopContentItem*> GetActiveItems() const;
  std::size_t GetRecycledCount() const { return recycledItems_.size(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class UIWarpLoopContentItem;

  float Step() const { return cellSize_ + spacing_; }
  engine::Vector2 Position() const;
  int GetFirstIndex() const;
  int GetCenterIndex() const;
  void Refresh(bool reinit);
  void CreateItem(int index);
  void Recycle(UIWarpLoopContentItem& item);
  void Select(UIWarpLoopContentItem* item);
  void SnapTo(int index, bool immediate);
  void FinishSnap();
  void SetItemCount(int count);

  engine::Ref<engine::UI::ScrollRect> scrollRect_;
  int itemCount_ = 0;
  float spacing_ = 0;
  int firstIndex_ = -1;
  std::vector<engine::Ref<UIWarpLoopContentItem>> activeItems_;
  std::deque<engine::Ref<UIWarpLoopContentItem>> recycledItems_;
  float viewSize_ = 0;
  float cellSize_ = 0;
  engine::Vector2 startPosition_{0, 0};
  std::shared_ptr<tween::Tween> snapTween_;
  engine::Ref<UIWarpLoopContentItem> selected_;
  int selectedDataIndex_ = -1;
  bool dragging_ = false;
  engine::Vector2 lastPosition_{0, 0};
  // Counts the starts and clears, so that a fill loop stops when an item callback started the
  // list again or cleared it.
  int restarts_ = 0;
};

}  // namespace club
