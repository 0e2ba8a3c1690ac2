#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Animation;
namespace UI {
class Graphic;
}
}  // namespace engine

namespace club {

// Plays a floating-text clip whose curve drives m_fAlpha, applied to every graphic below the
// object over its own alpha; when the clip is over it calls back and hides the object.
class FloatTextAnimController : public engine::MonoBehaviour {
 public:
  std::function<void()> m_CallBack;
  float m_fAlpha = 1;

  // Loads "Anim/<name>" from the built-in resources into the object's animation (added when
  // missing); the same name again keeps the clip held. Null when the clip or the animation is
  // missing.
  engine::Animation* LoadClip(const std::string& name);
  void Play();
  void Stop();

  const std::string& GetClipName() const { return clipName_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Entry {
    engine::Ref<engine::UI::Graphic> graphic;
    float baseAlpha = 1;
  };
  std::vector<Entry> graphics_;
  engine::Ref<engine::Animation> animation_;
  std::string clipName_;
  float lastAlpha_ = -1;
};

}  // namespace club
