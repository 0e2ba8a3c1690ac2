/*
 * Puts loaded textures, render textures, colours and materials on one raw image, which each
 * operation fetches through GetRawImage. Grey values go onto a material copy made by ShowCopy, of
 * which at most one is owned at a time. In each swap the image gets its new material before the
 * old copy is destroyed.
 */
#include "ui/widgets/UIRawImage.h"

#include "assets/loaders/UIResourceManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/RawImage.h"

namespace club {

engine::UI::RawImage* UIRawImage::GetRawImage() {
  // The search repeats while the reference is empty, so a raw image added after Awake is still
  // found.
  if (!rawImage_) rawImage_ = GetComponent<engine::UI::RawImage>();
  return rawImage_.Get();
}

void UIRawImage::SetTexture(const std::string& name, std::function<void()> callback) {
  engine::UI::RawImage* raw = GetRawImage();
  if (raw == nullptr) return;
  // Kept in the component and not in the load, so overlapping loads share it: after calls with
  // callbacks A and then B, the first texture to arrive already runs B.
  callback_ = std::move(callback);
  UIResourceManager* resources = UIResourceManager::Instance();
  if (resources == nullptr) return;
  // The component may be gone when the texture arrives, so the load callback goes through this
  // reference and stops when it is empty.
  engine::Ref<UIRawImage> self(this);
  resources->LoadTexture(name, TextureLoadCallback([self](engine::Texture2D* texture) {
                           UIRawImage* component = self.Get();
                           if (texture == nullptr || component == nullptr) return;
                           engine::UI::RawImage* shown = component->GetRawImage();
                           if (shown == nullptr) return;
                           shown->SetTexture(texture);
                           // The callback may set another one: call a copy.
                           if (std::function<void()> callback = component->callback_) callback();
                         }),
                         raw);
}

void UIRawImage::SetRT(engine::RenderTexture* texture) {
  if (engine::UI::RawImage* raw = GetRawImage()) raw->SetTexture(texture);
}

// Callers check for a raw image first; this method relies on it.
engine::Material* UIRawImage::ShowCopy() {
  engine::UI::RawImage* raw = GetRawImage();
  // The current material may be ownCopy_ itself, so it is copied before that one is destroyed.
  // Values set earlier, such as "_Color", therefore carry over into the new copy.
  engine::Material* copy = engine::Material::NewCopy(*raw->GetMaterial());
  raw->SetMaterial(copy);
  engine::DestroyImmediate(ownCopy_.Get());
  ownCopy_ = copy;
  return copy;
}

void UIRawImage::SetGrayValue(float value) {
  if (GetRawImage() == nullptr) return;
  ShowCopy()->SetFloat("_Lerp", value);
}

void UIRawImage::SetGrayColor(float r, float g, float b, float a) {
  engine::UI::RawImage* raw = GetRawImage();
  if (raw == nullptr) return;
  // Writes straight into the shown material, so without an own copy the change lands on the
  // material the image was given.
  if (engine::Material* material = raw->GetMaterial()) material->SetColor("_Color", {r, g, b, a});
}

void UIRawImage::SetMaterialAttribute(const std::string& property, float value) {
  engine::UI::RawImage* raw = GetRawImage();
  if (raw == nullptr) return;
  engine::Material* material = raw->GetMaterial();
  if (material != nullptr && material->HasProperty(property)) material->SetFloat(property, value);
}

void UIRawImage::SetTextureMaterial(const std::string& /*name*/) {
  if (GetRawImage() != nullptr) ShowCopy();
}

void UIRawImage::ClearTexture() {
  engine::UI::RawImage* raw = GetRawImage();
  if (raw != nullptr && raw->GetTexture() != nullptr) raw->SetTexture(nullptr);
}

void UIRawImage::SetColor(float r, float g, float b, float a) {
  if (engine::UI::RawImage* raw = GetRawImage()) raw->SetColor({r, g, b, a});
}

void UIRawImage::SetMaterial(engine::Material* material) {
  engine::UI::RawImage* raw = GetRawImage();
  if (raw == nullptr) return;
  raw->SetMaterial(material);
  // Passing in the own copy again keeps it, because destroying it would take away the material
  // just shown. With another material the copy is no longer on show and can go.
  if (ownCopy_ && ownCopy_.Get() != material) {
    engine::DestroyImmediate(ownCopy_.Get());
    ownCopy_.Reset();
  }
}

void UIRawImage::OnDestroy() {
  // The texture is only taken off the image, while the material copy is destroyed because this
  // component made it.
  ClearTexture();
  engine::DestroyImmediate(ownCopy_.Get());
  ownCopy_.Reset();
}

}  // namespace club
