/*
 * Sets two lists of objects to opposite active states, the stop list first, so an object in both
 * lists ends active after Apply and inactive after Reset.
 */
#include "assets/objects/ObjectSwitcher.h"

namespace club {

void ObjectSwitcher::Apply() {
  SetAll(m_StopList, false);
  SetAll(m_OpenList, true);
}

void ObjectSwitcher::Reset() {
  SetAll(m_StopList, true);
  SetAll(m_OpenList, false);
}

void ObjectSwitcher::RemapReferences(const engine::CloneMap& map) {
  for (auto& entry : m_StopList) entry = map.Remap(entry);
  for (auto& entry : m_OpenList) entry = map.Remap(entry);
}

void ObjectSwitcher::SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const auto& entry : objects) {
    if (engine::GameObject* object = entry.Get()) object->SetActive(active);
  }
}

}  // namespace club
