/*
 * Splits the work in two: Awake gathers the targets once, and OnEnable writes the layer and order
 * to them at every enabling. Both choose their branch by isUI, so a flag changed in between finds
 * nothing gathered for the other mode. Targets are held as Refs and resolved at each use, which
 * lets destroyed ones be skipped.
 */
#include "ui/widgets/LayerOrder.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/media/Renderer.h"
#include "platform/engine/ui/Canvas.h"

namespace club {

LayerOrder::LayerOrder(const LayerOrder& other)
    : engine::MonoBehaviour(other), layerName(other.layerName), order(other.order), isUI(other.isUI) {}

void LayerOrder::Awake() {
  engine::GameObject* object = GetGameObject();
  if (object == nullptr) return;
  if (isUI) {
    engine::UI::Canvas* canvas = object->GetComponent<engine::UI::Canvas>();
    if (canvas == nullptr) canvas = object->AddComponent<engine::UI::Canvas>();
    if (canvas == nullptr) return;
    canvas->SetOverrideSorting(true);
    canvas_ = canvas;
  } else {
    // Passing false leaves out renderers on inactive objects, and those added later are not
    // gathered either.
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(false))
      renderers_.emplace_back(renderer);
  }
}

void LayerOrder::OnEnable() {
  if (!isUI) {
    for (const engine::Ref<engine::Renderer>& kept : renderers_) {
      if (engine::Renderer* renderer = kept.Get()) {
        if (layerName) renderer->SetSortingLayerName(*layerName);
        renderer->SetSortingOrder(order);
      }
    }
    return;
  }
  if (engine::UI::Canvas* canvas = canvas_.Get()) {
    canvas->SetSortingOrder(order);
    if (layerName) canvas->SetSortingLayerName(*layerName);
  }
}

void LayerOrder::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  // A missing layer name is dumped as null, which keeps it distinct from an empty one.
  fields["layerName"] = layerName ? nlohmann::json(*layerName) : nlohmann::json(nullptr);
  fields["order"] = order;
  fields["isUI"] = isUI;
}

}  // namespace club
