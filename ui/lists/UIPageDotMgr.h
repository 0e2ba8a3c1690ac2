#pragma once

#include <memory>

#include "platform/bridge/Containers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace club {

// Page-indicator dots: up to m_MaxLimit copies of the dot template beside it, the dot of the
// current page lit (child "Img_On" shown, "Img_Off" hidden). With more pages than dots the lit
// dot stays in the middle while the middle pages are browsed, and the dots shrink with their
// distance from it (the late per-frame step).
class UIPageDotMgr : public engine::MonoBehaviour {
 public:
  using DotList = bridge::HostList<engine::Ref<engine::GameObject>>;
  static constexpr int kMaxCount = 999;

  engine::Ref<engine::GameObject> m_DotPerfab;
  int m_MaxLimit = 5;
  std::shared_ptr<DotList> m_Dots = std::make_shared<DotList>();

  // The creation step: hides the template.
  void Awake() override;
  // The scaling step.
  void LateUpdate() override;
  // Rebuilds the dots for count pages (a negative count does nothing) and selects page 0.
  void InitListViewContent(int count);
  void OnChangeValue(int count) { InitListViewContent(count); }
  // Lights the dot that stands for the page; a page past the last lights the last dot.
  void SetSelect(int index);
  // The dot that stands for a page (−1 for a negative page).
  int GetRealIndex(int index) const;

  int GetCurrentSelect() const { return m_CurrentSelect; }
  int GetItemCount() const { return m_ItemCount; }

  std::shared_ptr<engine::Component> Clone() const override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  DotList& Dots();
  void ClearDots();
  engine::GameObject* GetDotItem();
  void SetDotStatus(int dot, bool lit);

  int m_CurrentSelect = -1;
  int m_ItemCount = 1;
};

}  // namespace club
