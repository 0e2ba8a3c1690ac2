#include "ui/GuideMaskShade.h"

#include <cmath>
#include <string>

#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/ScreenCapture.h"

namespace club {

engine::Color GuideMaskShade::Shade(const engine::Material& material, engine::Vector2 point, engine::Color shaded) {
  const engine::Vector4 centre = material.GetVector("_Center");
  const float radius = material.GetFloat("_Silder");
  float ratio = material.GetFloat("_Ratio");
  // A missing or broken aspect draws a round hole; a broken radius or centre no hole at all.
  if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
  if (!std::isfinite(radius) || radius <= 0 || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return shaded;
  // Half axes of the ellipse through the corners of the rectangle with half diagonal `radius`:
  // sqrt(2) times the rectangle's half width and half height.
  const float halfWidth = std::sqrt(2.0f) * radius * ratio / std::sqrt(1.0f + ratio * ratio);
  const float halfHeight = halfWidth / ratio;
  const float dx = (point.x - centre.x) / halfWidth;
  const float dy = (point.y - centre.y) / halfHeight;
  if (dx * dx + dy * dy < 1.0f) shaded.a = 0;
  return shaded;
}

void GuideMaskShade::Install() {
  engine::UI::ScreenCapture::SetPixelShade(std::string(kShaderName), &Shade);
}

}  // namespace club
