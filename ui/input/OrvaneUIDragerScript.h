#pragma once

#include <memory>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/ui/EventHandlers.h"
#include "core/events/SystemDelegates.h"

namespace club {

// Tells scripts the pointer's screen position when a drag begins on its object, moves and ends.
// Each callback may be unset (skipped). A handler called with no event data while its callback is
// set fails with a null reference.
class OrvaneUIDragerScript : public engine::MonoBehaviour,
                             public engine::UI::IBeginDragHandler,
                             public engine::UI::IDragHandler,
                             public engine::UI::IEndDragHandler {
 public:
  using PositionCallback = System::Action_float_float;

  OrvaneUIDragerScript() = default;
  // Script callbacks are set at run time: a copy starts without any.
  OrvaneUIDragerScript(const OrvaneUIDragerScript& other)
      : engine::MonoBehaviour(other),
        engine::UI::IBeginDragHandler(other),
        engine::UI::IDragHandler(other),
        engine::UI::IEndDragHandler(other) {}

  void SetBeginDragEvent(PositionCallback callback) { onBeginDrag_ = std::move(callback); }
  void SetDragEvent(PositionCallback callback) { onDrag_ = std::move(callback); }
  void SetEndDragEvent(PositionCallback callback) { onEndDrag_ = std::move(callback); }

  void OnBeginDrag(engine::UI::PointerEventData& data) override { OnBeginDrag(&data); }
  void OnDrag(engine::UI::PointerEventData& data) override { OnDrag(&data); }
  void OnEndDrag(engine::UI::PointerEventData& data) override { OnEndDrag(&data); }
  // The forms scripts call, with event data they were handed (or nil).
  void OnBeginDrag(engine::UI::PointerEventData* data) { Tell(onBeginDrag_, data); }
  void OnDrag(engine::UI::PointerEventData* data) { Tell(onDrag_, data); }
  void OnEndDrag(engine::UI::PointerEventData* data) { Tell(onEndDrag_, data); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnDestroy() override;

 private:
  static void Tell(const PositionCallback& callback, const engine::UI::PointerEventData* data);

  PositionCallback onBeginDrag_;
  PositionCallback onDrag_;
  PositionCallback onEndDrag_;
};

}  // namespace club
