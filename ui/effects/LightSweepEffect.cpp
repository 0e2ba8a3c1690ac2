/*
 * Runs a small state machine over one material: OnEnable resets it, and Update alternates between
 * sweeping_ and counting down waitLeft_. The derived class supplies only the size of the start
 * offset, from which OnEnable works out sign and speed. Decorations keep a state of their own,
 * which Update advances beside the sweep.
 */
#include "ui/effects/LightSweepEffect.h"

#include <cmath>
#include <numbers>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/media/Renderer.h"
#include "platform/engine/ui/Graphic.h"

namespace club {
namespace {
constexpr const char* kLightTexture = "_LightTex";
constexpr const char* kLightAngle = "_LightAngle";
}  // namespace

// With LightWidth 1, an angle of 0 gives 0.125 + 0.5 = 0.625, and 90 degrees adds 0.25 for 0.875.
float LightSweepEffect::AngledStart() const {
  return 0.125f * InverseWidth() + 0.5f +
         std::sin(LightAngle * std::numbers::pi_v<float> / 180.0f) * (LightWidth * 0.25f);
}

void LightSweepEffect::Awake() {
  // On an object with both components the graphic's material replaces the renderer's.
  engine::Material* material = nullptr;
  if (auto* renderer = GetComponent<engine::Renderer>()) material = renderer->GetMaterial();
  // A UI graphic's material is the one it shares with the graphics that use the same.
  if (auto* graphic = GetComponent<engine::UI::Graphic>()) material = graphic->GetMaterial();
  material_ = material;
}

void LightSweepEffect::OnEnable() {
  engine::Material* material = material_.Get();
  if (material == nullptr) {
    SetEnabled(false);
    return;
  }
  const float inverse = InverseWidth();
  material->SetTextureScale(kLightTexture, {inverse, inverse});
  material->SetFloat(kLightAngle, LightAngle);
  waitLeft_ = DelayTime;
  decorationState_ = 0;
  sweepSeconds_ = 0;
  shownSeconds_ = 0;
  // Without a delay the light moves from the first Update; otherwise waitLeft_ has to run out
  // first.
  sweeping_ = DelayTime <= 0;
  startOffset_ = Direction == 1 ? StartOffset() : -StartOffset();
  offset_ = startOffset_;
  ApplyOffset();
  // A sweep of no time ends at once, so it needs no speed.
  speed_ = DurationTime > 0 ? std::abs(startOffset_ * (inverse + 1)) / DurationTime : 0.0f;
  ShowDecorations(false);
}

void LightSweepEffect::Update() {
  engine::Material* material = material_.Get();
  if (material == nullptr) return;
  const float dt = engine::Time::GetDeltaTime();
  if (sweeping_) {
    sweepSeconds_ += dt;
    // Tested before the end of the sweep, so a frame long enough to pass both times still shows
    // the decorations.
    if (!ShowObjArray.empty() && decorationState_ < 1 && sweepSeconds_ >= ShowObjDelayTime) {
      ShowDecorations(true);
      decorationState_ = 1;
    }
    if (sweepSeconds_ >= DurationTime) {
      sweeping_ = false;
      sweepSeconds_ = 0;
      waitLeft_ = IntervalTime;
      // Back at the start at once, so the light spends the wait where the next sweep begins.
      offset_ = startOffset_;
    } else if (Direction == 1) {
      offset_ -= dt * speed_;
    } else if (Direction == 2) {
      offset_ += dt * speed_;
    }
    ApplyOffset();
  } else {
    waitLeft_ -= dt;
    if (waitLeft_ <= 0) {
      sweeping_ = true;
      decorationState_ = 0;
    }
  }
  // Kept outside the sweep branch so that the decorations can also be hidden during the wait.
  if (!ShowObjArray.empty() && decorationState_ == 1) {
    shownSeconds_ += dt;
    if (shownSeconds_ >= HideObjTime) {
      ShowDecorations(false);
      decorationState_ = 2;
      shownSeconds_ = 0;
    }
  }
}

void LightSweepEffect::ApplyOffset() {
  if (engine::Material* material = material_.Get()) material->SetTextureOffset(kLightTexture, {offset_, 0});
}

void LightSweepEffect::ShowDecorations(bool shown) {
  for (const auto& decoration : ShowObjArray) {
    if (engine::Transform* t = decoration.Get()) t->GetGameObject()->SetActive(shown);
  }
}

void LightSweepEffect::RemapReferences(const engine::CloneMap& map) {
  for (auto& decoration : ShowObjArray) decoration = map.Remap(decoration);
}

}  // namespace club
