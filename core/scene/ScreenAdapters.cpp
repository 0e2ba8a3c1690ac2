/*
 * Adjusts cameras, canvases and UI rectangles to the device when their components wake, start or,
 * for the parent-width scaler, update. The inputs are the shared scale of CameraAdjust, the notch
 * queries of UnityPluginTools and the engine's screen data. Some adapters write absolute edges and
 * can run again with the same result, while others add to or multiply the authored value and rely
 * on running once.
 */
#include "core/scene/ScreenAdapters.h"

#include <string>

#include "core/scene/CameraAdjust.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "core/native/UnityPluginTools.h"

namespace club {

namespace {

using com::Tarvos::plugin::tools::UnityPluginTools;

// The type is taken from a reference to the base class, so typeid reports the concrete component
// and one helper serves them all.
void Missing(const engine::Component& component, const char* what) {
  engine::Console::LogError(engine::DemangledTypeName(typeid(component)) + " on '" +
                                component.GetGameObject()->GetName() + "' has no " + what + "; nothing is changed",
                            component.GetGameObject());
}

bool IsIPhone() { return engine::Application::GetPlatform() == engine::RuntimePlatform::IPhonePlayer; }

}  // namespace

void CanvasMatchHeight::Start() {
  auto* scaler = GetGameObject()->GetComponent<engine::UI::CanvasScaler>();
  if (scaler == nullptr) {
    Missing(*this, "canvas scaler");
    return;
  }
  // 1 is the end of the range that matches height alone; 0 would match width alone.
  scaler->SetMatchWidthOrHeight(1);
}

void OrvaneOgCameracSizeScript::Awake() {
  auto* camera = GetGameObject()->GetComponent<engine::Camera>();
  if (camera == nullptr) {
    Missing(*this, "camera");
    return;
  }
  // Multiplies the current size, so a second run would widen again: size 5 at scale 1.2 becomes 6,
  // then 7.2.
  camera->SetOrthographicSize(camera->GetOrthographicSize() * CameraAdjust::GetScale());
}

void OrvanePanelChangeScript::Start() {
  rect_ = dynamic_cast<engine::RectTransform*>(GetTransform());
  Apply();
}

// Writes fixed edges rather than adding to them, so repeated calls give the same layout. It needs
// the rectangle that Start stores; without it the panel is reported and the backgrounds are still
// adjusted.
void OrvanePanelChangeScript::Apply() {
  if (!UnityPluginTools::IsNotchScreen()) return;
  const auto height = static_cast<float>(UnityPluginTools::GetOffsetSafeArea());
  if (engine::RectTransform* rect = rect_.Get()) {
    // A negative top offset moves the edge down: offset 80 at rate 1.5 gives -120.
    rect->SetOffsetMax({0, -offsetRate * height});
  } else {
    Missing(*this, "UI rectangle");
  }
  for (const auto& entry : bgTrans) {
    engine::RectTransform* background = entry.Get();
    if (background == nullptr) continue;
    background->SetOffsetMax({0, height});
    if (adjustBottom) background->SetOffsetMin({0, 0});
  }
}

void OrvanePanelChangeScript::RemapReferences(const engine::CloneMap& map) {
  // Points a clone's backgrounds at the cloned objects where the map holds them.
  for (auto& entry : bgTrans) entry = map.Remap(entry);
}

void OrvaneScreenAdapt::Awake() {
  if (!UnityPluginTools::IsNotchScreen()) return;
  const float bottom = engine::Screen::GetSafeArea().y;
  engine::Transform* transform = GetTransform();
  for (std::size_t i = 0; i < transform->GetChildCount(); ++i) {
    // Children that have no UI rectangle are skipped.
    if (auto* child = dynamic_cast<engine::RectTransform*>(transform->GetChild(i))) child->SetOffsetMax({0, -bottom});
  }
}

void NotchHalfShift::Start() {
  const std::int32_t height = UnityPluginTools::GetOffsetSafeArea();
  engine::Transform* transform = GetTransform();
  const engine::Vector3 position = transform->GetLocalPosition();
  // The halving is done on integers, so 81 gives 40. The local z is reset to 0.
  transform->SetLocalPosition({position.x, position.y + static_cast<float>(height / 2), 0});
}

void SafeAreaAdjuster::Awake() {
  auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
  if (rect == nullptr) {
    Missing(*this, "UI rectangle");
    return;
  }
  const float scale = CameraAdjust::GetScale();
  // A scale of 1 or less needs no adjustment, so the bars are hidden and the method ends before
  // any mode or IsFullScreen is looked at.
  if (scale <= 1) {
    ShowBar(m_top.Get(), false, 0);
    ShowBar(m_bottom.Get(), false, 0);
    return;
  }
  const float y = rect->GetAnchoredPosition().y;
  // The platform is tested first, so the status bar query runs on iPhones alone. The result guards
  // the top edge in the modes below, whereas the bottom edge moves on other platforms too.
  const bool notchedIPhone = IsIPhone() && UnityPluginTools::StatusBarHidden(false);
  switch (adjustType) {
    case SafeAreaAdjustType::Top:
      if (notchedIPhone) rect->SetAnchoredPosition({0, y - offset});
      break;
    case SafeAreaAdjustType::Bottom:
      rect->SetAnchoredPosition({0, y + offset});
      break;
    case SafeAreaAdjustType::StretchCenter:
      // The stretch modes add to the authored edges, unlike Center, which replaces them.
      if (notchedIPhone) rect->SetOffsetMax({0, rect->GetOffsetMax().y - offset});
      rect->SetOffsetMin({0, rect->GetOffsetMin().y + offset});
      break;
    case SafeAreaAdjustType::StretchTop:
      if (notchedIPhone) rect->SetOffsetMax({0, rect->GetOffsetMax().y - offset});
      break;
    case SafeAreaAdjustType::StretchBottom:
      rect->SetOffsetMin({0, rect->GetOffsetMin().y + offset});
      break;
    // Center lands here, as does a value outside the enum. Offset 80 at scale 1.25 insets both
    // edges by 100 and makes both bars 100 high.
    default:
      rect->SetOffsetMax({0, -offset * scale});
      rect->SetOffsetMin({0, offset * scale});
      ShowBar(m_top.Get(), true, offset * scale);
      ShowBar(m_bottom.Get(), true, offset * scale);
      break;
  }
  // Runs after the mode so that it overrides the top edge set there; a bottom inset stays.
  if (IsFullScreen) rect->SetOffsetMax({0, 0});
}

void SafeAreaAdjuster::ShowBar(engine::UI::Image* bar, bool shown, float height) {
  if (bar == nullptr) return;
  bar->GetGameObject()->SetActive(shown);
  // The height matters for a visible bar only, so hiding callers pass 0.
  if (!shown) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(bar->GetTransform())) rect->SetSizeDelta({0, height});
}

void SafeAreaAdjuster::RemapReferences(const engine::CloneMap& map) {
  m_top = map.Remap(m_top);
  m_bottom = map.Remap(m_bottom);
}

void ScaleToParentWidth::OnEnable() {
  engine::Transform* parent = GetTransform()->GetParent();
  // Looked up at each enabling, so a component that was moved and enabled again follows its new
  // parent.
  parent_ = dynamic_cast<engine::RectTransform*>(parent);
  if (!parent_) {
    Missing(*this, "parent UI rectangle");
    SetEnabled(false);
  }
}

void ScaleToParentWidth::Update() {
  engine::RectTransform* parent = parent_.Get();
  if (parent == nullptr) return;
  const float width = parent->GetSizeDelta().x;
  // lastWidth_ starts at -1, so the first real width gets through. After that the scale is written
  // only when the parent's width changes, and a new m_OriginSize waits for such a change.
  if (width == lastWidth_) return;
  lastWidth_ = width;
  if (m_OriginSize == 0) {
    // A zero origin size would give an infinite scale: the scale stays as it is.
    if (!zeroSizeLogged_) Missing(*this, "origin size (m_OriginSize is 0)");
    zeroSizeLogged_ = true;
    return;
  }
  // A parent 540 wide with an origin size of 1080 gives a scale of 0.5 on all three axes.
  const float k = width / static_cast<float>(m_OriginSize);
  GetTransform()->SetLocalScale({k, k, k});
}

void StretchToScreenWidth::Awake() {
  auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
  if (rect == nullptr) return;
  // The height part is read back and kept.
  rect->SetSizeDelta({static_cast<float>(engine::Screen::GetWidth()), rect->GetSizeDelta().y});
}

}  // namespace club
