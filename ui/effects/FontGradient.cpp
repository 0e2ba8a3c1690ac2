/*
 * Recolours a finished mesh in two passes: the first finds the extent along the chosen axis, the
 * second turns each vertex's place in it into a gradient position and blends the colour found
 * there. The gradient is the effect's own object, which SetGradientIndex fills from the preset
 * list and Awake sets up from the stored index.
 */
#include "ui/effects/FontGradient.h"

#include <algorithm>
#include <cmath>

#include "assets/pools/ListPool.h"

namespace club {

using engine::UI::UIVertex;

// The gradient is duplicated because SetGradientIndex rewrites its keys in place, which would
// otherwise recolour the source as well. The preset list is only read here, so both share it.
FontGradient::FontGradient(const FontGradient& other)
    : engine::UI::BaseMeshEffect(other),
      _gradientType(other._gradientType),
      _blendMode(other._blendMode),
      _offset(other._offset),
      _effectGradient(other._effectGradient ? std::make_shared<engine::Gradient>(*other._effectGradient) : nullptr),
      gradientList(other.gradientList),
      gradientIndex(other.gradientIndex) {}

void FontGradient::Awake() {
  engine::UI::BaseMeshEffect::Awake();
  // A stored index that names a preset replaces the keys the gradient came with; IndexNone leaves
  // them.
  SetGradientIndex(gradientIndex);
}

void FontGradient::SetGradientIndex(int index) {
  gradientIndex = index;
  if (!gradientList) return;
  const engine::Gradient* preset = gradientList->GetGradient(index);
  if (preset == nullptr) return;
  if (!_effectGradient) _effectGradient = std::make_shared<engine::Gradient>();
  _effectGradient->SetKeys(preset->GetColorKeys(), preset->GetAlphaKeys());
  _effectGradient->SetMode(preset->GetMode());
}

void FontGradient::ModifyMesh(engine::UI::VertexHelper& helper) {
  if (!IsActiveAndEnabled() || helper.GetCurrentVertCount() == 0 || !_effectGradient) return;
  std::shared_ptr<std::vector<UIVertex>> stream = ListPool<UIVertex>::Get();
  helper.GetUIVertexStream(*stream);
  const bool alongY = _gradientType == Type::Vertical;
  auto axis = [alongY](const UIVertex& v) { return alongY ? v.position.y : v.position.x; };
  float min = 0;
  float max = 0;
  if (!stream->empty()) {
    // Starting from a real vertex keeps 0 out of the range when the whole mesh lies to one side of
    // it.
    min = max = axis(stream->front());
    for (const UIVertex& v : *stream) {
      min = std::min(min, axis(v));
      max = std::max(max, axis(v));
    }
  }
  ListPool<UIVertex>::Release(std::move(stream));
  // A mesh of no extent along the axis sits wholly at the gradient's start (shifted by the offset).
  const float scale = max > min && std::isfinite(1 / (max - min)) ? 1 / (max - min) : 0.0f;
  const float middle = (max + min) * 0.5f;
  for (int i = 0; i < helper.GetCurrentVertCount(); ++i) {
    UIVertex v = helper.PopulateUIVertex(i);
    // For x from 0 to 100, Middle gives 0 at x = 50 and 1 at both ends, while Horizontal gives 0.5
    // at x = 50. An offset of 0.25 lowers each of these by 0.25.
    const float p = _gradientType == Type::Middle ? 2 * std::abs(v.position.x - middle) * scale - _offset
                                                  : (axis(v) - min) * scale - _offset;
    const engine::Color g = _effectGradient->Evaluate(p);
    const engine::Color c = engine::ToColor(v.color);
    engine::Color out = g;
    if (_blendMode == Blend::Add) {
      out = {c.r + g.r, c.g + g.g, c.b + g.b, c.a + g.a};
    } else if (_blendMode == Blend::Multiply) {
      out = {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
    }
    v.color = engine::ToColor32(out);
    helper.SetUIVertex(v, i);
  }
}

}  // namespace club
