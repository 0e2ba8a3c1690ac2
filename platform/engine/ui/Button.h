#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {

// A selectable that raises its click event when clicked while active and interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button& other);

  UIEvent<>& GetOnClick() { return onClick_; }
  const UIEvent<>& GetOnClick() const { return onClick_; }
  // Raises the click as a pointer click would (nothing while inactive or not interactable).
  void Press();
  void OnPointerClick(PointerEventData& data) override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 private:
  UIEvent<> onClick_;
};

}  // namespace engine::UI
