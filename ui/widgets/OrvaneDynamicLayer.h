#pragma once

#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class ParticleSystemRenderer;
}
namespace engine::UI {
class Canvas;
}

namespace club {

// Shifts the sorting orders of the canvases and particle renderers on and under its object
// (inactive ones included, collected at start) by the order of the nearest canvas at or above it,
// so that nested effects draw within the panel that holds them.
class OrvaneDynamicLayer : public engine::MonoBehaviour {
 public:
  OrvaneDynamicLayer() = default;
  // Copies keep the setting and collect their own tree at their start.
  OrvaneDynamicLayer(const OrvaneDynamicLayer& other)
      : engine::MonoBehaviour(other), AutoUpdateLayer(other.AutoUpdateLayer) {}

  // Read at start only.
  bool AutoUpdateLayer = true;

  // Adds `base` to the order of every collected canvas, then of every collected particle
  // renderer (destroyed ones skipped). Every call adds again; nothing before start.
  void UpdateSortingOrder(int base);
  int GetBaseOrder() const noexcept { return baseOrder_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Start() override;

 private:
  std::vector<engine::Ref<engine::UI::Canvas>> canvases_;
  std::vector<engine::Ref<engine::ParticleSystemRenderer>> particleRenderers_;
  int baseOrder_ = -1;
};

}  // namespace club
