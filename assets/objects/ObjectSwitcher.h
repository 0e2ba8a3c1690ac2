#pragma once

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace club {

// Part of an effect template: two lists of objects of the effect that trade places when the effect
// reaches its switch time (Apply: the stop list off, the open list on) and go back when the effect
// is cleaned up (Reset). Missing entries are skipped.
class ObjectSwitcher : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> m_StopList;
  std::vector<engine::Ref<engine::GameObject>> m_OpenList;

  void Apply();
  void Reset();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  // Entries inside a copied effect follow the copy.
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  static void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);
};

}  // namespace club
