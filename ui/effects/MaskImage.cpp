/*
 * Drives a guide overlay whose hole closes in on a target. The Show methods first call Hide to
 * clear the previous state, then measure the target, fill in the hole's fields and call OpenHole,
 * which starts the radius at the far canvas corner. Update follows a live target and shrinks
 * current_ towards targetRadius_, launching the pointer animation on the way; isUpdate marks that
 * the shrink is still running. The same hole fields serve the material and IsRaycastLocationValid,
 * so both must be kept in canvas units.
 */
#include "ui/effects/MaskImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/tween/TransformShortcuts.h"
#include "ui/input/EventTriggerListener.h"

namespace club {

namespace {

// Angles about z in degrees: the finger rests at the first and is turned to the second for a tap.
constexpr float kFingerRest = 35;
constexpr float kFingerTap = 60;
// How far from its place an arrow starts, in anchored units.
constexpr float kArrowReach = 50;

// Null when the path leads nowhere or the child lacks the component, so callers must be ready for
// a missing part.
template <class T>
T* ChildComponent(engine::Transform* root, const char* path) {
  engine::Transform* child = root->Find(path);
  return child != nullptr ? child->GetGameObject()->GetComponent<T>() : nullptr;
}

void SetShown(engine::Component* component, bool shown) {
  if (engine::IsAlive(component)) component->GetGameObject()->SetActive(shown);
}

// Takes the pointer mode, not the arrow's index: modes 2 and 5 start at (0, 50), mode 3 at (0,
// -50) and mode 4 at (-50, 0).
engine::Vector2 ArrowOffset(int mode) {
  switch (mode) {
    case 3: return {0, -kArrowReach};
    case 4: return {-kArrowReach, 0};
    default: return {0, kArrowReach};  // arrows 1 and 4
  }
}

}  // namespace

// Takes the wiring and settings but not the target, the hole or the running tween, which belong to
// the source alone.
MaskImage::MaskImage(const MaskImage& other)
    : engine::UI::Image(other),
      guideButton(other.guideButton),
      fingerImage(other.fingerImage),
      arrowImages(other.arrowImages),
      dialogRect(other.dialogRect),
      effectHolder(other.effectHolder),
      centerRect(other.centerRect),
      pointerRect(other.pointerRect),
      pointerMode_(other.pointerMode_),
      shrinkTime_(other.shrinkTime_) {}

void MaskImage::RemapReferences(const engine::CloneMap& map) {
  engine::UI::Image::RemapReferences(map);
  guideButton = map.Remap(guideButton);
  fingerImage = map.Remap(fingerImage);
  for (auto& arrow : arrowImages) arrow = map.Remap(arrow);
  dialogRect = map.Remap(dialogRect);
  effectHolder = map.Remap(effectHolder);
  centerRect = map.Remap(centerRect);
  pointerRect = map.Remap(pointerRect);
}

// Looks up by path only the parts that are not yet assigned, so a reference set beforehand wins
// over the child of the expected name.
void MaskImage::Awake() {
  engine::UI::Image::Awake();
  engine::Transform* root = GetTransform();
  if (!guideButton) {
    guideButton = ChildComponent<engine::UI::Button>(root, "center/btn_guide");
    if (guideButton) {
      // A button found here loses its own actions and gets an empty one, so clicking it has no
      // effect of its own.
      guideButton->GetOnClick().RemoveAllListeners();
      guideButton->GetOnClick().AddListener([] {});
    }
  }
  if (!fingerImage) fingerImage = ChildComponent<engine::UI::Image>(root, "center/center_finger/img_finger");
  static constexpr const char* kArrows[] = {"center/center_finger/img_arrow1", "center/center_finger/img_arrow2",
                                            "center/center_finger/img_arrow3", "center/center_finger/img_arrow4"};
  // The loop runs over arrowImages, so kArrows needs a path for each of its elements.
  for (std::size_t i = 0; i < arrowImages.size(); ++i) {
    if (!arrowImages[i]) arrowImages[i] = ChildComponent<engine::UI::Image>(root, kArrows[i]);
  }
  if (!dialogRect) dialogRect = ChildComponent<engine::RectTransform>(root, "center/guide_dialog_big");
  if (!effectHolder) effectHolder = ChildComponent<UIParticle>(root, "center/particle");
  if (!centerRect) {
    centerRect = ChildComponent<engine::RectTransform>(root, "center");
    SetShown(centerRect.Get(), true);
  }
  if (!pointerRect) {
    pointerRect = ChildComponent<engine::RectTransform>(root, "center/center_finger");
    SetShown(pointerRect.Get(), true);
  }
}

void MaskImage::OnDisable() {
  // If just the component is disabled while its object is active, Hide deactivates the object as
  // well.
  Hide();
  engine::UI::Image::OnDisable();
}

const engine::UI::ScreenCamera* MaskImage::CanvasCamera() const {
  engine::UI::Canvas* canvas = GetCanvas();
  if (canvas == nullptr) return nullptr;
  for (engine::Component* component : canvas->GetGameObject()->GetComponents<engine::Component>()) {
    if (const auto* camera = dynamic_cast<const engine::UI::ScreenCamera*>(component)) return camera;
  }
  return nullptr;
}

// Treats world x and y as a screen point and converts it to the canvas's local plane. Without a
// canvas rectangle the world values come back unchanged, with z set to 0.
engine::Vector3 MaskImage::CanvasLocal(const engine::Vector3& world) const {
  engine::UI::Canvas* canvas = GetCanvas();
  const auto* rect = canvas != nullptr ? dynamic_cast<engine::RectTransform*>(canvas->GetTransform()) : nullptr;
  if (rect == nullptr) return {world.x, world.y, 0};
  engine::Vector2 local;
  engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {world.x, world.y}, CanvasCamera(),
                                                                      local);
  return {local.x, local.y, 0};
}

// A size has no position, so the converted origin is subtracted to cancel the canvas's shift. If x
// maps to x / 2 - 400, a half width of 100 becomes -350 - (-400) = 50.
engine::Vector2 MaskImage::HalfSizeInCanvas(engine::Vector2 worldHalfSize) const {
  const engine::Vector3 size = CanvasLocal({worldHalfSize.x, worldHalfSize.y, 0});
  const engine::Vector3 origin = CanvasLocal({0, 0, 0});
  return {size.x - origin.x, size.y - origin.y};
}

// Counts on the corner order bottom left, top left, top right, bottom right. Corners from (100,
// 100) to (300, 200) give a world half size of (100, 50) and a centre of (200, 150). The half
// diagonal is measured after conversion to the canvas, here about 111.8 if the canvas has the same
// scale.
MaskImage::Measures MaskImage::Measure(const engine::RectTransform& target) const {
  Measures m;
  m.corners = target.GetWorldCorners();
  m.worldHalfSize = {(m.corners[3].x - m.corners[0].x) / 2, (m.corners[1].y - m.corners[0].y) / 2};
  m.worldCenter = {m.corners[0].x + m.worldHalfSize.x, m.corners[0].y + m.worldHalfSize.y, 0};
  const engine::Vector3 a = CanvasLocal(m.corners[0]);
  const engine::Vector3 b = CanvasLocal(m.corners[2]);
  m.halfDiagonal = std::hypot(b.x - a.x, b.y - a.y) / 2;
  m.halfSize = HalfSizeInCanvas(m.worldHalfSize);
  return m;
}

// May be null, in which case the Write methods do nothing while the hole's fields still steer
// pointer and ray casts.
engine::Material* MaskImage::OverlayMaterial() const {
  return GetMaterialOverride();
}

void MaskImage::WriteCenter() {
  if (engine::Material* material = OverlayMaterial()) material->SetVector("_Center", {holeCenter_.x, holeCenter_.y, 0, 0});
}

void MaskImage::WriteRadius(float radius) {
  if (engine::Material* material = OverlayMaterial()) material->SetFloat("_Silder", radius);
}

void MaskImage::WriteRatio() {
  // A flat target shows a round hole rather than dividing by zero.
  const float ratio = holeHalfSize_.y != 0 ? holeHalfSize_.x / holeHalfSize_.y : 1.0f;
  if (engine::Material* material = OverlayMaterial()) material->SetFloat("_Ratio", ratio);
}

// Raises current_ to the distance of the farthest canvas corner, so that the hole opens beyond the
// screen. With the hole in the middle of a 1920 x 1080 canvas that is about 1101. It reads
// holeCenter_, which must be set first.
void MaskImage::StartFromCorners() {
  engine::UI::Canvas* canvas = GetCanvas();
  const auto* rect = canvas != nullptr ? dynamic_cast<engine::RectTransform*>(canvas->GetTransform()) : nullptr;
  if (rect == nullptr) return;
  for (const engine::Vector3& corner : rect->GetWorldCorners()) {
    const engine::Vector3 local = CanvasLocal(corner);
    current_ = std::max(current_, std::hypot(local.x - holeCenter_.x, local.y - holeCenter_.y));
  }
}

// Expects the caller to have set holeCenter_, holeHalfSize_ and targetRadius_. The start radius
// has to be worked out before it is written, and setting isUpdate hands the shrinking over to
// Update.
void MaskImage::OpenHole() {
  WriteCenter();
  StartFromCorners();
  WriteRadius(current_);
  WriteRatio();
  if (centerRect) centerRect->SetAnchoredPosition({holeCenter_.x, holeCenter_.y});
  shown_ = true;
  isUpdate = true;
}

void MaskImage::Reveal(engine::RectTransform* target) {
  // Hide has left the object inactive; it must be active again for Update to run.
  GetGameObject()->SetActive(true);
  targetRect_ = target;
}

bool MaskImage::ShowOnTarget(engine::RectTransform* target, float scale) {
  // Runs before the target is checked, so a failed call also closes whatever was shown.
  Hide();
  if (!engine::IsAlive(target)) return false;
  Reveal(target);
  holeScale_ = scale;
  const Measures m = Measure(*target);
  // The scale widens only the radius, not holeHalfSize_: a half diagonal of 100 with scale 1.5
  // closes in on 150.
  targetRadius_ = m.halfDiagonal * scale;
  targetWorldHalfSize_ = m.worldHalfSize;
  targetWorldCenter_ = m.worldCenter;
  holeCenter_ = CanvasLocal(m.worldCenter);
  holeHalfSize_ = m.halfSize;
  OpenHole();
  return true;
}

bool MaskImage::ShowOnArea(engine::RectTransform* target, float width, float height, float offsetX, float offsetY) {
  Hide();
  if (!engine::IsAlive(target)) return false;
  Reveal(target);
  centerOffset_ = {offsetX, offsetY};
  const Measures m = Measure(*target);
  engine::Vector2 worldHalfSize = m.worldHalfSize;
  // A zero in either size means the target's own size, with a positive width read as a scale:
  // width 2 and height 0 double the radius. With both given, 300 by 400 sets the radius to 250.
  if (width == 0 || height == 0) {
    holeScale_ = width > 0 ? width : 1;
    targetRadius_ = m.halfDiagonal * holeScale_;
  } else {
    worldHalfSize = {width / 2, height / 2};
    targetRadius_ = std::sqrt(width * width + height * height) / 2;
  }
  targetWorldHalfSize_ = worldHalfSize;
  // The area is laid out from the target's bottom left corner, so a size other than the target's
  // moves the centre too.
  targetWorldCenter_ = {m.corners[0].x + worldHalfSize.x, m.corners[0].y + worldHalfSize.y, 0};
  const engine::Vector3 local = CanvasLocal(targetWorldCenter_);
  holeCenter_ = {local.x + centerOffset_.x, local.y + centerOffset_.y, 0};
  holeHalfSize_ = HalfSizeInCanvas(worldHalfSize);
  OpenHole();
  // Set after Hide, which clears it. Once the shrink is over, IsRaycastLocationValid then refuses
  // every point and input reaches what lies below.
  passThroughWhenDone_ = true;
  return true;
}

bool MaskImage::ShowOnButton(const std::string&, engine::UI::Button* button, engine::RectTransform* target,
                             float scale) {
  Hide();
  if (!engine::IsAlive(button)) return false;
  if (!ShowOnTarget(target, scale)) return false;
  // Every toolkit button carries a click event, so every button qualifies.
  if (centerRect) centerRect->SetAnchoredPosition({holeCenter_.x, holeCenter_.y});
  // Stored only now, because ShowOnTarget calls Hide, which would clear the button and switch the
  // guide button off again.
  targetButton_ = button;
  SetShown(guideButton.Get(), true);
  return true;
}

// Plays a click by calling the listener's handlers directly. A press and release pair takes
// precedence; the click handlers run only if either of those lists is empty. The result tells
// whether handlers were called.
bool MaskImage::ClickTarget(const std::string&, engine::UI::Button* button) {
  Hide();
  if (!engine::IsAlive(button) || !button->IsActiveAndEnabled()) return false;
  engine::GameObject* object = button->GetGameObject();
  auto* listener = object->GetComponent<EventTriggerListener>();
  if (listener == nullptr) return false;
  // The lists are copied before anything is called, since a handler may change the listener or
  // destroy its object. For the same reason the target is fetched anew from its reference for each
  // call.
  const std::vector<EventTriggerListener::ObjectEventHandler> presses = listener->onDown.Handlers();
  const std::vector<EventTriggerListener::ObjectEventHandler> releases = listener->onUp.Handlers();
  engine::Ref<engine::GameObject> target(object);
  if (!presses.empty() && !releases.empty()) {
    for (const auto& handler : presses) handler(target.Get());
    for (const auto& handler : releases) handler(target.Get());
    return true;
  }
  const std::vector<EventTriggerListener::ObjectEventHandler> clicks = listener->onClick.Handlers();
  if (clicks.empty()) return false;
  for (const auto& handler : clicks) handler(target.Get());
  return true;
}

void MaskImage::ShowDialog(engine::Vector2 size, engine::Vector2 position) {
  engine::RectTransform* dialog = dialogRect.Get();
  if (dialog == nullptr) return;
  // A zero in either direction keeps the dialog's present size.
  if (size.x != 0 && size.y != 0) dialog->SetSizeDelta(size);
  dialog->SetAnchoredPosition(position);
  dialog->GetGameObject()->SetActive(true);
}

// Only a change of mode restarts the animation; the same mode just moves and scales the pointer. A
// mode set while nothing is shown is kept, and Update launches it during the next shrink.
void MaskImage::SetPointer(int mode, engine::Vector2 position, float, float scale) {
  if (mode != pointerMode_) {
    StopPointer();
    pointerMode_ = mode;
    LaunchPointer();
  }
  if (engine::RectTransform* pointer = pointerRect.Get()) {
    pointer->SetAnchoredPosition(position);
    pointer->SetLocalScale({scale, scale, scale});
  }
}

void MaskImage::SetShrinkTime(float seconds) {
  // Keeps the smoothing time above zero: 0 becomes 0.01, and 60 becomes 10.
  shrinkTime_ = std::clamp(seconds, 0.01f, 10.0f);
}

void MaskImage::ShowGuideEffect(const std::string&) {
  // Must come before PlayEffect, which starts nothing while effects are off.
  effectsOn_ = true;
  SetShown(effectHolder.Get(), true);
  PlayEffect(kStandingEffect, nullptr);
}

void MaskImage::OnPointerClick(engine::UI::PointerEventData&) {
  if (!effectsOn_) return;
  // The effect can end after the mask is gone, so the callback holds a reference it can test
  // instead of a bare pointer. If Hide has run meanwhile, effectsOn_ is false and the callback
  // only clears the holder.
  engine::Ref<MaskImage> self(this);
  PlayEffect(kClickEffect, [self] {
    if (MaskImage* mask = self.Get()) mask->PlayEffect(kStandingEffect, nullptr);
  });
}

// The loop ends when the child count reaches 0, so it depends on immediate destruction; a deferred
// one would leave the count unchanged and loop forever.
void MaskImage::ClearEffects() {
  UIParticle* holder = effectHolder.Get();
  if (holder == nullptr) return;
  engine::Transform* root = holder->GetTransform();
  while (root->GetChildCount() > 0) engine::DestroyImmediate(root->GetChild(root->GetChildCount() - 1)->GetGameObject());
}

void MaskImage::PlayEffect(const char* name, std::function<void()> done) {
  ClearEffects();
  if (effectsOn_ && effectHolder) effectHolder->SetParticle(name, std::move(done));
}

// Returns the mask to its idle state and is used both to close it and to prepare each new showing.
// The pointer mode and shrink time are left alone, so settings made beforehand apply to the next
// hole.
void MaskImage::Hide() {
  StopPointer();
  targetRect_ = nullptr;
  targetButton_ = nullptr;
  centerOffset_ = {0, 0};
  holeScale_ = 1;
  passThroughWhenDone_ = false;
  if (engine::RectTransform* pointer = pointerRect.Get()) {
    pointer->SetAnchoredPosition({0, 0});
    pointer->SetLocalEulerAngles({0, 0, 0});
  }
  isUpdate = false;
  SetShown(guideButton.Get(), false);
  SetShown(dialogRect.Get(), false);
  if (effectsOn_) {
    SetShown(effectHolder.Get(), false);
    ClearEffects();
    effectsOn_ = false;
  }
  shown_ = false;
  // Last: deactivating runs OnDisable, which hides again (with nothing left to do).
  if (GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(false);
}

bool MaskImage::ShowOnIndex(int, engine::Vector2, engine::Vector2) {
  Hide();
  return false;
}
bool MaskImage::ShowOnId(std::uint32_t) {
  Hide();
  return false;
}
bool MaskImage::ShowOnId(std::uint32_t, std::uint32_t) {
  Hide();
  return false;
}
bool MaskImage::ShowOnNumber(int) {
  Hide();
  return false;
}
bool MaskImage::ShowOnRect(int, int, int, int) {
  Hide();
  return true;
}

void MaskImage::StopPointer() {
  if (!fingerImage) return;
  if (pointerTween_) {
    // Killed without completing, because completion would run the callback that starts the next
    // half of the animation.
    pointerTween_->Kill(false);
    pointerTween_ = nullptr;
  }
  SetShown(fingerImage.Get(), false);
  for (const auto& arrow : arrowImages) SetShown(arrow.Get(), false);
  pointerStarted_ = false;
}

// Update calls this on each shrinking frame; pointerStarted_ makes the repeats do nothing until
// StopPointer resets it. Mode 0 stands for no pointer.
void MaskImage::LaunchPointer() {
  if (!shown_ || pointerMode_ == 0) {
    StopPointer();
    return;
  }
  if (pointerStarted_) return;
  if (targetRect_ || targetButton_) RunPointerLoop();
  pointerStarted_ = true;
}

// Plays one cycle of two tweens, the second of which calls this method again when it completes.
// pointerTween_ is replaced at each half so that StopPointer can reach the one running. The
// callbacks test their references because mask or image may be gone by then.
void MaskImage::RunPointerLoop() {
  engine::Ref<MaskImage> self(this);
  auto again = [self] {
    if (MaskImage* mask = self.Get()) mask->RunPointerLoop();
  };
  if (pointerMode_ == 1) {
    engine::UI::Image* finger = fingerImage.Get();
    if (finger == nullptr) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(finger->GetTransform());
    finger->SetColor({1, 1, 1, 1});
    finger->GetTransform()->SetLocalEulerAngles({0, 0, 0});
    finger->GetGameObject()->SetActive(true);
    if (rect != nullptr) {
      rect->SetPivot({0.5f, 0.5f});
      const engine::Rect size = rect->GetRect();
      const float s = rect->GetLocalScale().x;
      // With the pivot in the middle, moving by half the scaled size puts the unturned finger's
      // bottom left corner on the anchor point: 80 x 100 at scale 0.5 moves it by (20, 25).
      rect->SetAnchoredPosition({size.width / 2 * s, size.height / 2 * s});
    }
    engine::Transform* turned = finger->GetTransform();
    turned->SetLocalEulerAngles({0, 0, kFingerRest});
    engine::Ref<engine::Transform> turnedRef(turned);
    // A quick turn of 0.2 seconds and a return of 0.5 make a cycle of 0.7 seconds.
    auto tap = tween::DOLocalRotate(turned, {0, 0, kFingerTap}, 0.2f, true);
    tap->SetEase(tween::Ease::Linear);
    tap->OnComplete([self, turnedRef, again] {
      MaskImage* mask = self.Get();
      engine::Transform* t = turnedRef.Get();
      if (mask == nullptr || t == nullptr) return;
      auto back = tween::DOLocalRotate(t, {0, 0, kFingerRest}, 0.5f, true);
      back->SetEase(tween::Ease::Linear);
      back->OnComplete(again);
      mask->pointerTween_ = back;
    });
    pointerTween_ = tap;
    return;
  }
  if (pointerMode_ < 2 || pointerMode_ > 5) return;
  for (const auto& arrow : arrowImages) {
    if (arrow) arrow->SetColor({1, 1, 1, 1});
  }
  // Mode 2 uses the first arrow and mode 5 the fourth; the range check above keeps the index
  // inside the array.
  engine::UI::Image* arrow = arrowImages[static_cast<std::size_t>(pointerMode_ - 2)].Get();
  auto* rect = arrow != nullptr ? dynamic_cast<engine::RectTransform*>(arrow->GetTransform()) : nullptr;
  if (rect == nullptr) return;
  arrow->GetGameObject()->SetActive(true);
  const engine::Vector2 offset = ArrowOffset(pointerMode_);
  rect->SetAnchoredPosition(offset);
  engine::Ref<engine::RectTransform> rectRef(rect);
  // The arrow speeds up towards its place for 0.3 seconds and drifts back for 0.7, one second a
  // cycle.
  auto in = tween::DOAnchorPos(rect, {0, 0}, 0.3f);
  in->SetEase(tween::Ease::InQuad);
  in->OnComplete([self, rectRef, offset, again] {
    MaskImage* mask = self.Get();
    engine::RectTransform* r = rectRef.Get();
    if (mask == nullptr || r == nullptr) return;
    auto out = tween::DOAnchorPos(r, offset, 0.7f);
    out->SetEase(tween::Ease::Linear);
    out->OnComplete(again);
    mask->pointerTween_ = out;
  });
  pointerTween_ = in;
}

// First follows the target, which may move or change size while shown, then advances the shrink
// towards the radius just measured.
void MaskImage::Update() {
  if (!shown_) return;
  if (engine::RectTransform* target = targetRect_.Get()) {
    const Measures m = Measure(*target);
    targetWorldHalfSize_ = m.worldHalfSize;
    targetWorldCenter_ = m.worldCenter;
    const engine::Vector3 p = CanvasLocal(m.worldCenter);
    if (p.x != holeCenter_.x || p.y != holeCenter_.y) {
      holeCenter_ = {p.x, p.y, 0};
      WriteCenter();
      if (centerRect) centerRect->SetAnchoredPosition({holeCenter_.x, holeCenter_.y});
    }
    const float r = m.halfDiagonal * holeScale_;
    const engine::Vector2 h = m.halfSize;
    const float dx = h.x - holeHalfSize_.x;
    const float dy = h.y - holeHalfSize_.y;
    // The half size is compared by squared distance, so changes under 0.00001 units do not cause a
    // rewrite.
    if (r != targetRadius_ || dx * dx + dy * dy >= 1e-10f) {
      targetRadius_ = r;
      holeHalfSize_ = h;
      WriteRatio();
      // During the shrink the radius on screen is current_, written below; writing the final one
      // here would make the hole jump.
      if (!isUpdate) WriteRadius(r);
    }
  }
  if (!isUpdate) return;
  // shrinkVelocity_ carries the speed from frame to frame, which lets the motion stay smooth when
  // the target radius changes midway.
  const float next = engine::Mathf::SmoothDamp(current_, targetRadius_, shrinkVelocity_, shrinkTime_,
                                               engine::Time::GetDeltaTime());
  if (engine::Mathf::Approximately(next, targetRadius_)) {
    isUpdate = false;
    return;
  }
  LaunchPointer();
  current_ = next;
  WriteRadius(next);
}

// True means the overlay takes the input. With a live target or button it takes every point, the
// hole included; without one, the hole lets input through. The hole is tested as a rectangle: with
// centre (0, 0) and half size (100, 50), the point (60, 20) passes through, while (100, 0) on the
// edge is caught.
bool MaskImage::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::UI::ScreenCamera* camera) const {
  if (passThroughWhenDone_ && !isUpdate) return false;
  if (targetRect_ || targetButton_) return true;
  if (!engine::UI::Image::IsRaycastLocationValid(screenPoint, camera)) return true;
  engine::UI::Canvas* canvas = GetCanvas();
  const auto* rect = canvas != nullptr ? dynamic_cast<engine::RectTransform*>(canvas->GetTransform()) : nullptr;
  engine::Vector2 local{screenPoint.x, screenPoint.y};
  if (rect != nullptr) {
    // Without a world camera the canvas is taken as an overlay.
    const auto* world = dynamic_cast<const engine::UI::ScreenCamera*>(canvas->GetWorldCamera());
    engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, world, local);
  }
  const bool insideHole = std::abs(local.x - holeCenter_.x) < holeHalfSize_.x &&
                          std::abs(local.y - holeCenter_.y) < holeHalfSize_.y;
  return !insideHole;
}

}  // namespace club
