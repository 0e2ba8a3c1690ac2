#pragma once

#include <functional>
#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/Animation.h"

namespace ClubFramework {

// Plays one clip "Anim/<name>" of the built-in resources on its object's clip-list animation
// component, and once it has stopped playing runs the callback and hides the object. The callback
// is cleared when it runs: showing the object again later does not call it again. Added to widgets
// by the panel manager's animation operations. Main thread only.
class AnimationClipPlayer : public engine::MonoBehaviour {
 public:
  static constexpr const char* kClipFolder = "Anim/";

  AnimationClipPlayer() = default;
  // A copy starts without clip component, clip or callback.
  AnimationClipPlayer(const AnimationClipPlayer& other) : engine::MonoBehaviour(other) {}

  // Set by the owner before Play.
  std::function<void()> m_CallBack;

  // Loads the clip and puts it on the object's animation component (added when missing) in place
  // of the earlier one. Null, with everything kept, when no such clip exists.
  engine::Animation* LoadClip(const std::string& name);
  // Shows the object and plays the loaded clip.
  void Play();
  bool IsDone() const;

  const std::string& GetClipName() const noexcept { return clipName_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Animation> animation_;
  std::string clipName_;
};

}  // namespace ClubFramework
