#pragma once

#include <memory>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"

namespace engine::UI {
class ScrollRect;
}

namespace club {

// Scrolls the vertical scroll view on its own object so that a numbered direct child of the
// content comes into the middle of the view. Scripts call GoTo through its binding.
class OrvaneScrollViewHasJunpScript : public engine::MonoBehaviour {
 public:
  OrvaneScrollViewHasJunpScript() = default;
  OrvaneScrollViewHasJunpScript(const OrvaneScrollViewHasJunpScript& other) : engine::MonoBehaviour(other) {}

  // Tweens the content to centre the child named by the index (its pivot at its top); a target
  // of 0 or less gives 0, no such direct child moves nothing. Before the component started it
  // fails with a null reference.
  void GoTo(int index, float duration);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::UI::ScrollRect> scrollRect_;
  engine::Ref<engine::RectTransform> rect_;
};

}  // namespace club
