/*
 * Passes press, drag and release on to a slider and then to the script handler for that step. All
 * three go through RequireSlider, which throws if the slider or the event data is missing, so
 * neither the slider nor a handler sees a half-valid call.
 */
#include "ui/input/OrvanePressAndDragScript.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Slider.h"

namespace club {

OrvanePressAndDragScript::OrvanePressAndDragScript(const OrvanePressAndDragScript& other)
    : engine::MonoBehaviour(other),
      engine::UI::IPointerDownHandler(other),
      engine::UI::IDragHandler(other),
      engine::UI::IPointerUpHandler(other),
      slider(other.slider) {}

engine::UI::Slider& OrvanePressAndDragScript::RequireSlider(const engine::UI::PointerEventData* data) const {
  // The slider is checked before the data, so when both are missing the error names the slider.
  engine::UI::Slider* target = slider.Get();
  if (target == nullptr) {
    throw engine::NullReferenceError("OrvanePressAndDragScript on " + GetName() + " has no slider");
  }
  if (data == nullptr)
    throw engine::NullReferenceError("OrvanePressAndDragScript: the pointer event data is null");
  return *target;
}

void OrvanePressAndDragScript::OnPointerDown(engine::UI::PointerEventData* data) {
  RequireSlider(data).OnPointerDown(*data);
  // The begin handler fires on the press itself, even if the pointer then never moves; likewise
  // the end handler fires on release.
  if (mOnBeginDragHandler) mOnBeginDragHandler(data);
}

void OrvanePressAndDragScript::OnDrag(engine::UI::PointerEventData* data) {
  RequireSlider(data).OnDrag(*data);
  if (mOnDragHandler) mOnDragHandler(data);
}

void OrvanePressAndDragScript::OnPointerUp(engine::UI::PointerEventData* data) {
  RequireSlider(data).OnPointerUp(*data);
  if (mOnEndDragHandler) mOnEndDragHandler(data);
}

void OrvanePressAndDragScript::RemapReferences(const engine::CloneMap& map) {
  // The copy constructor leaves the reference pointing at the template's slider; this step
  // redirects it when the slider was cloned too.
  slider = map.Remap(slider);
}

void OrvanePressAndDragScript::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  // The key is written even without a slider, with null as its value.
  fields["slider"] = slider ? nlohmann::json(slider->GetName()) : nlohmann::json(nullptr);
}

void OrvanePressAndDragScript::OnDestroy() {
  mOnBeginDragHandler = nullptr;
  mOnDragHandler = nullptr;
  mOnEndDragHandler = nullptr;
}

}  // namespace club
