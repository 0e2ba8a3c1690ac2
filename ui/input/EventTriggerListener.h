#pragma once

#include "platform/bridge/Callback.h"
#include "platform/bridge/Variant.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/ui/EventHandlers.h"
#include "core/containers/HandlerList.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace club {

// The pointer event hub of a scene object: every pointer, drag and selection event of its object
// calls the handlers added to that event's field with the hub's own object, and does nothing else.
// The panel manager's event operations and the guide overlay reach it through Get. Main thread only.
class EventTriggerListener : public engine::MonoBehaviour,
                             public engine::UI::IPointerClickHandler,
                             public engine::UI::IPointerDownHandler,
                             public engine::UI::IPointerEnterHandler,
                             public engine::UI::IPointerExitHandler,
                             public engine::UI::IPointerUpHandler,
                             public engine::UI::ISelectHandler,
                             public engine::UI::IUpdateSelectedHandler,
                             public engine::UI::IBeginDragHandler,
                             public engine::UI::IDragHandler,
                             public engine::UI::IEndDragHandler {
 public:
  struct ObjectEventHandler : bridge::Callback<void(engine::GameObject*)> {
    using Callback::Callback;
  };
  using Handlers = HandlerList<ObjectEventHandler>;

  EventTriggerListener() = default;
  // Handlers are added at run time by their owners: a copy starts without any.
  EventTriggerListener(const EventTriggerListener& other);

  // The object's hub, added when it has none; null for a null or destroyed object.
  static EventTriggerListener* Get(engine::GameObject* object);
  static EventTriggerListener* Get(engine::Transform* transform);

  Handlers onClick;
  Handlers onDown;
  Handlers onEnter;
  Handlers onExit;
  Handlers onUp;
  Handlers onSelect;
  Handlers onUpdateSelect;
  Handlers onBeginDrag;
  Handlers onDrag;
  Handlers onEndDrag;
  // The owner's data; the hub never reads it.
  bridge::Variant param;

  void OnPointerClick(engine::UI::PointerEventData& data) override;
  void OnPointerDown(engine::UI::PointerEventData& data) override;
  void OnPointerEnter(engine::UI::PointerEventData& data) override;
  void OnPointerExit(engine::UI::PointerEventData& data) override;
  void OnPointerUp(engine::UI::PointerEventData& data) override;
  void OnSelect(engine::UI::BaseEventData& data) override;
  void OnUpdateSelected(engine::UI::BaseEventData& data) override;
  void OnBeginDrag(engine::UI::PointerEventData& data) override;
  void OnDrag(engine::UI::PointerEventData& data) override;
  void OnEndDrag(engine::UI::PointerEventData& data) override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  // Releases the handlers (and any Lua function they hold) with the object.
  void OnDestroy() override;

 private:
  void Raise(const Handlers& handlers);
};

}  // namespace club
