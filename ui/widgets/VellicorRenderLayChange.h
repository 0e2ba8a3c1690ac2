#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace engine {
class GameObject;
}

namespace club {

// Puts the renderers of its object (and, when recursive, of its whole subtree) on the sorting layer
// "UI" with a sorting order, and gives their own material copies a render queue; at start.
class VellicorRenderLayChange : public engine::MonoBehaviour {
 public:
  int orderLayer = 0;
  int renderQueue = 3100;
  bool recursive = true;

  // Nothing for no object. A renderer on the object gets the queue on its own material copy (when
  // it has a material), the layer "UI" and the order; with `recursive` every child the same.
  static void SetRenderLayer(engine::GameObject* object, int order, int queue, bool recursive);
  // The same for this component's object.
  void SetRenderLayer(int order, int queue, bool recursive);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Start() override;
};

}  // namespace club
