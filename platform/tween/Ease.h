#pragma once

namespace tween {

class AnimationCurve;

// The ease family. The numbers are stored by templates and scripts; keep them.
enum class Ease : int {
  Unset = 0,  // the package default (SetDefaultEase)
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
  INTERNAL_Zero = 36,    // zero-length tweens: straight to the end
  INTERNAL_Custom = 37,  // the tween's custom curve
};

constexpr int kEaseCount = 38;
constexpr float kDefaultOvershoot = 1.70158f;

// Parameters of one ease. `overshootOrAmplitude` is the overshoot of the back eases, the
// amplitude of the elastic ones and the number of flashes (rounded, at least 1) of the flash
// eases; `period` is the elastic period (0: 0.3, or 0.45 for in-out) and is unused elsewhere.
struct EaseParams {
  Ease ease = Ease::OutQuad;
  float overshootOrAmplitude = kDefaultOvershoot;
  float period = 0;
};

// Eased progress at t in [0, 1] (0 at the start, 1 at the end; elastic and back eases leave the
// range in between). Unset eases as OutQuad; INTERNAL_Custom evaluates `curve` over its own key
// range (linear without a curve or keys). Out-of-range or non-finite t is clamped.
float EvaluateEase(const EaseParams& params, float t, const AnimationCurve* curve = nullptr);

// Valid ease number (0-37)?
bool IsEaseNumber(int number);

// "OutQuad" for Ease::OutQuad; "" for numbers outside the family.
const char* EaseName(Ease ease);

}  // namespace tween
