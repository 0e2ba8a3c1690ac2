#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"

namespace club {

// Fades a blur material in and out: its colour "_Color" from m_ColorFrom towards the fade colour
// and its blur size "_Size" from m_SizeFrom to m_SizeTo, tweened over m_Duration. Works on a copy
// of its object's material (the UI graphic's when it has one, else the renderer's).
class QGradBlurAnim : public engine::MonoBehaviour {
 public:
  engine::Color m_ColorFrom = engine::Color::White();
  engine::Color m_ColorTo{164.0f / 255, 164.0f / 255, 164.0f / 255, 1};
  float m_SizeFrom = 0;
  float m_SizeTo = 0;
  float m_Duration = 0;

  void FadeIn();
  void FadeOut();
  float GetProgress() const { return progress_; }
  void SetProgress(float p);
  engine::Material* GetMaterial() const { return material_.Get(); }

  // The creation and enable steps, which scripts also call.
  void Awake() override;
  void OnEnable() override;

  QGradBlurAnim() = default;
  // A copy makes its own material copy when it wakes.
  QGradBlurAnim(const QGradBlurAnim& other)
      : engine::MonoBehaviour(other),
        m_ColorFrom(other.m_ColorFrom),
        m_ColorTo(other.m_ColorTo),
        m_SizeFrom(other.m_SizeFrom),
        m_SizeTo(other.m_SizeTo),
        m_Duration(other.m_Duration) {}
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  void Fade(float from, float to);

  engine::Ref<engine::Material> material_;  // the copy the fade drives
  engine::Ref<engine::Material> rendererCopy_;
  engine::Ref<engine::Material> graphicCopy_;
  float progress_ = 0;
};

}  // namespace club
