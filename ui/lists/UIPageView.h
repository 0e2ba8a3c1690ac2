#pragma once

#include <optional>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/ScrollRect.h"
#include "core/events/SystemDelegates.h"

namespace club {

// Whole-page steps on a horizontal scroll view whose content holds one child per page: a drag
// long enough turns to the neighbouring page, the script hears the new page, and every frame the
// view eases toward the current page.
class UIPageView : public engine::MonoBehaviour,
                   public engine::UI::IBeginDragHandler,
                   public engine::UI::IEndDragHandler {
 public:
  float m_speed = 5;
  float m_turnPageParam = 0.1f;

  // Keeps the callback and measures the pages from the children of the scroll view's content.
  // Throws the null-reference failure when the object has no scroll view.
  void Init(const System::Action_int& callback);
  // Makes an existing page the current one and tells the callback; anything else does nothing.
  void JumpTo(int page);
  void OnBeginDrag(engine::UI::PointerEventData* eventData);
  void OnEndDrag(engine::UI::PointerEventData* eventData);
  void OnBeginDrag(engine::UI::PointerEventData& eventData) override { OnBeginDrag(&eventData); }
  void OnEndDrag(engine::UI::PointerEventData& eventData) override { OnEndDrag(&eventData); }

  const std::optional<std::vector<float>>& GetPagePositions() const { return pagePositions_; }
  int GetCurrentPage() const { return currentPage_; }
  bool IsDragging() const { return dragging_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool ContentHasChildren() const;
  void TurnPage();
  int NearestPage(float x) const;

  engine::Ref<engine::UI::ScrollRect> scrollRect_;
  std::optional<std::vector<float>> pagePositions_;
  float pageStep_ = 0;
  int currentPage_ = 0;
  System::Action_int callback_;
  bool dragging_ = false;
  float dragStart_ = 0;
};

}  // namespace club
