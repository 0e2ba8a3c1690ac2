#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/bridge/Action.h"
#include "platform/bridge/Callback.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/math/Vector.h"
#include "ui/lists/WarpListSupport.h"

namespace engine::UI {
class CanvasGroup;
class ScrollRect;
}  // namespace engine::UI

namespace club {

class UIWarpMultiContent;

// The component on every item object of a multi-template list: also the template it was made
// from.
class UIWarpMultiContentItem : public warp_list::WarpListItem<UIWarpMultiContent> {
 public:
  UIWarpMultiContentItem() = default;
  UIWarpMultiContentItem(const UIWarpMultiContentItem& other) = default;

  int templateIndex = 0;

  void AssignIndex(int index);
  void Reinitialize();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

// A one-line recycling list of items made from several templates of different sizes, one
// template index per data item. Items exist for the visible window only and are recycled into one
// queue per template. It can hide the scroll bars while the list rests. Entries whose template
// index is not valid have no item and no size.
class UIWarpMultiContent : public engine::MonoBehaviour {
 public:
  struct InitializeItemHandler : bridge::Callback<void(engine::GameObject*, int, int)> {
    using Callback::Callback;
  };
  enum class Arrangement { Horizontal = 0, Vertical = 1 };
  // The fixed step of the scripts' in-place edits.
  static constexpr float kEditStep = 300;

  UIWarpMultiContent() = default;
  UIWarpMultiContent(const UIWarpMultiContent& other);

  InitializeItemHandler onInitializeItem;
  Arrangement arrangement = Arrangement::Horizontal;
  float cellSpace = 0;
  bool HideScrollBarStatic = false;
  engine::Ref<engine::UI::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> content;
  std::vector<engine::Ref<engine::RectTransform>> itemTemplates;

  void Init(const std::vector<int>& templateIndices);
  void Clear();
  void JumpToIndexBottom(int index, bool hasCallback, System::Action callback);
  void InsertItemByTemplateIndex(int dataIndex, int templateIndex);
  void RemoveItemByDataIndex(int dataIndex);

  engine::Vector3 GetItemPosition(int index) const;
  const std::vector<int>& GetTemplateIndices() const noexcept { return templateIndices_; }
  float GetScrollBarShowTime() const noexcept { return scrollBarShowTime_; }
  std::vector<UIWarpMultiContentItem*> GetActiveItems() const;
  std::size_t GetRecycledCount(int templateIndex) const;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class UIWarpMultiContentItem;

  bool IsValidTemplate(int templateIndex) const;
  float TemplateSize(int templateIndex) const;
  bool Vertical() const { return arrangement == Arrangement::Vertical; }
  void LogWrongTemplate(int templateIndex) const;
  void SetTemplateIndices(const std::vector<int>& indices);
  void UpdateLayout();
  int GetFirstIndex() const;
  int GetEndIndex(int first) const;
  void Refresh(bool force);
  UIWarpMultiContentItem* FindItem(int dataIndex, int templateIndex);
  void CreateItem(int templateIndex, int dataIndex);
  UIWarpMultiContentItem* NewItem(int templateIndex);
  void Recycle(UIWarpMultiContentItem& item);
  void OnScrollValueChanged(engine::Vector2 position);
  void FindScrollBarGroups();
  void MoveItemsFrom(int dataIndex, float dy);

  std::vector<int> templateIndices_;
  int firstIndex_ = -1;
  std::vector<engine::Ref<UIWarpMultiContentItem>> activeItems_;
  std::map<int, std::deque<engine::Ref<UIWarpMultiContentItem>>> recycledItems_;
  float viewSize_ = 0;
  engine::Vector2 startPosition_{0, 0};
  engine::Vector2 lastNormalized_{0, 0};
  float scrollBarShowTime_ = 0;
  engine::Ref<engine::UI::CanvasGroup> verticalBarGroup_;
  engine::Ref<engine::UI::CanvasGroup> horizontalBarGroup_;
  System::Action onJumpFinished_;
  // Counts the starts and clears, so that a fill loop stops when an item callback started the
  // list again or cleared it.
  int restarts_ = 0;
};

}  // namespace club
