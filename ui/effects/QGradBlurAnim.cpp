#include "ui/effects/QGradBlurAnim.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/media/Renderer.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/tween/Shortcuts.h"

namespace club {

namespace {

// Gives a drawer a fresh copy of the material it draws with. The copy made by an earlier creation step
// goes once the new one replaces it, so a script calling the step again does not pile up copies; a
// material a script put there in between is left to whoever made it.
engine::Material* Recopy(engine::Material* current, engine::Ref<engine::Material>& kept) {
  engine::Material* copy = engine::Material::NewCopy(*current);
  if (kept.Get() == current) engine::DestroyImmediate(current);
  kept = copy;
  return copy;
}

}  // namespace

void QGradBlurAnim::Awake() {
  if (auto* renderer = GetComponent<engine::Renderer>()) {
    if (engine::Material* shared = renderer->GetSharedMaterial()) {
      renderer->SetSharedMaterial(Recopy(shared, rendererCopy_));
      material_ = rendererCopy_;
    }
  }
  if (auto* graphic = GetComponent<engine::UI::Graphic>()) {
    if (engine::Material* shared = graphic->GetMaterial()) {
      graphic->SetMaterial(Recopy(shared, graphicCopy_));
      material_ = graphicCopy_;
    }
  }
}

void QGradBlurAnim::OnEnable() {
  engine::Material* material = material_.Get();
  if (material == nullptr) return;
  material->SetColor("_Color", m_ColorFrom);
  material->SetFloat("_Size", m_SizeFrom);
}

void QGradBlurAnim::SetProgress(float p) {
  progress_ = p;
  engine::Material* material = material_.Get();
  if (material == nullptr) return;
  const engine::Color& a = m_ColorFrom;
  const engine::Color& b = m_ColorTo;
  material->SetColor("_Color", {a.r * (1 - p) + b.r * p, a.g * (1 - p) + b.g * p, a.b * (1 - p) + b.b * p,
                                a.a * (1 - p) + b.a * p});
  material->SetFloat("_Size", p * m_SizeTo + (1 - p) * m_SizeFrom);
}

void QGradBlurAnim::FadeIn() {
  Fade(0, 1);
}

void QGradBlurAnim::FadeOut() {
  Fade(1, 0);
}

void QGradBlurAnim::Fade(float from, float to) {
  progress_ = from;
  engine::Ref<QGradBlurAnim> self(this);
  tween::To<float>(
      [self] { return self != nullptr ? self->progress_ : 0.0f; },
      [self](const float& p) {
        if (QGradBlurAnim* owner = self.Get()) owner->SetProgress(p);
      },
      to, m_Duration)
      ->SetTarget(this);
}

}  // namespace club
