#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace engine::UI {

class Graphic;

// Clips the graphics below it to the rectangle of its own graphic (the mask needs one on the
// same object). The mask's graphic itself is drawn only with "show mask graphic".
class Mask : public MonoBehaviour {
 public:
  bool GetShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value);
  // Enabled, active and with a graphic to mask by.
  bool MaskEnabled() const;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override { DirtyGraphic(); }
  void OnDisable() override { DirtyGraphic(); }

 private:
  void DirtyGraphic() const;

  bool showMaskGraphic_ = true;
};

// Clips the graphics on its object and below it to its rectangle; needs no graphic.
class RectMask2D : public MonoBehaviour {
 public:
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine::UI
