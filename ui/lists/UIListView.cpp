/*
 * Keeps two records of the item copies: a dictionary by name that holds each copy made, and a list
 * of those in use now. Setting a count grows the in-use list through GetItem, which reuses a copy
 * from the dictionary or makes one, or shrinks it by hiding the surplus. The list is then sorted
 * by name and reported to the callback, position by position.
 */
#include "ui/lists/UIListView.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace club {

void UIListView::Awake() {
  if (engine::GameObject* prefab = m_ItemPerfab.Get()) prefab->SetActive(false);
}

void UIListView::InitListViewContent(int count, const System::Action_int_string& onCallBallInit) {
  if (count < 0) return;
  // With at most 999 items the largest index is 998, so names keep three digits and text order
  // equals index order; a fourth digit would put "1000" before "999".
  count = std::min(count, kMaxCount);
  if (!m_usingItems) throw engine::NullReferenceError("UIListView: m_usingItems is not set");
  auto& using_ = m_usingItems->items;
  // Only the missing indexes are fetched: growing from 3 to 5 gets "003" and "004".
  for (int index = static_cast<int>(using_.size()); index < count; ++index) using_.emplace_back(GetItem(index));
  // Surplus items are hidden before they leave the in-use list. The dictionary still holds them,
  // so going from 5 to 3 and back to 5 shows the same two objects again.
  for (std::size_t i = static_cast<std::size_t>(count); i < using_.size(); ++i) {
    if (engine::GameObject* item = using_[i].Get()) item->SetActive(false);
  }
  if (using_.size() > static_cast<std::size_t>(count)) using_.resize(static_cast<std::size_t>(count));
  // Three-digit names sort in index order; an item a script destroyed sorts first, as an empty name.
  const auto nameOf = [](const engine::Ref<engine::GameObject>& item) {
    return item ? item->GetName() : std::string();
  };
  std::stable_sort(using_.begin(), using_.end(),
                   [&nameOf](const auto& a, const auto& b) { return nameOf(a) < nameOf(b); });
  if (!onCallBallInit) return;
  // The callback may change the list: walk a copy of what is in use now.
  const std::vector<engine::Ref<engine::GameObject>> items = using_;
  for (std::size_t i = 0; i < items.size(); ++i) onCallBallInit(static_cast<int>(i), nameOf(items[i]));
}

void UIListView::RecycleItem(engine::GameObject* item) {
  if (engine::IsAlive(item)) item->SetActive(false);
}

engine::GameObject* UIListView::GetItem(int index) {
  if (!m_dictItems) throw engine::NullReferenceError("UIListView: m_dictItems is not set");
  const std::string name = fmt::format("{:03}", index);
  auto& items = m_dictItems->items;
  auto found = items.find(name);
  engine::GameObject* item = found == items.end() ? nullptr : found->second.Get();
  if (item == nullptr) {
    engine::GameObject* prefab = m_ItemPerfab.Get();
    if (prefab == nullptr) throw engine::NullReferenceError("UIListView: m_ItemPerfab is not set");
    engine::GameObject* content = m_Content.Get();
    if (content == nullptr) throw engine::NullReferenceError("UIListView: m_Content is not set");
    item = engine::Instantiate(prefab);
    if (item == nullptr) throw engine::NullReferenceError("UIListView: the item template could not be copied");
    item->SetName(name);
    engine::Transform* transform = item->GetTransform();
    transform->SetParent(content->GetTransform(), true);
    // Set after the parent change, so that scale, rotation and position are relative to the
    // content.
    transform->SetLocalScale(engine::Vector3::One());
    transform->SetLocalRotation(engine::Quaternion::Identity());
    transform->SetLocalPosition(engine::Vector3::Zero());
    // An entry whose object a script destroyed is replaced by the new copy.
    items.insert_or_assign(name, engine::Ref<engine::GameObject>(item));
  }
  // Needed for both paths: a new copy comes from a template that Awake hid, and a reused one was
  // hidden when the list shrank.
  item->SetActive(true);
  return item;
}

std::shared_ptr<engine::Component> UIListView::Clone() const {
  auto copy = std::make_shared<UIListView>(*this);
  // A copy keeps its own items: its bookkeeping starts empty.
  copy->m_dictItems = std::make_shared<ItemDictionary>();
  // The copy constructor copies the shared pointers, so without fresh containers both components
  // would write to the same ones.
  copy->m_usingItems = std::make_shared<ItemList>();
  return copy;
}

void UIListView::RemapReferences(const engine::CloneMap& map) {
  m_Content = map.Remap(m_Content);
  m_ItemPerfab = map.Remap(m_ItemPerfab);
}

}  // namespace club
