#pragma once

#include "platform/engine/ui/Button.h"
#include "core/events/SystemDelegates.h"
#include "ui/input/ButtonTweenType.h"
#include "ui/input/ButtonFeedback.h"
#include "core/containers/HandlerList.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace GameUI {

// A button of the UI toolkit that reports press and release to `onPress` (true, then false, also
// while not interactable) and plays a touch feedback while enabled and interactable; the feedback
// of this class is none (see ButtonColor, ButtonScale and ButtonTween).
class ButtonBase : public engine::UI::Button {
 public:
  using PressHandlers = club::HandlerList<System::Action_bool>;

  ButtonBase() = default;
  // Copies keep the template's settings; press handlers are added at run time and not copied.
  ButtonBase(const ButtonBase& other) : engine::UI::Button(other), duration(other.duration) {}

  // Seconds of every feedback tween.
  float duration = feedback::kDuration;
  PressHandlers onPress;

  // What the feedback animates: the object's first child when it has one, else the object's own.
  engine::Transform* GetTTween() const;

  void OnPointerDown(engine::UI::PointerEventData& data) override;
  void OnPointerUp(engine::UI::PointerEventData& data) override;

  virtual void PlayTweenDown() {}
  virtual void PlayTweenUp() {}

  // The object's ButtonBase, else a new one of the type (CreateButtonBase); adds onClick (when
  // set) to its click event. Null when there is none and none can be made.
  static ButtonBase* SetEventListener(engine::GameObject* object, System::Action onClick, ButtonTweenType type);
  // None: a ButtonBase, Scale: a ButtonScale, each without transition; any other type: null.
  static ButtonBase* CreateButtonBase(engine::GameObject* object, ButtonTweenType type);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnDestroy() override;

 private:
  bool MayPlayFeedback() const { return IsEnabled() && IsInteractable(); }
};

}  // namespace GameUI
