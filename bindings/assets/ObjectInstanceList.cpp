/*
 * Serves count and item reads by resolving the manager's list through List() at each call; the
 * pointer found is not kept.
 */
#include "bindings/assets/ObjectInstanceList.h"

#include "platform/bridge/Containers.h"

namespace club::bindings {

Tessor::Common::ObjectManager::InstanceList* ObjectInstanceList::List() const {
  Tessor::Common::ObjectManager* manager = manager_.Get();
  return manager == nullptr ? nullptr : manager->GetObjectList(type_, state_);
}

std::int32_t ObjectInstanceList::GetCount() const {
  const auto* list = List();
  return list == nullptr ? 0 : static_cast<std::int32_t>(list->size());
}

Tessor::Common::ObjectInstance* ObjectInstanceList::GetItem(std::int32_t index) const {
  const auto* list = List();
  // An absent list counts as 0 items, so CheckedIndex refuses every index.
  const std::size_t count = list == nullptr ? 0 : list->size();
  return (*list)[bridge::detail::CheckedIndex(index, count)].Get();
}

}  // namespace club::bindings
