/*
 * Lets the base scroll view move the map freely and then pulls it back into a symmetric range
 * around 0. Start computes the range once from the content sizes and the canvas size, and OnDrag
 * applies it after each drag step.
 */
#include "ui/lists/WorldmapsScroll.h"

#include <algorithm>

#include "platform/engine/Instantiate.h"

namespace club {

namespace {

// A negative limit would make an inverted clamp range.
float ClampToLimit(float value, float limit) {
  return limit > 0 ? std::clamp(value, -limit, limit) : 0.0f;
}

}  // namespace

WorldmapsScroll::WorldmapsScroll(const WorldmapsScroll& other)
    : engine::UI::ScrollRect(other),
      ScrollView(other.ScrollView),
      Content(other.Content),
      InnerContent(other.InnerContent) {}

void WorldmapsScroll::RemapReferences(const engine::CloneMap& map) {
  engine::UI::ScrollRect::RemapReferences(map);
  ScrollView = map.Remap(ScrollView);
  Content = map.Remap(Content);
  InnerContent = map.Remap(InnerContent);
}

void WorldmapsScroll::Start() {
  engine::UI::ScrollRect::Start();
  engine::RectTransform* map = Content.Get();
  engine::RectTransform* inner = InnerContent.Get();
  // The limits then stay 0, so a drag holds an existing map at the centre.
  if (map == nullptr || inner == nullptr) return;
  const engine::Vector2 canvas = canvasSize ? canvasSize() : engine::Vector2{0, 0};
  const float canvasWidth = canvas.x;
  const float canvasHeight = canvas.y;
  const engine::Vector2 mapSize = map->GetSizeDelta();
  const engine::Vector2 innerSize = inner->GetSizeDelta();
  // Half the room on each side. The map size cancels out: inner 3000, map 2000 and canvas 1000
  // give 500 + 500 = 1000, half of 3000 - 1000.
  maxX_ = (mapSize.x - canvasWidth) * 0.5f + (innerSize.x - mapSize.x) * 0.5f;
  maxY_ = (mapSize.y - canvasHeight) * 0.5f + (innerSize.y - mapSize.y) * 0.5f;
}

void WorldmapsScroll::OnDrag(engine::UI::PointerEventData& data) {
  // The base class must move the content first, as the clamp corrects its result.
  engine::UI::ScrollRect::OnDrag(data);
  if (engine::RectTransform* map = Content.Get()) {
    const engine::Vector2 position = map->GetAnchoredPosition();
    map->SetAnchoredPosition({ClampToLimit(position.x, maxX_), ClampToLimit(position.y, maxY_)});
  }
}

}  // namespace club
