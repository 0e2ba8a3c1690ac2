#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Image.h"
#include "ui/widgets/UIParticle.h"

namespace tween {
class Tween;
}

namespace club {

// The newcomer guide's overlay: a full-screen image whose material darkens everything but a hole
// over a target ("_Center", "_Silder" the radius, "_Ratio" the hole's aspect). A show starts the
// hole wide enough to uncover the whole canvas and shrinks it smoothly onto the target; afterwards
// it follows the target every frame. A pointer (a tapping finger or one of four bouncing arrows),
// a dialog and two highlight effects sit on children that move with the hole. While a target is
// set the overlay takes every touch (the guide button over the hole gets those on it).
class MaskImage : public engine::UI::Image, public engine::UI::IPointerClickHandler {
 public:
  static constexpr const char* kStandingEffect = "fx_01_ui_yin_dao_quan_01";
  static constexpr const char* kClickEffect = "fx_01_ui_yin_dao_quan_02";

  MaskImage() = default;
  // The children's references and settings; a copy starts hidden with no target.
  MaskImage(const MaskImage& other);

  engine::Ref<engine::UI::Button> guideButton;
  engine::Ref<engine::UI::Image> fingerImage;
  std::array<engine::Ref<engine::UI::Image>, 4> arrowImages;
  engine::Ref<engine::RectTransform> dialogRect;
  engine::Ref<UIParticle> effectHolder;
  engine::Ref<engine::RectTransform> centerRect;
  engine::Ref<engine::RectTransform> pointerRect;
  // Whether the hole is still shrinking.
  bool isUpdate = false;

  bool ShowOnTarget(engine::RectTransform* target, float scale);
  bool ShowOnArea(engine::RectTransform* target, float width, float height, float offsetX, float offsetY);
  bool ShowOnButton(const std::string& panelName, engine::UI::Button* button, engine::RectTransform* target,
                    float scale);
  // Hides the overlay and runs the button's press then release handlers (or its click handlers)
  // as a touch would.
  bool ClickTarget(const std::string& panelName, engine::UI::Button* button);
  void ShowDialog(engine::Vector2 size, engine::Vector2 position);
  // 0 no pointer, 1 the finger, 2 ... 5 arrow 1 ... arrow 4.
  void SetPointer(int mode, engine::Vector2 position, float extra, float scale);
  void ShowGuideEffect(const std::string& extra);
  void SetPassThroughWhenDone(bool value) { passThroughWhenDone_ = value; }
  // Clamped to 0.01 ... 10 seconds.
  void SetShrinkTime(float seconds);
  void Hide();
  // The other kinds of target the guide knows; none is shown here.
  bool ShowOnIndex(int index, engine::Vector2 first, engine::Vector2 second);
  bool ShowOnId(std::uint32_t id);
  bool ShowOnId(std::uint32_t id, std::uint32_t second);
  bool ShowOnNumber(int value);
  bool ShowOnRect(int x, int y, int width, int height);

  bool IsShown() const noexcept { return shown_; }
  float GetCurrentRadius() const noexcept { return current_; }
  float GetTargetRadius() const noexcept { return targetRadius_; }
  float GetShrinkTime() const noexcept { return shrinkTime_; }
  int GetPointerMode() const noexcept { return pointerMode_; }
  bool IsPointerStarted() const noexcept { return pointerStarted_; }
  const std::shared_ptr<tween::Tween>& GetPointerTween() const noexcept { return pointerTween_; }
  engine::Vector3 GetHoleCenter() const noexcept { return holeCenter_; }
  engine::Vector2 GetHoleHalfSize() const noexcept { return holeHalfSize_; }

  void OnPointerClick(engine::UI::PointerEventData& data) override;
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::UI::ScreenCamera* camera) const override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Measures {
    std::array<engine::Vector3, 4> corners;
    engine::Vector2 worldHalfSize;
    engine::Vector3 worldCenter;
    float halfDiagonal = 0;
    engine::Vector2 halfSize;  // in canvas units
  };
  Measures Measure(const engine::RectTransform& target) const;
  engine::Vector2 HalfSizeInCanvas(engine::Vector2 worldHalfSize) const;
  engine::Vector3 CanvasLocal(const engine::Vector3& world) const;
  const engine::UI::ScreenCamera* CanvasCamera() const;
  void Reveal(engine::RectTransform* target);
  // Writes the hole, starting wide enough to uncover the canvas, and starts the shrink.
  void OpenHole();
  void StartFromCorners();
  void WriteCenter();
  void WriteRadius(float radius);
  void WriteRatio();
  void StopPointer();
  void LaunchPointer();
  void RunPointerLoop();
  void PlayEffect(const char* name, std::function<void()> done);
  void ClearEffects();
  engine::Material* OverlayMaterial() const;

  engine::Vector3 targetWorldCenter_;
  engine::Vector3 holeCenter_;
  engine::Vector2 holeHalfSize_;
  engine::Vector2 targetWorldHalfSize_;
  float targetRadius_ = 0;
  float current_ = 0;
  bool shown_ = false;
  bool pointerStarted_ = false;
  engine::Ref<engine::RectTransform> targetRect_;
  engine::Ref<engine::UI::Button> targetButton_;
  engine::Vector2 centerOffset_;
  float holeScale_ = 1;
  int pointerMode_ = 1;
  bool passThroughWhenDone_ = false;
  bool effectsOn_ = false;
  float shrinkTime_ = 0.3f;
  float shrinkVelocity_ = 0;
  std::shared_ptr<tween::Tween> pointerTween_;
};

}  // namespace club
