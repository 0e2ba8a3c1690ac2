#pragma once

#include <vector>

#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace club {

// Holds bone transforms set in the scene; it has no behaviour.
class BoneHolder : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> m_bonetrf;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override {
    for (auto& bone : m_bonetrf) bone = map.Remap(bone);
  }
};

}  // namespace club
