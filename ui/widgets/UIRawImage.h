#pragma once

#include <functional>
#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/ui/RawImage.h"


namespace club {

// Shows textures by name, render textures and grey or tinted materials on the raw image of its
// object. Each operation does nothing without a raw image. The material copies it makes are its
// own: a new copy replaces (and destroys) the one before, and they go with the component.
class UIRawImage : public engine::MonoBehaviour {
 public:
  UIRawImage() = default;
  UIRawImage(const UIRawImage& other) : engine::MonoBehaviour(other) {}

  // Remembers the callback (replacing the one before) and loads the texture by name; an arriving
  // texture is shown and then the callback remembered at that moment runs. A failed load calls
  // nothing.
  void SetTexture(const std::string& name, std::function<void()> callback);
  void SetRT(engine::RenderTexture* texture);
  void SetMatRT(engine::RenderTexture* texture) { SetRT(texture); }
  // A new copy of the current material with "_Lerp" set.
  void SetGrayValue(float value);
  // "_Color" of the current material, not copied.
  void SetGrayColor(float r, float g, float b, float a);
  // When the current material has the property.
  void SetMaterialAttribute(const std::string& property, float value);
  // A new copy of the current material; the name has no effect.
  void SetTextureMaterial(const std::string& name);
  void ClearTexture();
  void SetColor(float r, float g, float b, float a);
  void SetMaterial(engine::Material* material);

  engine::UI::RawImage* GetRawImage();
  // The copy this component made and still shows (null when none).
  engine::Material* GetOwnMaterial() const { return ownCopy_.Get(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override { GetRawImage(); }
  void OnDestroy() override;

 private:
  // Shows a copy of the current material and destroys the previous own copy.
  engine::Material* ShowCopy();

  engine::Ref<engine::UI::RawImage> rawImage_;
  std::function<void()> callback_;
  engine::Ref<engine::Material> ownCopy_;
};

}  // namespace club
