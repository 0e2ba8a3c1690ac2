#pragma once

#include <memory>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/listview/ListTypes.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace RecycleScrollView {

// The click relay of a list item's object: a pointer click on the object calls the stored handler
// with the object, and nothing else. Main thread only.
class ClickEventListener : public engine::MonoBehaviour, public engine::UI::IPointerClickHandler {
 public:
  ClickEventListener() = default;
  // The handler is set at run time by its owner: a copy starts without one.
  ClickEventListener(const ClickEventListener& other);

  // The object's listener, added when it has none; null for a null or destroyed object.
  static ClickEventListener* Get(engine::GameObject* object);

  // A null handler stops the relay.
  void SetClickEventHandler(ClickEventHandler handler) { handler_ = std::move(handler); }
  const ClickEventHandler& GetClickEventHandler() const { return handler_; }

  void OnPointerClick(engine::UI::PointerEventData& data) override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  // Releases the handler (and the Lua function it may hold) with the object.
  void OnDestroy() override;

 private:
  ClickEventHandler handler_;
};

}  // namespace RecycleScrollView
