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
#include "ui/lists/WarpListSupport.h"

namespace engine::UI {
class ScrollRect;
}

namespace club {

class UIWarpContent;

// The component on every item object of a grid list.
class UIWarpContentItem : public warp_list::WarpListItem<UIWarpContent> {
 public:
  UIWarpContentItem() = default;
  UIWarpContentItem(const UIWarpContentItem& other) = default;

  // Stores the index, places and renames the object, and fills it through the list's callback
  // (indices >= 0 only).
  void AssignIndex(int index);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

// Shows a long list of equal cells in a grid beside a scroll view, keeping objects for
// `viewCount` lines only: items leaving that window go to a queue and come back for the indices
// that enter it, each filled by `onInitializeItem`. Panels drive it through their Lua behaviour.
// After RemoveItem or destruction the list holds nothing and every later call does nothing
// (Init logs its missing-reference error).
class UIWarpContent : public engine::MonoBehaviour {
 public:
  struct InitializeItemHandler : bridge::Callback<void(engine::GameObject*, int)> {
    using Callback::Callback;
  };
  enum class Arrangement { Horizontal = 0, Vertical = 1 };

  UIWarpContent() = default;
  // A copy keeps the settings and references (remapped into a copied tree), not the items.
  UIWarpContent(const UIWarpContent& other);

  InitializeItemHandler onInitializeItem;
  Arrangement arrangement = Arrangement::Horizontal;
  int maxPerLine = 1;
  float cellWidth = 200;
  float cellHeight = 200;
  float cellWidthSpace = 0;
  float cellHeightSpace = 0;
  int viewCount = 5;
  engine::Ref<engine::UI::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::GameObject> goItemPrefab;

  // Clones the template under the parent on the parent's layer, its local placement unchanged;
  // logs an error and gives null when either is missing. The sibling lists create items with it.
  static engine::GameObject* addChild(engine::GameObject* goPrefab, engine::Transform* parent);

  void Init(int count, bool resetPosition);
  void InsertItem(int index);
  // Releases everything, as destruction does (the index is not used).
  void RemoveItem(int index);
  void JumpToIndex(int index);
  void JumpToIndexNew(int index);
  void JumpToPosByPercent(float percent);

  engine::Vector3 GetItemPosition(int index) const;
  int GetItemCount() const noexcept { return itemCount_; }
  int GetFirstLineShown() const noexcept { return firstLine_; }
  // The items in use, in list order, and the queue of hidden ones (tests, benchmarks).
  std::vector<UIWarpContentItem*> GetActiveItems() const;
  std::vector<UIWarpContentItem*> GetRecycledItems() const;
  bool IsReleased() const noexcept { return released_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnDestroy() override { Release(); }

 private:
  friend class UIWarpContentItem;

  void OnScrollValueChanged(engine::Vector2 position);
  int PerLine() const { return maxPerLine < 1 ? 1 : maxPerLine; }
  int GetFirstLine() const;
  void UpdateContentSize();
  void ShowFromLine(int line);
  void CreateItem(int index);
  UIWarpContentItem* NewItem();
  void Recycle(UIWarpContentItem& item);
  void RecycleAll();
  void Release();

  int itemCount_ = 0;
  int firstLine_ = -1;
  std::vector<engine::Ref<UIWarpContentItem>> activeItems_;
  std::deque<engine::Ref<UIWarpContentItem>> recycledItems_;
  bool inserted_ = false;  // set by InsertItem; nothing reads it
  bool released_ = false;
  // Counts the starts and releases, so that a fill loop stops when an item callback started the
  // list again.
  int restarts_ = 0;
};

}  // namespace club
