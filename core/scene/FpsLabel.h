#pragma once

#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

// An on-screen frame-rate label. It hides its object when created; once something shows it again it
// counts frames and, every fpsMeasuringDelta seconds, writes the frames per second as a whole number.
class FpsLabel : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::UI::Text> m_fpsLabel;
  float fpsMeasuringDelta = 2.0f;

  // The latest measured rate.
  float GetFps() const noexcept { return fps_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override { m_fpsLabel = map.Remap(m_fpsLabel); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  float elapsed_ = 0;
  int frames_ = 0;
  float fps_ = 0;
};

}  // namespace club
