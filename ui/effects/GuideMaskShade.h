#pragma once

#include <string_view>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector.h"

namespace engine {
class Material;
}

namespace club {

// The guide mask's shader as the screen capture draws it: the overlay's colour everywhere but an
// elliptic hole around "_Center" (canvas units), which stays clear. The hole has the target's
// aspect ("_Ratio", width over height) and passes through the corners of a rectangle of that
// aspect whose half diagonal is "_Silder", so that a hole shrunk onto a target just uncovers it.
class GuideMaskShade {
 public:
  static constexpr std::string_view kShaderName = "Custom/UI/GuideMask";

  // The hole a material describes; none (everything dark) for a broken radius or centre.
  explicit GuideMaskShade(const engine::Material& material);
  // The colour of a pixel of the overlay at `point` (canvas units), `shaded` being its plain colour.
  engine::Color operator()(engine::Vector2 point, engine::Color shaded) const;
  // Gives the screen capture the shade for kShaderName.
  static void Install();

 private:
  bool hole_ = false;
  engine::Vector2 centre_;
  float halfWidth_ = 0;
  float halfHeight_ = 0;
};

}  // namespace club
