#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Renderer;
}
namespace engine::UI {
class Canvas;
}

namespace club {

// A fixed sorting layer and order for the canvas of its object (UI mode) or for the renderers on
// and under it (renderer mode). What it works on is taken when it is created (in UI mode a canvas
// with override sorting is added when the object has none); the layer and order are applied at
// every enabling, and on demand.
class LayerOrder : public engine::MonoBehaviour {
 public:
  LayerOrder() = default;
  // Copies keep the settings and take their own canvas or renderers when created.
  LayerOrder(const LayerOrder& other);

  // Null (a script may write nil) leaves the sorting layer as it is.
  std::optional<std::string> layerName = "Default";
  int order = 0;
  bool isUI = true;

  // The enabling step: applies layerName and order to what was taken.
  void OnEnable() override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::UI::Canvas> canvas_;
  std::vector<engine::Ref<engine::Renderer>> renderers_;
};

}  // namespace club
