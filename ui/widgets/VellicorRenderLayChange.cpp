/*
 * Walks an object and, on request, its subtree, and sets the draw order of each renderer it meets.
 * Start and the member overload both pass this component's object to the static overload, which
 * does the work.
 */
#include "ui/widgets/VellicorRenderLayChange.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/media/Renderer.h"

namespace club {

void VellicorRenderLayChange::Start() { SetRenderLayer(GetGameObject(), orderLayer, renderQueue, recursive); }

void VellicorRenderLayChange::SetRenderLayer(int order, int queue, bool recursiveFlag) {
  SetRenderLayer(GetGameObject(), order, queue, recursiveFlag);
}

void VellicorRenderLayChange::SetRenderLayer(engine::GameObject* object, int order, int queue, bool recursiveFlag) {
  if (!engine::IsAlive(object)) return;
  if (auto* renderer = object->GetComponent<engine::Renderer>()) {
    // Checked first because GetMaterial gives the renderer a material of its own; the queue then
    // changes for this renderer and not for others sharing the material.
    if (renderer->GetSharedMaterial() != nullptr) {
      if (engine::Material* own = renderer->GetMaterial()) own->SetRenderQueue(queue);
    }
    renderer->SetSortingLayerName("UI");
    renderer->SetSortingOrder(order);
  }
  // Reached without a renderer too, so an empty parent still passes the settings down to its
  // children.
  if (!recursiveFlag) return;
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) SetRenderLayer(object->GetChild(i), order, queue, true);
}

void VellicorRenderLayChange::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  fields["orderLayer"] = orderLayer;
  fields["renderQueue"] = renderQueue;
  fields["recursive"] = recursive;
}

}  // namespace club
