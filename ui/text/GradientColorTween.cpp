/*
 * Blends both ends of a text's colour ramp by tweening one progress value from 0 to 1.
 * DoChangeColor1 and DoChangeColor2 pass a phase and its duration to Start, whose tween drives
 * SetProgress; that writes the two colours to the gradient script and marks the text dirty. Phase
 * and progress are shared by both, so starting either phase sets progress back to 0.
 */
#include "ui/text/GradientColorTween.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/tween/Shortcuts.h"
#include "ui/effects/OrvaneTBGradientScript.h"

namespace club {

namespace {

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r * (1 - t) + b.r * t, a.g * (1 - t) + b.g * t, a.b * (1 - t) + b.b * t, a.a * (1 - t) + b.a * t};
}

}  // namespace

void GradientColorTween::RemapReferences(const engine::CloneMap& map) {
  mOrvaneTbGradientScript = map.Remap(mOrvaneTbGradientScript);
}

void GradientColorTween::Awake() {
  if (OrvaneTBGradientScript* script = mOrvaneTbGradientScript.Get())
    text_ = script->GetComponent<engine::UI::Text>();
}

void GradientColorTween::DoChangeColor1() {
  Start(1, m_Duration_Change1);
}

void GradientColorTween::DoChangeColor2() {
  Start(2, m_Duration_Change2);
}

void GradientColorTween::Start(int phase, float duration) {
  phase_ = phase;
  progress_ = 0;
  // The callbacks hold a Ref, so one that runs once the component is gone reads 0 or does nothing.
  engine::Ref<GradientColorTween> self(this);
  tween::To<float>(
      [self] { return self != nullptr ? self->progress_ : 0.0f; },
      [self](const float& p) {
        if (GradientColorTween* owner = self.Get()) owner->SetProgress(p);
      },
      1, duration)
      ->SetTarget(this);
}

void GradientColorTween::SetProgress(float p) {
  progress_ = p;
  OrvaneTBGradientScript* script = mOrvaneTbGradientScript.Get();
  if (script == nullptr) return;
  // A phase other than 2 takes the first colour set. With red going from 0 to 1, p = 0.25 gives 0
  // * 0.75 + 1 * 0.25 = 0.25.
  const bool first = phase_ != 2;
  const engine::Color& topFrom = first ? m_Color_Change1_Top_From : m_Color_Change2_Top_From;
  const engine::Color& topTo = first ? m_Color_Change1_Top_To : m_Color_Change2_Top_To;
  const engine::Color& bottomFrom = first ? m_Color_Change1_Bottom_From : m_Color_Change2_Bottom_From;
  const engine::Color& bottomTo = first ? m_Color_Change1_Bottom_To : m_Color_Change2_Bottom_To;
  script->topColor = engine::ToColor32(Lerp(topFrom, topTo, p));
  script->bottomColor = engine::ToColor32(Lerp(bottomFrom, bottomTo, p));
  // text_ is looked up in Awake alone; if the script was unset then, the colours are still written
  // but no rebuild is requested.
  if (engine::UI::Text* text = text_.Get()) text->SetVerticesDirty();
}

}  // namespace club
