/*
 * Keeps spare copies of one template in two lists, so that scrolling reuses objects. Return puts
 * an item in returned_ still active; Take looks there first, then in pooled_, then makes a copy;
 * HideReturned ends the pass by hiding what is left and moving it to pooled_. The references do
 * not keep objects alive, so entries are tested before use.
 */
#include "platform/listview/ItemPool.h"

#include "platform/engine/Instantiate.h"
#include "platform/engine/math/Quaternion.h"

namespace RecycleScrollView {

namespace {

void ResetPlacement(OrvanelistVItem2& item) {
  engine::Transform* transform = item.GetTransform();
  transform->SetLocalScale({1, 1, 1});
  transform->SetLocalPosition({0, 0, 0});
  transform->SetLocalRotation(engine::Quaternion::Identity());
}

// The last live item of the list, removed from it; dead entries on the way are dropped.
OrvanelistVItem2* PopLive(std::vector<engine::Ref<OrvanelistVItem2>>& items) {
  while (!items.empty()) {
    OrvanelistVItem2* item = items.back().Get();
    items.pop_back();
    if (item != nullptr && engine::IsAlive(item->GetGameObject())) return item;
  }
  return nullptr;
}

}  // namespace

ItemPool::ItemPool(engine::GameObject* prefab, float padding, float startPosOffset, int initCreateCount,
                   engine::RectTransform* container)
    : prefab_(prefab),
      prefabName_(prefab->GetName()),
      padding_(padding),
      startPosOffset_(startPosOffset),
      container_(container) {
  for (int i = 0; i < initCreateCount; ++i) {
    // MakeCopy leaves its copy active, so the stock made in advance is hidden here.
    if (OrvanelistVItem2* item = MakeCopy()) {
      item->GetGameObject()->SetActive(false);
      pooled_.emplace_back(item);
    }
  }
}

OrvanelistVItem2* ItemPool::MakeCopy() {
  engine::GameObject* prefab = prefab_.Get();
  if (prefab == nullptr) return nullptr;
  engine::GameObject* copy = engine::Instantiate(prefab, container_.Get(), false);
  if (copy == nullptr) return nullptr;
  copy->SetActive(true);
  OrvanelistVItem2* item = copy->GetOrAddComponent<OrvanelistVItem2>();
  ResetPlacement(*item);
  item->SetItemPrefabName(prefabName_);
  item->SetStartPosOffset(startPosOffset_);
  return item;
}

OrvanelistVItem2* ItemPool::Take() {
  OrvanelistVItem2* item = PopLive(returned_);
  if (item == nullptr) item = PopLive(pooled_);
  if (item == nullptr) item = MakeCopy();
  // Null comes out only when both lists hold no live item and no copy could be made.
  if (item == nullptr) return nullptr;
  item->GetGameObject()->SetActive(true);
  item->SetPadding(padding_);
  return item;
}

void ItemPool::Return(OrvanelistVItem2* item) {
  if (item != nullptr && engine::IsAlive(item->GetGameObject())) returned_.emplace_back(item);
}

void ItemPool::HideReturned() {
  for (const engine::Ref<OrvanelistVItem2>& ref : returned_) {
    if (OrvanelistVItem2* item = ref.Get(); item != nullptr && engine::IsAlive(item->GetGameObject())) {
      // An item taken again during the pass has already left returned_, so it is not hidden here.
      item->GetGameObject()->SetActive(false);
      pooled_.push_back(ref);
    }
  }
  returned_.clear();
}

void ItemPool::DestroyAll() {
  // Moves the returned items into pooled_ first, so that one loop destroys both groups.
  HideReturned();
  for (const engine::Ref<OrvanelistVItem2>& ref : pooled_) {
    if (OrvanelistVItem2* item = ref.Get()) engine::Destroy(item->GetGameObject());
  }
  pooled_.clear();
}

}  // namespace RecycleScrollView
