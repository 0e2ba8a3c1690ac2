#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"

namespace engine::UI {
class Image;
}

namespace club {

// The small components that screen authors put on cameras, canvases and UI elements to fit the
// screens authored for 1080 x 1920 to the device: a wider camera, a letterboxed panel, content
// moved out of the screen cut-out band. Each acts once when it is made or starts, except
// ScaleToParentWidth, which follows its parent every frame. A missing part (camera, canvas scaler,
// UI rectangle) is logged and changes nothing.

// Sets the canvas scaler on its object to match the height.
class CanvasMatchHeight : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Start() override;
};

// Widens the orthographic camera on its object by the shared scale factor.
class OrvaneOgCameracSizeScript : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
};

// On a notched screen, lowers the top edge of its panel by offsetRate times the safe-area offset
// and raises the top edge of its backgrounds by the offset (and, with adjustBottom, pins their
// bottom edge).
class OrvanePanelChangeScript : public engine::MonoBehaviour {
 public:
  float offsetRate = 1;
  std::vector<engine::Ref<engine::RectTransform>> bgTrans;
  bool adjustBottom = false;

  void Apply();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::RectTransform> rect_;
};

// On a notched screen, lowers the top edge of every direct child with a UI rectangle by the lower
// edge of the screen's safe area.
class OrvaneScreenAdapt : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
};

// Moves its object up by half the safe-area offset (whole pixels).
class NotchHalfShift : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Start() override;
};

enum class SafeAreaAdjustType : std::int32_t {
  Top = 0,
  Bottom = 1,
  Center = 2,
  StretchCenter = 3,
  StretchTop = 4,
  StretchBottom = 5,
};

// Fits a panel on a device narrower than the design: moves or insets it by `offset` by mode; in
// mode Center it insets both edges by offset times the scale and shows the filler bars that size.
// On a device as wide as the design the bars are hidden and nothing moves.
class SafeAreaAdjuster : public engine::MonoBehaviour {
 public:
  SafeAreaAdjustType adjustType = SafeAreaAdjustType::Top;
  float offset = 80;
  engine::Ref<engine::UI::Image> m_top;
  engine::Ref<engine::UI::Image> m_bottom;
  bool IsFullScreen = false;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;

 private:
  static void ShowBar(engine::UI::Image* bar, bool shown, float height);
};

// Keeps its scale at the parent's width divided by m_OriginSize, following the parent every frame.
class ScaleToParentWidth : public engine::MonoBehaviour {
 public:
  std::int32_t m_OriginSize = 1080;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> parent_;
  float lastWidth_ = -1;
  bool zeroSizeLogged_ = false;
};

// Makes its UI rectangle as wide as the screen.
class StretchToScreenWidth : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
};

}  // namespace club
