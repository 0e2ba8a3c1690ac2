/*
 * Animates the colour and size of a private copy of the object's material. Awake makes the copy,
 * OnEnable gives it the starting look, and FadeIn and FadeOut tween progress_ through SetProgress.
 */
#include "ui/QGradBlurAnim.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/media/Renderer.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/tween/Shortcuts.h"

namespace club {

void QGradBlurAnim::Awake() {
  if (auto* renderer = GetComponent<engine::Renderer>()) {
    if (engine::Material* shared = renderer->GetSharedMaterial()) {
      material_ = engine::Material::NewCopy(*shared);
      renderer->SetSharedMaterial(material_.Get());
    }
  }
  // If a renderer and a graphic both have a material, material_ ends up as the graphic's copy, and
  // that is the one animated.
  if (auto* graphic = GetComponent<engine::UI::Graphic>()) {
    if (engine::Material* shared = graphic->GetMaterial()) {
      material_ = engine::Material::NewCopy(*shared);
      graphic->SetMaterial(material_.Get());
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
  // A linear mix per channel: at p = 0.25, a red going from 0.2 to 1.0 is 0.4.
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
  // Set first because the tween's getter reads progress_ as its starting value.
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
