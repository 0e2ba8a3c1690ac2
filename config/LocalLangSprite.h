#pragma once

#include <memory>
#include <string>

#include "core/events/ClientEvent.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Sprite;
namespace UI {
class Image;
}
}  // namespace engine

namespace club {

// Shows a sprite from the atlas of the current language on the image widget of its object: the
// atlas locator's part from its first '_' on is replaced by "_" and the language (lower-cased), and
// the sprite is loaded through the UI resource facade. Reloads on every language change (client
// event 5001). Main thread only.
class LocalLangSprite : public engine::MonoBehaviour {
 public:
  std::string m_sprite_name;
  std::string m_mantexturename;

  // Stores both; no reload.
  void SetNames(const std::string& spriteName, const std::string& atlasLocator);
  void Refresh();
  void SetSprite(engine::Sprite* sprite);
  void OnLanguageChanged(TessorEngine::ClientEvents::ClientEvent& event);

  // The locator for a language ("..._english" -> "..._french"); without '_' unchanged.
  static std::string Localise(const std::string& locator, const std::string& language);

 protected:
  // Copies carry the template's settings, not the source's widget or listening state.
  std::shared_ptr<engine::Component> Clone() const override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::UI::Image> image_;
  bool listening_ = false;
};

}  // namespace club
