/*
 * Counts frames and adds up frame times until the measuring window is exceeded, then publishes the
 * rate and starts a new window.
 */
#include "core/scene/FpsLabel.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace club {

void FpsLabel::Awake() {
  if (engine::GameObject* object = GetGameObject()) object->SetActive(false);
}

void FpsLabel::Update() {
  ++frames_;
  elapsed_ += engine::Time::GetDeltaTime();
  if (elapsed_ <= fpsMeasuringDelta) return;
  // Divides by the time really elapsed: 121 frames in 2.01 s give 60.2, shown as 60.
  fps_ = static_cast<float>(frames_) / elapsed_;
  frames_ = 0;
  elapsed_ = 0;
  if (engine::UI::Text* label = m_fpsLabel.Get()) label->SetText(std::to_string(std::lround(fps_)));
}

}  // namespace club
