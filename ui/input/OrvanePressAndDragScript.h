#pragma once

#include "platform/bridge/Callback.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine::UI {
class Slider;
}

namespace club {

// Lets a wider touch area drive a slider: a press, drag and release on its object go first to the
// slider's own handling, then to the matching script handler. Without a slider each of them
// fails with a null-reference error before any handler is called (a setup error of the panel).
class OrvanePressAndDragScript : public engine::MonoBehaviour,
                                 public engine::UI::IPointerDownHandler,
                                 public engine::UI::IDragHandler,
                                 public engine::UI::IPointerUpHandler {
 public:
  struct OnDragEventHandler : bridge::Callback<void(engine::UI::PointerEventData*)> {
    using Callback::Callback;
  };

  OrvanePressAndDragScript() = default;
  // Copies keep the slider (its copy inside a copied tree); script handlers are not copied.
  OrvanePressAndDragScript(const OrvanePressAndDragScript& other);

  OnDragEventHandler mOnBeginDragHandler;
  OnDragEventHandler mOnDragHandler;
  OnDragEventHandler mOnEndDragHandler;
  engine::Ref<engine::UI::Slider> slider;

  void OnPointerDown(engine::UI::PointerEventData& data) override { OnPointerDown(&data); }
  void OnDrag(engine::UI::PointerEventData& data) override { OnDrag(&data); }
  void OnPointerUp(engine::UI::PointerEventData& data) override { OnPointerUp(&data); }
  // The forms scripts call with event data they were handed: without a slider, or with no data
  // for the slider to handle, they fail with a null reference before any handler.
  void OnPointerDown(engine::UI::PointerEventData* data);
  void OnDrag(engine::UI::PointerEventData* data);
  void OnPointerUp(engine::UI::PointerEventData* data);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnDestroy() override;

 private:
  engine::UI::Slider& RequireSlider(const engine::UI::PointerEventData* data) const;
};

}  // namespace club
