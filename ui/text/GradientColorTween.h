#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine::UI {
class Text;
}

namespace club {

class OrvaneTBGradientScript;

// Animates the top and bottom colours of a text's two-colour ramp in one of two phases, started
// by clip events (DoChangeColor1, DoChangeColor2).
class GradientColorTween : public engine::MonoBehaviour {
 public:
  engine::Ref<OrvaneTBGradientScript> mOrvaneTbGradientScript;
  float m_Duration_Change1 = 0.5f;
  engine::Color m_Color_Change1_Top_From = engine::Color::White();
  engine::Color m_Color_Change1_Top_To = engine::Color::White();
  engine::Color m_Color_Change1_Bottom_From = engine::Color::White();
  engine::Color m_Color_Change1_Bottom_To = engine::Color::White();
  float m_Duration_Change2 = 0.5f;
  engine::Color m_Color_Change2_Top_From = engine::Color::White();
  engine::Color m_Color_Change2_Top_To = engine::Color::White();
  engine::Color m_Color_Change2_Bottom_From = engine::Color::White();
  engine::Color m_Color_Change2_Bottom_To = engine::Color::White();

  void DoChangeColor1();
  void DoChangeColor2();

  int GetPhase() const { return phase_; }
  float GetProgress() const { return progress_; }
  // Colours the ramp at `p` of the current phase and has the text rebuilt.
  void SetProgress(float p);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;

 private:
  void Start(int phase, float duration);

  int phase_ = 1;
  engine::Ref<engine::UI::Text> text_;
  float progress_ = 0;
};

}  // namespace club
