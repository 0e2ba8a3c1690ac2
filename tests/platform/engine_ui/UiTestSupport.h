#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ScreenCamera.h"

namespace ui_test {

// An orthographic camera looking along +z from its position: one world unit per `unitsPerPixel`
// pixels... inverted: `worldPerPixel` world units per screen pixel, the screen centre on its axis.
class OrthoCamera : public engine::MonoBehaviour, public engine::UI::ScreenCamera {
 public:
  float worldPerPixel = 0.01f;

  engine::Vector3 WorldToScreenPoint(const engine::Vector3& world) const override {
    const engine::Vector3 p = GetTransform()->GetPosition();
    return {(world.x - p.x) / worldPerPixel + Half().x, (world.y - p.y) / worldPerPixel + Half().y,
            world.z - p.z};
  }
  engine::Vector3 ScreenToWorldPoint(const engine::Vector3& screen) const override {
    const engine::Vector3 p = GetTransform()->GetPosition();
    return {(screen.x - Half().x) * worldPerPixel + p.x, (screen.y - Half().y) * worldPerPixel + p.y,
            screen.z + p.z};
  }
  engine::Quaternion GetViewRotation() const override { return engine::Quaternion::Identity(); }
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  static engine::Vector2 Half() {
    return {static_cast<float>(engine::Screen::GetWidth()) / 2,
            static_cast<float>(engine::Screen::GetHeight()) / 2};
  }
};

// A UI object under a parent with a rectangle at a fixed place (anchors joined at the centre).
template <class T>
T* MakeUi(const std::string& name, engine::GameObject* parent, engine::Rect placement) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({placement.width, placement.height});
  rect->SetAnchoredPosition({placement.x, placement.y});
  if constexpr (std::is_same_v<T, engine::RectTransform>) {
    return rect;
  } else {
    return object->AddComponent<T>();
  }
}

inline engine::UI::Canvas* MakeCanvas(const std::string& name = "Canvas") {
  return engine::GameObject::Create(name)->AddComponent<engine::UI::Canvas>();
}

}  // namespace ui_test
