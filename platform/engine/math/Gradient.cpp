#include "platform/engine/math/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key>
void SortByTime(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The keys around `time` and the share of the way from the first to the second; both the same key
// at the ends and in Fixed mode.
template <class Key>
void Locate(const std::vector<Key>& keys, float time, GradientMode mode, const Key*& a, const Key*& b, float& t) {
  t = 0;
  a = b = &keys.front();
  if (!(time > keys.front().time)) return;  // before the first key, or NaN
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (time <= keys[i].time) {
      a = b = &keys[i];
      if (mode == GradientMode::Fixed) return;
      a = &keys[i - 1];
      const float span = keys[i].time - keys[i - 1].time;
      t = span > 0 ? (time - keys[i - 1].time) / span : 1;
      return;
    }
  }
  a = b = &keys.back();
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  time = time == time ? std::clamp(time, 0.0f, 1.0f) : 0.0f;
  Color c = Color::White();
  if (!colorKeys_.empty()) {
    const GradientColorKey* a = nullptr;
    const GradientColorKey* b = nullptr;
    float t = 0;
    Locate(colorKeys_, time, mode_, a, b, t);
    c.r = a->color.r + (b->color.r - a->color.r) * t;
    c.g = a->color.g + (b->color.g - a->color.g) * t;
    c.b = a->color.b + (b->color.b - a->color.b) * t;
  }
  if (!alphaKeys_.empty()) {
    const GradientAlphaKey* a = nullptr;
    const GradientAlphaKey* b = nullptr;
    float t = 0;
    Locate(alphaKeys_, time, mode_, a, b, t);
    c.a = a->alpha + (b->alpha - a->alpha) * t;
  } else {
    c.a = 1;
  }
  return c;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetColorKeys(std::move(colorKeys));
  SetAlphaKeys(std::move(alphaKeys));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
  SortByTime(keys);
  colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
  SortByTime(keys);
  alphaKeys_ = std::move(keys);
}

}  // namespace engine
