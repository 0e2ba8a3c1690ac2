/*
 * Shows a row of page dots that never outgrows a limit, even with more pages than dots.
 * InitListViewContent rebuilds the dots and selects page 0; SetSelect then moves the lit dot, and
 * LateUpdate shrinks the dots by their distance from it. Both go through GetRealIndex, which maps
 * a page to its dot, so the lit dot and the largest one agree.
 */
#include "ui/lists/UIPageDotMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace club {

void UIPageDotMgr::Awake() {
  if (engine::GameObject* prefab = m_DotPerfab.Get()) prefab->SetActive(false);
}

UIPageDotMgr::DotList& UIPageDotMgr::Dots() {
  if (!m_Dots) throw engine::NullReferenceError("UIPageDotMgr: m_Dots is not set");
  return *m_Dots;
}

void UIPageDotMgr::LateUpdate() {
  // Scripts may write any limit: compared in 64 bits so that the smallest one cannot overflow.
  if (static_cast<std::int64_t>(m_ItemCount) < static_cast<std::int64_t>(m_MaxLimit) - 1 || !m_Dots) return;
  const int selected = GetRealIndex(m_CurrentSelect);
  for (std::size_t i = 0; i < m_Dots->items.size(); ++i) {
    engine::GameObject* dot = m_Dots->items[i].Get();
    if (dot == nullptr) continue;
    const float distance = static_cast<float>(std::abs(static_cast<std::int64_t>(i) - selected));
    // Each step away costs an eighth: the neighbour gets 0.875, the fourth dot away 0.5, and from
    // the fifth on the floor of 0.4 holds.
    const float scale = std::clamp(1.0f - 0.125f * distance, 0.4f, 1.0f);
    dot->GetTransform()->SetLocalScale({scale, scale, 1});
  }
}

void UIPageDotMgr::InitListViewContent(int count) {
  if (count < 0) return;
  DotList& dots = Dots();
  m_CurrentSelect = 0;
  m_ItemCount = std::min(count, kMaxCount);
  // Empties the list in place, so the reference taken above stays valid for the new dots.
  ClearDots();
  if (count != 0) {
    // Ten pages with a limit of 5 make five dots, while m_ItemCount stays 10 for the mapping in
    // GetRealIndex.
    const int made = std::min(m_ItemCount, m_MaxLimit);
    for (int i = 0; i < made; ++i) dots.Add(GetDotItem());
  }
  for (std::size_t i = 0; i < dots.items.size(); ++i) {
    if (engine::GameObject* dot = dots.items[i].Get()) dot->SetName(fmt::format("{:02}", i));
    SetDotStatus(static_cast<int>(i), i == 0);
  }
}

void UIPageDotMgr::ClearDots() {
  for (const auto& dot : Dots().items) {
    if (engine::GameObject* object = dot.Get()) engine::Destroy(object);
  }
  m_Dots->Clear();
}

engine::GameObject* UIPageDotMgr::GetDotItem() {
  engine::GameObject* prefab = m_DotPerfab.Get();
  if (prefab == nullptr) throw engine::NullReferenceError("UIPageDotMgr: m_DotPerfab is not set");
  engine::GameObject* dot = engine::Instantiate(prefab);
  if (dot == nullptr) throw engine::NullReferenceError("UIPageDotMgr: the dot template could not be copied");
  dot->SetActive(true);
  engine::Transform* transform = dot->GetTransform();
  // New dots become siblings of the template, so whatever holds the template also holds the row.
  transform->SetParent(prefab->GetTransform()->GetParent(), true);
  transform->SetLocalRotation(engine::Quaternion::Identity());
  transform->SetLocalScale(engine::Vector3::One());
  transform->SetLocalPosition(engine::Vector3::Zero());
  return dot;
}

// Maps a page to a dot. With 10 pages and a limit of 5, half is 2: pages 0 and 1 keep their own
// dots, pages 2 to 7 share the middle dot 2, and pages 8 and 9 get dots 3 and 4. A negative page
// gives -1, and when the pages fit the limit the page is its own dot.
int UIPageDotMgr::GetRealIndex(int index) const {
  if (index < 0) return -1;
  if (m_ItemCount <= m_MaxLimit) return index;
  // The page and the limit come from scripts: worked out in 64 bits, where no sum of them overflows.
  const std::int64_t page = index;
  const std::int64_t limit = m_MaxLimit;
  const std::int64_t half = limit / 2;
  if (page < half) return index;
  if (m_ItemCount - page < limit - half) {
    return static_cast<int>(std::clamp<std::int64_t>(page + limit - m_ItemCount, INT32_MIN, INT32_MAX));
  }
  return static_cast<int>(half);
}

void UIPageDotMgr::SetSelect(int index) {
  if (index == m_CurrentSelect || Dots().items.empty()) return;
  const int oldDot = GetRealIndex(m_CurrentSelect);
  const int newDot = GetRealIndex(index);
  // Pages that share the middle dot change no dot; only the remembered page moves on, which the
  // next mapping needs.
  if (oldDot != newDot) {
    if (oldDot >= 0) SetDotStatus(oldDot, false);
    const int last = static_cast<int>(m_Dots->items.size()) - 1;
    // A page past the end lights the last dot: page 7 with three dots lights dot 2.
    SetDotStatus(std::clamp(newDot, 0, last), true);
  }
  m_CurrentSelect = index;
}

// Switches the two child images against each other; an index outside the row, a destroyed dot or a
// missing image is passed over.
void UIPageDotMgr::SetDotStatus(int dot, bool lit) {
  if (!m_Dots || dot < 0 || static_cast<std::size_t>(dot) >= m_Dots->items.size()) return;
  engine::GameObject* object = m_Dots->items[static_cast<std::size_t>(dot)].Get();
  if (object == nullptr) return;
  engine::Transform* transform = object->GetTransform();
  if (engine::Transform* on = transform->Find("Img_On")) on->GetGameObject()->SetActive(lit);
  if (engine::Transform* off = transform->Find("Img_Off")) off->GetGameObject()->SetActive(!lit);
}

std::shared_ptr<engine::Component> UIPageDotMgr::Clone() const {
  auto copy = std::make_shared<UIPageDotMgr>(*this);
  // The copied pointer would share the source's dots, and a ClearDots on one would destroy those
  // of the other.
  copy->m_Dots = std::make_shared<DotList>();
  return copy;
}

void UIPageDotMgr::RemapReferences(const engine::CloneMap& map) { m_DotPerfab = map.Remap(m_DotPerfab); }

}  // namespace club
