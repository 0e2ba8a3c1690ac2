#include "ui/effects/GuideMaskShade.h"

#include <cmath>
#include <string>

#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/ScreenCapture.h"

namespace club {

GuideMaskShade::GuideMaskShade(const engine::Material& material) {
  const engine::Vector4 centre = material.GetVector("_Center");
  const float radius = material.GetFloat("_Silder");
  float ratio = material.GetFloat("_Ratio");
  // A missing or broken aspect draws a round hole; a broken radius or centre no hole at all.
  if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
  if (!std::isfinite(radius) || radius <= 0 || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
  // Half axes of the ellipse through the corners of the rectangle with half diagonal `radius`:
  // sqrt(2) times the rectangle's half width and half height.
  halfWidth_ = std::sqrt(2.0f) * radius * ratio / std::sqrt(1.0f + ratio * ratio);
  halfHeight_ = halfWidth_ / ratio;
  hole_ = std::isfinite(halfWidth_) && std::isfinite(halfHeight_) && halfWidth_ > 0 && halfHeight_ > 0;
  centre_ = {centre.x, centre.y};
}

engine::Color GuideMaskShade::operator()(engine::Vector2 point, engine::Color shaded) const {
  if (!hole_) return shaded;
  const float dx = (point.x - centre_.x) / halfWidth_;
  const float dy = (point.y - centre_.y) / halfHeight_;
  if (dx * dx + dy * dy < 1.0f) shaded.a = 0;
  return shaded;
}

void GuideMaskShade::Install() {
  engine::UI::ScreenCapture::SetPixelShader(std::string(kShaderName), [](const engine::Material& material) {
    return engine::UI::ScreenCapture::PixelShade(GuideMaskShade(material));
  });
}

}  // namespace club
