/*
 * Shows a named icon on a raw image, either as a texture loaded for it or as a counted cell of a
 * shared atlas. In atlas mode SetIcon takes a cell and ReleaseHeldIcon gives it back; disabling
 * the component returns the cell but keeps the name, from which enabling fetches it again. Web
 * pictures arrive through SetWebTexture and leave through ClearWebTexture. Greying swaps in
 * material copies that this component makes and destroys itself.
 */
#include "ui/widgets/UIIcon.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "assets/loaders/AssetLoader.h"
#include "assets/web/LoadWebImageMgr.h"
#include "assets/atlas/RenderTextureAtlas.h"
#include "assets/loaders/UIResourceManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/RawImage.h"

namespace club {

// The held cell, the names and the material copies stay at their defaults, so a copy never gives
// back a cell that the original counted.
UIIcon::UIIcon(const UIIcon& other)
    : engine::MonoBehaviour(other), mGroup(other.mGroup), m_isurl(other.m_isurl), textureMode(other.textureMode) {}

engine::UI::RawImage* UIIcon::RawImage() {
  if (!rawImageLooked_) {
    // Set before the lookup, so the search and the hiding below happen once: a missing raw image
    // is not looked for again, and a later call cannot hide a picture that has arrived.
    rawImageLooked_ = true;
    rawImage_ = GetComponent<engine::UI::RawImage>();
    // Web pictures stay invisible until one arrives.
    if (engine::UI::RawImage* raw = rawImage_.Get(); raw != nullptr && mGroup == WebTextureGroup) {
      engine::Color colour = raw->GetColor();
      colour.a = 0;
      raw->SetColor(colour);
    }
  }
  return rawImage_.Get();
}

void UIIcon::Awake() {
  RawImage();
}

std::shared_ptr<RenderTextureAtlas> UIIcon::Atlas() {
  // An atlas that has been released cannot serve cells any more, so it is dropped and the lookup
  // is asked again. The result is null when no lookup is installed.
  if (atlas_ && atlas_->IsReleased()) atlas_.reset();
  if (!atlas_ && loadRenderTextureAtlas) atlas_ = loadRenderTextureAtlas(mGroup, m_isurl);
  return atlas_;
}

void UIIcon::ReleaseHeldIcon() {
  if (!holdsIcon_) return;
  // Cleared before the release, so the count is given back once even if ReleaseIcon throws. The
  // cell goes to heldAtlas_, not atlas_, because atlas_ may have been dropped or replaced since;
  // if the holding atlas is gone there is nothing to return.
  holdsIcon_ = false;
  std::shared_ptr<RenderTextureAtlas> atlas = heldAtlas_.lock();
  heldAtlas_.reset();
  if (!atlas) return;
  try {
    atlas->ReleaseIcon(iconName_);
  } catch (const std::exception& error) {
    engine::Console::LogError(error.what(), this);
  }
}

void UIIcon::SetIcon(const std::string& name) {
  if (textureMode) {
    engine::UI::RawImage* raw = RawImage();
    if (raw == nullptr) return;
    UIResourceManager* resources = UIResourceManager::Instance();
    if (resources == nullptr) return;
    // The load may finish after the image is gone, so the callbacks hold this reference and test
    // it instead of using the raw pointer.
    engine::Ref<engine::UI::RawImage> target(raw);
    if (m_isurl) {
      resources->LoadWebTexture(mGroup, name, raw->GetGameObject(),
                                TextureFlagCallback([target](engine::Texture2D* texture, bool) {
                                  if (engine::UI::RawImage* shown = target.Get()) shown->SetTexture(texture);
                                }));
    } else {
      resources->LoadIcon(name, raw->GetGameObject(), TextureFlagCallback([target](engine::Texture2D* texture, bool ok) {
                            engine::UI::RawImage* shown = target.Get();
                            if (!ok || shown == nullptr) return;
                            // The replaced texture gives up its reference for this object. The
                            // same texture arriving again is left alone, as it stays on show.
                            if (engine::Texture* old = shown->GetTexture(); old != nullptr && old != texture) {
                              if (AssetLoader* loader = AssetLoader::Instance()) {
                                loader->RemoveInstanceRef(shown->GetGameObject(), old);
                              }
                            }
                            shown->SetTexture(texture);
                          }));
    }
    return;
  }

  std::shared_ptr<RenderTextureAtlas> atlas = Atlas();
  if (!atlas) return;
  const bool enabled = IsActiveAndEnabled();
  // Must come before iconName_ changes, because the release passes iconName_ to the atlas: going
  // from "a" to "b" has to release "a". While disabled just the name is stored, and OnEnable takes
  // the cell.
  if (enabled) ReleaseHeldIcon();
  iconName_ = name;
  if (!enabled) return;
  engine::Material* material = nullptr;
  engine::Rect uvRect;
  if (!atlas->GetIcon(name, "", material, uvRect)) {
    // The old cell is given back: left on the image it would show whatever takes the cell next.
    if (engine::UI::RawImage* raw = RawImage()) {
      raw->SetMaterial(nullptr);
      raw->SetUVRect(uvRect);
    }
    if (!refusalLogged_) {
      refusalLogged_ = true;
      engine::Console::LogWarning("UIIcon: the atlas of group \"" + mGroup + "\" has no cell for \"" + name +
                                      "\"; the icon shows nothing",
                                  this);
    }
    return;
  }
  refusalLogged_ = false;
  // From here the atlas counts this icon under iconName_, so the flag and heldAtlas_ are set
  // together for the later release.
  holdsIcon_ = true;
  heldAtlas_ = atlas;
  if (engine::UI::RawImage* raw = RawImage()) {
    raw->SetMaterial(material);
    raw->SetUVRect(uvRect);
  }
}

void UIIcon::SetGroup(const std::string& group) {
  // The same group returns early, which spares giving the cell back and fetching it again.
  if (group == mGroup) return;
  ReleaseHeldIcon();
  mGroup = group;
  atlas_.reset();
  if (!iconName_.empty()) SetIcon(iconName_);
}

void UIIcon::SetWebTexture(engine::Texture* texture) {
  engine::UI::RawImage* raw = RawImage();
  if (raw == nullptr) {
    engine::Console::LogWarning("m_RawImage is null", this);
    return;
  }
  raw->SetTexture(texture);
  engine::Color colour = raw->GetColor();
  colour.a = 255;
  raw->SetColor(colour);
}

void UIIcon::ClearWebTexture() {
  engine::UI::RawImage* raw = RawImage();
  // An empty address means the texture did not come from a web request, so it is not handed to the
  // picture manager.
  if (webUrl_.empty() || raw == nullptr || raw->GetTexture() == nullptr) return;
  if (engine::Application::IsPlaying()) {
    if (LoadWebImageMgr* pictures = LoadWebImageMgr::Instance()) pictures->ReleaseImage(raw->GetTexture());
  }
  raw->SetTexture(nullptr);
  engine::Color colour = raw->GetColor();
  colour.a = 0;
  raw->SetColor(colour);
}

void UIIcon::DestroyWebGreyMaterial() {
  engine::DestroyImmediate(webGreyMaterial_.Get());
  webGreyMaterial_.Reset();
}

void UIIcon::SetGrey(bool grey) {
  engine::UI::RawImage* raw = RawImage();
  if (raw == nullptr) return;
  float lerp = 1;
  if (mGroup == WebTextureGroup) {
    if (!grey) {
      raw->SetMaterial(nullptr);
      DestroyWebGreyMaterial();
      return;
    }
    engine::Shader* shader = engine::Shader::Find(RenderTextureAtlas::GrayShaderName);
    if (shader == nullptr) return;
    // The copy made by the previous call goes; nobody else shows it.
    engine::Material* material = engine::Material::New(shader);
    // The new material goes on the image before the previous copy is destroyed, so the image is
    // not left with a destroyed material.
    raw->SetMaterial(material);
    DestroyWebGreyMaterial();
    webGreyMaterial_ = material;
    lerp = GreyLerp;
  } else if (grey) {
    // Kept on the first grey call only; a second one would otherwise take the grey copy for the
    // original. The grey copy is made once and used again by later calls.
    if (!keptMaterial_) keptMaterial_ = raw->GetMaterial();
    if (!greyCopy_ && keptMaterial_) greyCopy_ = engine::Material::NewCopy(*keptMaterial_);
    raw->SetMaterial(greyCopy_.Get());
    lerp = GreyLerp;
  } else if (keptMaterial_) {
    raw->SetMaterial(keptMaterial_.Get());
    // Emptied so that the next greying keeps whatever material is shown at that time.
    keptMaterial_.Reset();
  }
  // Greying writes 0.3 to the copy, never to the kept material; ungreying puts the kept material
  // back and writes 1 to it. An ungreyed web picture has returned above.
  if (engine::Material* material = raw->GetMaterial()) material->SetFloat("_Lerp", lerp);
}

void UIIcon::OnEnable() {
  if (!textureMode && !iconName_.empty()) SetIcon(iconName_);
}

void UIIcon::OnDisable() {
  if (!atlas_) return;
  // The name survives on purpose, since OnEnable shows the icon again from it.
  if (!iconName_.empty()) {
    webUrl_.clear();
    ReleaseHeldIcon();
  }
  atlas_.reset();
}

void UIIcon::OnDestroy() {
  ClearWebTexture();
  ReleaseHeldIcon();
  // The kept material was not made here, so it is only let go; the two grey copies are this
  // component's own and are destroyed.
  keptMaterial_.Reset();
  engine::DestroyImmediate(greyCopy_.Get());
  greyCopy_.Reset();
  DestroyWebGreyMaterial();
  atlas_.reset();
}

void UIIcon::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  fields["mGroup"] = mGroup;
  fields["m_isurl"] = m_isurl;
  fields["textureMode"] = textureMode;
  fields["icon"] = iconName_;
}

}  // namespace club
