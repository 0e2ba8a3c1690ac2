#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace club {

// Two lists of objects of an effect that trade places when the effect reaches its switch time:
// Apply hides the stop list and shows the open list, Reset undoes it. Missing entries are skipped.
class ObjectSwitcher : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> m_StopList;
  std::vector<engine::Ref<engine::GameObject>> m_OpenList;

  void Apply() {
    SetAll(m_StopList, false);
    SetAll(m_OpenList, true);
  }
  void Reset() {
    SetAll(m_StopList, true);
    SetAll(m_OpenList, false);
  }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override {
    for (auto& entry : m_StopList) entry = map.Remap(entry);
    for (auto& entry : m_OpenList) entry = map.Remap(entry);
  }

 private:
  static void SetAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool active) {
    for (const auto& entry : list) {
      if (engine::GameObject* object = entry.Get()) object->SetActive(active);
    }
  }
};

}  // namespace club
