// The text label and image operations of the panel manager, on widget addresses.
#include <algorithm>
#include <any>
#include <stdexcept>
#include <vector>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/UIResourceManager.h"
#include "core/events/ClientEventManager.h"
#include "panels/PanelManager.h"
#include "core/text/TextUnescape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/text/Text.h"
#include "ui/text/TextBubbleAutoSize.h"

namespace ClubFramework {

namespace {

using engine::UI::Image;
using engine::UI::Text;

// A group of four counts as a colour only when no part is negative. One negative part, such as -1
// for r, tells SetTextColor to leave that colour alone; NaN fails the test as well.
bool AllNonNegative(float r, float g, float b, float a) { return r >= 0 && g >= 0 && b >= 0 && a >= 0; }

// Splits at every dash and keeps empty fields: "a-b" gives "a" and "b", "a-" gives "a" and "", and
// an empty text gives one empty field. The result thus has at least one element.
std::vector<std::string> SplitDash(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = text.find('-', start);
    fields.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) return fields;
    start = dash + 1;
  }
}

// Gives an empty string when there is no live texture, which callers treat as having no name to
// work with.
std::string TextureName(const Image& image) {
  const engine::Texture* texture = image.GetMainTexture();
  return engine::IsAlive(texture) ? texture->GetName() : std::string();
}

// The default loader, used while PanelManager::spriteLoader is unset. The completion is wrapped in
// the callback type the resource manager takes.
void LoadSpriteThroughFacade(const std::string& textureName, const std::string& spriteName,
                             std::function<void(engine::Sprite*)> completion, engine::UI::Image* image) {
  club::UIResourceManager* facade = club::UIResourceManager::Instance();
  if (facade == nullptr) return;
  facade->LoadSprite(textureName, spriteName, club::SpriteLoadCallback(std::move(completion)), image);
}

// Shared by SetImageValue and SetImageValueAndResize. The image must already show a sprite with a
// named texture, because that texture name is what the loader gets along with the new sprite name;
// without it the call changes nothing.
void ShowSpriteByName(const WidgetAddress& at, const std::string& spriteName, bool resize) {
  LuaBehaviour* behaviour = at.Behaviour();
  if (behaviour == nullptr || spriteName.empty()) return;
  Image* image = behaviour->GetBehaviour<Image>(at.widgetId);
  if (image == nullptr) return;
  const engine::Sprite* shown = image->GetSprite();
  const std::string textureName = TextureName(*image);
  if (shown == nullptr || textureName.empty()) return;
  // Records the wanted sprite before the load begins, since the completion checks against this
  // record and may run at once.
  behaviour->SetImageSprite(image, spriteName);
  // A different sprite hides the image until the load ends, so the old picture is not seen
  // meanwhile. Asking for the sprite already shown causes no flicker.
  if (shown->GetName() != spriteName) image->SetEnabled(false);
  // The load may end after the image or its panel is gone, or after a newer request: the
  // completion holds both weakly and lets only the latest request change the sprite.
  engine::Ref<Image> target(image);
  engine::Ref<LuaBehaviour> owner(behaviour);
  auto completion = [target, owner, resize](engine::Sprite* sprite) {
    Image* alive = target.Get();
    if (alive == nullptr) return;
    // Enabled again whatever the result, so a load that brought no sprite does not leave the image
    // hidden.
    alive->SetEnabled(true);
    LuaBehaviour* requester = owner.Get();
    // If "x" and then "y" are requested, a late answer for "x" no longer matches the record and
    // leaves the sprite alone.
    if (requester != nullptr && engine::IsAlive(sprite) && requester->IsImageSpriteCorrect(alive, sprite->GetName())) {
      alive->SetSprite(sprite);
    }
    // The image is looked up again because the calls above may have destroyed it. The size is
    // taken after the sprite is set, so it fits the new one.
    if (resize && target.Get() != nullptr) alive->SetNativeSize();
  };
  // The conditional yields a temporary loader, which the const reference keeps alive until the
  // function ends.
  const PanelManager::SpriteLoader& load =
      PanelManager::spriteLoader ? PanelManager::spriteLoader : PanelManager::SpriteLoader(&LoadSpriteThroughFacade);
  load(textureName, spriteName, completion, image);
}

}  // namespace

void PanelManager::SetTextValue(const WidgetAddress& at, const std::optional<std::string>& text) {
  Text* label = at.Get<Text>();
  if (label == nullptr) return;
  // Thrown only when the label exists: with no label, a null text passes silently.
  if (!text) throw std::invalid_argument("PanelManager.SetTextValue: the text is null");
  label->SetText(UnescapeText(*text));
}

void PanelManager::SetTextValueAutoSize(const WidgetAddress& at, const std::optional<std::string>& text) {
  Text* label = at.Get<Text>();
  if (label == nullptr) return;
  if (!text) throw std::invalid_argument("PanelManager.SetTextValueAutoSize: the text is null");
  std::string shown;
  shown.reserve(text->size());
  for (std::size_t i = 0; i < text->size(); ++i) {
    // Only a backslash followed by n is turned into a line break; other escapes stay as typed,
    // unlike SetTextValue, which uses UnescapeText. The four characters a\nb become three. The
    // bound check lets a lone backslash at the end be copied as it is.
    if ((*text)[i] == '\\' && i + 1 < text->size() && (*text)[i + 1] == 'n') {
      shown += '\n';
      ++i;
    } else {
      shown += (*text)[i];
    }
  }
  label->SetText(shown);
  engine::GameObject* object = label->GetGameObject();
  // Refreshed after SetText, so the bubble is sized for the new text. Labels without the component
  // just get the text.
  if (auto* bubble = object != nullptr ? object->GetComponent<club::TextBubbleAutoSize>() : nullptr) bubble->Refresh();
}

std::string PanelManager::GetTextValue(const WidgetAddress& at) {
  const Text* label = at.Get<Text>();
  // A missing label and an empty one look the same to the caller; GetTextLength builds on this and
  // measures an empty text then.
  return label != nullptr ? label->GetText() : std::string();
}

std::int32_t PanelManager::GetTextLength(const WidgetAddress& at) { return Utf16Length(GetTextValue(at)); }

float PanelManager::GetTextPreferredWidth(const WidgetAddress& at) {
  Text* label = at.Get<Text>();
  return label != nullptr ? label->GetPreferredWidth() : 0.0f;
}

void PanelManager::SetTextAlignment(const WidgetAddress& at, std::int32_t anchor) {
  if (Text* label = at.Get<Text>()) label->SetAlignment(anchor);
}

// Text, outline and shadow colours are three independent groups, and each is applied only if none
// of its parts is negative. Passing -1 for the outline and shadow parts therefore changes the text
// colour alone.
void PanelManager::SetTextColor(const WidgetAddress& at, float r, float g, float b, float a, float outlineR,
                                float outlineG, float outlineB, float outlineA, float shadowR, float shadowG,
                                float shadowB, float shadowA) {
  Text* label = at.Get<Text>();
  if (label == nullptr) return;
  if (AllNonNegative(r, g, b, a)) label->SetColor({r, g, b, a});
  engine::GameObject* object = label->GetGameObject();
  if (AllNonNegative(outlineR, outlineG, outlineB, outlineA)) {
    if (auto* outline = object->GetComponent<engine::UI::Outline>()) {
      outline->SetEffectColor({outlineR, outlineG, outlineB, outlineA});
    }
  }
  if (AllNonNegative(shadowR, shadowG, shadowB, shadowA)) {
    for (engine::UI::Shadow* shadow : object->GetComponents<engine::UI::Shadow>()) {
      // Outline derives from Shadow, so the component search returns outlines too. They are
      // skipped, or the shadow colour would overwrite the outline colour set above.
      if (dynamic_cast<engine::UI::Outline*>(shadow) == nullptr) {
        shadow->SetEffectColor({shadowR, shadowG, shadowB, shadowA});
      }
    }
  }
}

void PanelManager::SetImageValue(const WidgetAddress& at, const std::string& spriteName) {
  ShowSpriteByName(at, spriteName, false);
}

void PanelManager::SetImageValueAndResize(const WidgetAddress& at, const std::string& spriteName) {
  ShowSpriteByName(at, spriteName, true);
}

std::string PanelManager::GetImageAtlas(const WidgetAddress& at) {
  const Image* image = at.Get<Image>();
  if (image == nullptr) return {};
  const std::string name = TextureName(*image);
  if (name.empty()) return {};
  std::vector<std::string> fields = SplitDash(name);
  // Takes the second dash-separated field: "ui-common-2" gives "common", while a name without a
  // dash is returned whole.
  return fields.size() >= 2 ? fields[1] : name;
}

void PanelManager::ClearImageRef(const WidgetAddress& at) {
  ClearImageRef(at.Behaviour(), at.widgetId);
}

// Gives back the reference that the image's object holds on its sprite. The sprite stays set on
// the image, and an image without one is left out because there is nothing to give back.
void PanelManager::ClearImageRef(LuaBehaviour* behaviour, std::int32_t widgetId) {
  if (!engine::IsAlive(behaviour)) return;
  Image* image = behaviour->GetBehaviour<Image>(widgetId);
  if (image == nullptr || image->GetSprite() == nullptr) return;
  if (club::AssetLoader* loader = club::AssetLoader::Instance()) {
    loader->RemoveInstanceRef(image->GetGameObject(), image->GetSprite());
  }
}

// The colour is packed with red in the top byte of the low 32 bits and alpha in the lowest; higher
// bits are dropped. 0xFF8000FF gives red 1, green 128/255 (about 0.5), blue 0 and alpha 1.
void PanelManager::SetImageColor(const WidgetAddress& at, std::uint64_t rgba) {
  const auto code = static_cast<std::uint32_t>(rgba);
  auto channel = [code](int shift) { return static_cast<float>((code >> shift) & 0xFFu) / 255.0f; };
  SetImageColor(at, channel(24), channel(16), channel(8), channel(0));
}

void PanelManager::SetImageColor(const WidgetAddress& at, float r, float g, float b, float a) {
  if (Image* image = at.Get<Image>()) image->SetColor({r, g, b, a});
}

void PanelManager::SetImageAlpha(const WidgetAddress& at, float alpha) {
  if (Image* image = at.Get<Image>()) image->SetColor({255, 255, 255, alpha});
}

void PanelManager::SetImageEnable(const WidgetAddress& at, bool enabled) {
  if (Image* image = at.Get<Image>()) image->SetEnabled(enabled);
}

void PanelManager::SetImageFillAmount(const WidgetAddress& at, float amount) {
  if (Image* image = at.Get<Image>()) image->SetFillAmount(amount);
}

void PanelManager::SetImageRaycastTarget(const WidgetAddress& at, bool on) {
  if (Image* image = at.Get<Image>()) image->SetRaycastTarget(on);
}

void PanelManager::SetImageAlphaHitTestMinimumThreshold(const WidgetAddress& at, float threshold) {
  if (Image* image = at.Get<Image>()) image->SetAlphaHitTestMinimumThreshold(threshold);
}

// Makes material the image's own and takes over its ownership; null takes the private one off. The
// list keeps at most one entry per image, and a material in it is destroyed once it is replaced or
// its image is gone. The image must not be null.
void PanelManager::GivePrivateMaterial(engine::UI::Image* image, engine::Material* material) {
  // Materials of images that are gone go with them.
  std::erase_if(privateMaterials_, [](PrivateMaterial& held) {
    if (held.image.Get() != nullptr) return false;
    if (engine::Material* orphan = held.material.Get()) engine::Destroy(orphan);
    return true;
  });
  engine::Material* replaced = nullptr;
  auto found = std::find_if(privateMaterials_.begin(), privateMaterials_.end(),
                            [image](const PrivateMaterial& held) { return held.image.Get() == image; });
  if (found != privateMaterials_.end()) {
    // Only remembered here. It is destroyed at the end, after the image has its new material, so
    // the image is not left pointing at a destroyed one.
    replaced = found->material.Get();
    privateMaterials_.erase(found);
  }
  image->SetMaterial(material);
  if (material != nullptr) privateMaterials_.push_back({image, material});
  // Giving the same material again must not destroy it, hence the comparison.
  if (replaced != nullptr && replaced != material) engine::Destroy(replaced);
}

void PanelManager::SetImageGray(const WidgetAddress& at, bool gray) {
  Image* image = at.Get<Image>();
  if (image == nullptr) return;
  if (gray) {
    engine::Shader* shader = engine::Shader::Find(kGrayShaderName);
    // Without the shader the image stays as it is and no notice is sent either.
    if (shader == nullptr) return;
    // Each call makes a new material; the one from an earlier call is destroyed in
    // GivePrivateMaterial, so repeated calls do not pile up.
    GivePrivateMaterial(image, engine::Material::New(shader));
  } else {
    GivePrivateMaterial(image, nullptr);
  }
  // Checked first, so the object path is not built when nobody registered a notice.
  if (imageGrayNotices_.empty()) return;
  const std::string path = ObjectPath(image->GetGameObject());
  // The first registered ending that fits wins, compared as plain text: the path "Root/Panel/Icon"
  // matches "Panel/Icon".
  const auto ending = std::find_if(imageGrayNotices_.begin(), imageGrayNotices_.end(),
                                   [&path](const std::string& notice) { return path.ends_with(notice); });
  if (ending == imageGrayNotices_.end()) return;
  using TessorEngine::ClientEvents::ClientEventManager;
  if (ClientEventManager::IsReleased()) return;
  if (ClientEventManager* hub = ClientEventManager::Instance()) {
    // The event carries the registered ending, not the full path, followed by the flag. Receivers
    // must read them as std::string and bool, in that order.
    hub->PushImmediateEvent(GameEventID_Task_GuideImageGrayChange,
                            std::vector<std::any>{std::any(*ending), std::any(gray)});
  }
}

void PanelManager::SetMaterial(const WidgetAddress& at, const std::string& /*materialName*/) {
  Image* image = at.Get<Image>();
  if (image == nullptr) return;
  const engine::Material* current = image->GetMaterial();
  if (current == nullptr) return;
  // The copy is made before the call, while the current material still exists; if that one was
  // private, it is destroyed during the swap.
  GivePrivateMaterial(image, engine::Material::NewCopy(*current));
}

void PanelManager::SetMaterialAttributeValueByName(const WidgetAddress& at, const std::string& property, float value) {
  Image* image = at.Get<Image>();
  if (image == nullptr) return;
  // Writes to whatever material the image has now. Call SetMaterial first when the change is meant
  // for this image alone.
  if (engine::Material* material = image->GetMaterial()) material->SetFloat(property, value);
}

}  // namespace ClubFramework
