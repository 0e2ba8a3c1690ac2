// Icons, web pictures, textures by name and camera render textures on the panels' icon and
// raw-image components.
#include <algorithm>
#include <exception>
#include <string>

#include "assets/web/LoadWebImageMgr.h"
#include "panels/PanelManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Texture.h"
#include "platform/engine/ui/RawImage.h"
#include "ui/widgets/AvatarRtManager.h"
#include "ui/widgets/UIIcon.h"
#include "ui/widgets/UIRawImage.h"

namespace ClubFramework {

namespace {

// Tells only that the icon's own object shows some texture. Which address it belongs to is for the
// caller to compare.
bool ShowsTexture(const club::UIIcon& icon) {
  const engine::GameObject* object = icon.GetGameObject();
  const auto* raw = object != nullptr ? object->GetComponent<engine::UI::RawImage>() : nullptr;
  return raw != nullptr && raw->GetTexture() != nullptr;
}

// Hands the render texture of the AvatarRtManager on the active object of that name or path to
// the raw image; nothing when there is no such object or component.
void ShowAvatarTexture(const WidgetAddress& at, const std::string& objectName,
                       void (club::UIRawImage::*show)(engine::RenderTexture*)) {
  // The target widget is checked first, so the search for the object by name is skipped when there
  // is nothing to show it on.
  club::UIRawImage* raw = at.Get<club::UIRawImage>();
  if (raw == nullptr) return;
  engine::GameObject* object = engine::GameObject::Find(objectName);
  auto* target = object != nullptr ? object->GetComponent<club::AvatarRtManager>() : nullptr;
  // The member pointer picks how the texture is put on, so SetRT and SetMatRT share the whole
  // lookup and differ in this call alone.
  if (target != nullptr) (raw->*show)(target->m_rendertexture.Get());
}

}  // namespace

void PanelManager::SetIcon(const WidgetAddress& at, const std::string& iconName) {
  // An empty name leaves the present icon as it is; it does not clear it.
  if (iconName.empty()) return;
  if (auto* icon = at.Get<club::UIIcon>()) icon->SetIcon(iconName);
}

void PanelManager::SetGrey(const WidgetAddress& at, bool grey) {
  if (auto* icon = at.Get<club::UIIcon>()) icon->SetGrey(grey);
}

// True while a load of this address for this icon has not been answered. Entries of destroyed
// icons are dropped first, which keeps the shared list from growing with panels that closed during
// a load.
bool PanelManager::IsWebRequestPending(const club::UIIcon* icon, const std::string& url) {
  std::erase_if(webRequests_, [](const WebRequest& request) { return !request.icon; });
  return std::any_of(webRequests_.begin(), webRequests_.end(), [&](const WebRequest& request) {
    return request.icon.Get() == icon && request.url == url;
  });
}

// Removes every entry of the pair, so asking twice leaves nothing behind. A null icon is allowed:
// the answer for a destroyed icon passes null, and then just the dead entries go.
void PanelManager::EndWebRequest(const club::UIIcon* icon, const std::string& url) {
  std::erase_if(webRequests_, [&](const WebRequest& request) {
    return !request.icon || (request.icon.Get() == icon && request.url == url);
  });
}

// The icon's web address is the mark of what is wanted now, and each answer is checked against it.
// An empty address is ignored and keeps the current picture.
void PanelManager::SetWebTexture(const WidgetAddress& at, const std::string& url) {
  if (url.empty()) return;
  club::UIIcon* icon = at.Get<club::UIIcon>();
  if (icon == nullptr) return;
  // The same address again loads nothing while its picture is shown or on its way; after
  // ClearWebTexture it is asked for again.
  if (icon->GetWebUrl() == url && (ShowsTexture(*icon) || IsWebRequestPending(icon, url))) return;
  // Set before the load starts, because the callback compares against it and may run inside
  // LoadImage.
  icon->SetWebUrl(url);
  try {
    club::LoadWebImageMgr* pictures = club::LoadWebImageMgr::Instance();
    if (pictures == nullptr) return;
    // Recorded before LoadImage for the same reason: an entry added after an immediate answer
    // would stay and make the address look pending.
    webRequests_.push_back({engine::Ref<club::UIIcon>(icon), url});
    // The callback holds the icon weakly, since the panel may close before the picture arrives.
    engine::Ref<club::UIIcon> wanted(icon);
    pictures->LoadImage(url, club::LoadWebImageMgr::TextureCallback([wanted, url](engine::Texture2D* texture) {
      club::UIIcon* shown = wanted.Get();
      // Ends the request before any of the returns below, so a failed or unwanted answer does not
      // stay pending.
      EndWebRequest(shown, url);
      if (texture == nullptr) return;
      // If address A is asked for and then B before A arrives, the answer for A finds B on the
      // icon and gives its texture back, and the answer for B is shown.
      if (shown == nullptr || shown->GetWebUrl() != url) {
        // No longer wanted: the use this answer counted goes back.
        if (club::LoadWebImageMgr* manager = club::LoadWebImageMgr::Instance()) manager->ReleaseImage(texture);
        return;
      }
      shown->ClearWebTexture();
      shown->SetWebTexture(texture);
    }));
  } catch (const std::exception& error) {
    // A load that threw will not answer, so its entry is removed here.
    EndWebRequest(icon, url);
    engine::Console::LogError(std::string("SetWebTexture Exception e = ") + error.what());
  }
}

void PanelManager::ClearWebTexture(const WidgetAddress& at) {
  if (auto* icon = at.Get<club::UIIcon>()) icon->ClearWebTexture();
}

void PanelManager::SetTexture(const WidgetAddress& at, const std::string& textureName, const System::Action& onShown) {
  if (textureName.empty()) return;
  club::UIRawImage* raw = at.Get<club::UIRawImage>();
  if (raw == nullptr) return;
  // An unset action becomes an empty std::function, so the receiver can test for it; wrapping it
  // in the lambda would hide that there is nothing to call.
  raw->SetTexture(textureName, onShown ? std::function<void()>([onShown] { onShown(); }) : std::function<void()>());
}

void PanelManager::SetRT(const WidgetAddress& at, const std::string& objectName) {
  ShowAvatarTexture(at, objectName, &club::UIRawImage::SetRT);
}

void PanelManager::SetMatRT(const WidgetAddress& at, const std::string& objectName) {
  ShowAvatarTexture(at, objectName, &club::UIRawImage::SetMatRT);
}

void PanelManager::SetGray(const WidgetAddress& at, bool gray) {
  // The scale runs opposite to the flag: gray sends 0 and normal sends 1. SetGrayValu passes its
  // number straight through on that same scale.
  if (auto* raw = at.Get<club::UIRawImage>()) raw->SetGrayValue(gray ? 0.0f : 1.0f);
}

void PanelManager::SetGrayValu(const WidgetAddress& at, float value) {
  if (auto* raw = at.Get<club::UIRawImage>()) raw->SetGrayValue(value);
}

void PanelManager::SetGrayColor(const WidgetAddress& at, float r, float g, float b, float a) {
  if (auto* raw = at.Get<club::UIRawImage>()) raw->SetGrayColor(r, g, b, a);
}

void PanelManager::SetMaterialAttributeByAttributeName(const WidgetAddress& at, const std::string& property,
                                                       float value) {
  if (auto* raw = at.Get<club::UIRawImage>()) raw->SetMaterialAttribute(property, value);
}

void PanelManager::SetTextureMaterial(const WidgetAddress& at, const std::string& materialName) {
  if (auto* raw = at.Get<club::UIRawImage>()) raw->SetTextureMaterial(materialName);
}

void PanelManager::ClearTexrueRef(const WidgetAddress& at) {
  if (auto* raw = at.Get<club::UIRawImage>()) raw->ClearTexture();
}

}  // namespace ClubFramework
