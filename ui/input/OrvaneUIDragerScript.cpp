/*
 * Begin, move and end of a drag all go through Tell, which hands the pointer's x and y to the
 * callback for that step; OnDestroy drops the callbacks.
 */
#include "ui/input/OrvaneUIDragerScript.h"

#include "platform/engine/Object.h"
#include "platform/engine/ui/EventData.h"

namespace club {

void OrvaneUIDragerScript::Tell(const PositionCallback& callback, const engine::UI::PointerEventData* data) {
  if (!callback) return;
  if (data == nullptr)
    throw engine::NullReferenceError("OrvaneUIDragerScript: the pointer event data is null");
  callback(data->position.x, data->position.y);
}

void OrvaneUIDragerScript::OnDestroy() {
  onBeginDrag_ = nullptr;
  onDrag_ = nullptr;
  onEndDrag_ = nullptr;
}

}  // namespace club
