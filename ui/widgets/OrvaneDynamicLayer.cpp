/*
 * Collects canvases and particle renderers in Start and adds a base to their sorting orders.
 * Orders are read back from the components and no originals are kept, so shifts add up: order 5
 * shifted twice by 10 ends at 25. With AutoUpdateLayer off, Start only fills the lists, ready for
 * a later UpdateSortingOrder.
 */
#include "ui/widgets/OrvaneDynamicLayer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"

namespace club {

void OrvaneDynamicLayer::Start() {
  engine::GameObject* object = GetGameObject();
  if (object == nullptr) return;
  for (engine::UI::Canvas* canvas : object->GetComponentsInChildren<engine::UI::Canvas>(true))
    canvases_.emplace_back(canvas);
  for (engine::ParticleSystemRenderer* renderer : object->GetComponentsInChildren<engine::ParticleSystemRenderer>(true))
    particleRenderers_.emplace_back(renderer);
  if (!AutoUpdateLayer) return;
  engine::UI::Canvas* baseCanvas = object->GetComponentInParent<engine::UI::Canvas>(true);
  // Without a canvas the orders stay as they are and baseOrder_ keeps its -1.
  if (baseCanvas == nullptr) {
    engine::Console::LogError("DynamicLayer not find BaseCanvas!", this);
    return;
  }
  // Read before the shift, because a canvas on this very object is also in canvases_ and gets
  // shifted itself: from 10 to 20, while baseOrder_ stays 10.
  baseOrder_ = baseCanvas->GetSortingOrder();
  UpdateSortingOrder(baseOrder_);
}

namespace {

// A script's base or a large template order must not wrap the sum into a negative order (that would draw
// the effect behind everything); the shift saturates at the ends of the int range instead.
int ShiftedOrder(int base, int order) {
  // Widened first, as int overflow is undefined: 2147483647 + 1 becomes 2147483648 and is clamped
  // back to 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(base) + order;
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void OrvaneDynamicLayer::UpdateSortingOrder(int base) {
  for (const engine::Ref<engine::UI::Canvas>& kept : canvases_) {
    if (engine::UI::Canvas* canvas = kept.Get())
      canvas->SetSortingOrder(ShiftedOrder(base, canvas->GetSortingOrder()));
  }
  for (const engine::Ref<engine::ParticleSystemRenderer>& kept : particleRenderers_) {
    if (engine::ParticleSystemRenderer* renderer = kept.Get())
      renderer->SetSortingOrder(ShiftedOrder(base, renderer->GetSortingOrder()));
  }
}

void OrvaneDynamicLayer::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  fields["AutoUpdateLayer"] = AutoUpdateLayer;
  fields["baseOrder"] = baseOrder_;
}

}  // namespace club
