/*
 * Rebuilds a text mesh as strips of coloured bands. ModifyMesh copies the triangles out, empties
 * the helper and walks the gradient's keys for each quad: the first key colours the starting edge,
 * a middle key closes a band at a new cut, and the last key colours the far edge. Banding makes
 * the cut vertices and applies the key colours, replacing the text's colour or multiplying with
 * it.
 */
#include "ui/effects/OrvaneTextGradientColorScript.h"

#include <algorithm>

#include "assets/pools/ListPool.h"

namespace TessorLua::UI::Extension {

namespace {

using engine::Color32;
using engine::UI::UIVertex;
using engine::UI::VertexHelper;

// The product is formed as an int, so it cannot overflow a byte before the shift. Dividing by 256
// rather than 255 makes full white times full white 254.
Color32 Multiply(Color32 a, Color32 b) {
  auto channel = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y) >> 8); };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

engine::Vector4 Lerp(const engine::Vector4& a, const engine::Vector4& b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
}

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(std::clamp(Lerp(a, b, t), 0.0f, 255.0f));
}

class Banding {
 public:
  // Keeps a reference to the gradient, so a Banding must not outlive it; ModifyMesh uses one as a
  // local for a single rebuild.
  Banding(const engine::Gradient& gradient, bool multiply) : gradient_(gradient), multiply_(multiply) {}

  // The geometry uses a time held to 0..1, with NaN taken as 0, so a cut stays between a and b.
  UIVertex Between(const UIVertex& a, const UIVertex& b, float time) const {
    const float t = time == time ? std::clamp(time, 0.0f, 1.0f) : 0.0f;
    UIVertex v;
    v.position = Lerp(a.position, b.position, t);
    v.normal = Lerp(a.normal, b.normal, t);
    v.tangent = Lerp(a.tangent, b.tangent, t);
    v.uv0 = {Lerp(a.uv0.x, b.uv0.x, t), Lerp(a.uv0.y, b.uv0.y, t)};
    v.uv1 = {Lerp(a.uv1.x, b.uv1.x, t), Lerp(a.uv1.y, b.uv1.y, t)};
    v.uv2 = {};
    v.uv3 = {};
    v.color = engine::ToColor32(gradient_.Evaluate(time));
    if (multiply_) {
      const Color32 text{LerpByte(a.color.r, b.color.r, t), LerpByte(a.color.g, b.color.g, t),
                         LerpByte(a.color.b, b.color.b, t), LerpByte(a.color.a, b.color.a, t)};
      v.color = Multiply(v.color, text);
    }
    return v;
  }

  void Recolour(UIVertex& v, const engine::Color& key) const {
    const Color32 c = engine::ToColor32(key);
    v.color = multiply_ ? Multiply(c, v.color) : c;
  }

 private:
  const engine::Gradient& gradient_;
  bool multiply_;
};

}  // namespace

void OrvaneTextGradientColorScript::ModifyMesh(VertexHelper& helper) {
  if (!IsActiveAndEnabled()) return;
  std::shared_ptr<std::vector<UIVertex>> stream = club::ListPool<UIVertex>::Get();
  helper.GetUIVertexStream(*stream);
  // The triangles must be read out before this, since the bands are written back into the same
  // helper. With fewer than two keys nothing is added and the mesh stays empty.
  helper.Clear();
  const std::vector<engine::GradientColorKey>& keys = gradientColor.ColorKeys();
  const Banding banding(gradientColor, isMultiplyTextColor);
  const std::vector<UIVertex>& list = *stream;
  if (keys.size() >= 2) {
    for (std::size_t q = 0; q + 5 < list.size(); q += 6) {
      // These are copies, so recolouring them leaves the stream alone. The s pair is the edge
      // where the gradient starts and the e pair the edge where it ends: top and bottom when
      // vertical, left and right otherwise.
      UIVertex s1 = list[q];
      UIVertex s2 = isVertical ? list[q + 1] : list[q + 4];
      UIVertex e1 = isVertical ? list[q + 4] : list[q + 1];
      UIVertex e2 = isVertical ? list[q + 3] : list[q + 2];
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k == 0) {
          banding.Recolour(s1, keys[k].color);
          banding.Recolour(s2, keys[k].color);
        } else if (k + 1 < keys.size()) {
          const UIVertex m2 = banding.Between(s2, e2, keys[k].time);
          helper.AddVert(s1);
          helper.AddVert(s2);
          helper.AddVert(m2);
          const UIVertex m1 = banding.Between(s1, e1, keys[k].time);
          helper.AddVert(m2);
          helper.AddVert(m1);
          helper.AddVert(s1);
          // The cut becomes the starting edge of the next band, so neighbouring bands share
          // position and colour there. Three keys give two bands, 12 vertices per quad.
          s1 = m1;
          s2 = m2;
        } else {
          banding.Recolour(e1, keys[k].color);
          banding.Recolour(e2, keys[k].color);
          for (const UIVertex* v : {&s1, &s2, &e2, &e2, &e1, &s1}) helper.AddVert(*v);
        }
      }
    }
  }
  // Bands share no vertices, so each run of three is one triangle and the indices simply count up.
  for (int b = 0; b + 2 < helper.GetCurrentVertCount(); b += 3) helper.AddTriangle(b, b + 1, b + 2);
  club::ListPool<UIVertex>::Release(std::move(stream));
}

}  // namespace TessorLua::UI::Extension
