#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/ScrollRect.h"

namespace club {

// The scroll view of a large map: after every drag step it keeps the map content within limits
// taken from the map's sizes and the canvas size before the first frame. An axis on which the map
// is smaller than the canvas has no room and is held at 0.
class WorldmapsScroll : public engine::UI::ScrollRect {
 public:
  WorldmapsScroll() = default;
  WorldmapsScroll(const WorldmapsScroll& other);

  engine::Ref<engine::RectTransform> ScrollView;  // not read
  engine::Ref<engine::RectTransform> Content;
  engine::Ref<engine::RectTransform> InnerContent;

  void OnDrag(engine::UI::PointerEventData& data) override;
  float GetMaxX() const noexcept { return maxX_; }
  // The size of the panels' root canvas (zero without one): the panel manager's, which the start-up
  // installs here (the panels sit above the UI components). Without it the size is zero.
  static inline std::function<engine::Vector2()> canvasSize;
  float GetMaxY() const noexcept { return maxY_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;

 private:
  float maxX_ = 0;
  float maxY_ = 0;
};

}  // namespace club
