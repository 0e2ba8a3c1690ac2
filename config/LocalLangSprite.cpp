/*
 * Keeps an image's sprite in step with the player's language. Awake subscribes to the language
 * event, Start finds the image and makes the first load, and each later event runs Refresh again.
 * Refresh rewrites the atlas locator for the current language and requests the sprite, which
 * reaches the image through SetSprite.
 */
#include "config/LocalLangSprite.h"

#include <algorithm>
#include <cctype>

#include "assets/loaders/UIResourceManager.h"
#include "config/LanguageManager.h"
#include "core/events/ClientEventManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace club {

namespace {

using TessorEngine::ClientEvents::ClientEventManager;
// LanguageManager raises the event given to its SetLanguageChangedEvent; a switch is heard here
// only when that is the same number.
constexpr int kLanguageChangedEvent = 5001;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// Cuts at the first underscore: "ui_icons_english" with "French" gives "ui_french". The result can
// be localised again, since its prefix is kept.
std::string LocalLangSprite::Localise(const std::string& locator, const std::string& language) {
  const std::size_t underscore = locator.find('_');
  if (underscore == std::string::npos) return locator;
  return Lower(locator.substr(0, underscore) + "_" + language);
}

std::shared_ptr<engine::Component> LocalLangSprite::Clone() const {
  auto copy = std::make_shared<LocalLangSprite>();
  copy->m_sprite_name = m_sprite_name;
  copy->m_mantexturename = m_mantexturename;
  return copy;
}

void LocalLangSprite::Awake() {
  // The listening_ check keeps a repeated Awake from subscribing twice.
  if (!engine::Application::IsPlaying() || listening_) return;
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    events->AddListener(kLanguageChangedEvent, ClientEventManager::EventDelegate(this, &LocalLangSprite::OnLanguageChanged));
    listening_ = true;
  }
}

void LocalLangSprite::Start() {
  if (!engine::Application::IsPlaying()) return;
  image_ = GetGameObject()->GetComponent<engine::UI::Image>();
  Refresh();
}

void LocalLangSprite::OnDestroy() {
  // Once the event hub is released there is nothing left to unsubscribe from.
  if (!listening_ || ClientEventManager::IsReleased()) return;
  listening_ = false;
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    // Names the same object and method as in Awake, to match that subscription.
    events->RemoveListener(kLanguageChangedEvent, ClientEventManager::EventDelegate(this, &LocalLangSprite::OnLanguageChanged));
  }
}

void LocalLangSprite::SetNames(const std::string& spriteName, const std::string& atlasLocator) {
  m_sprite_name = spriteName;
  m_mantexturename = atlasLocator;
}

void LocalLangSprite::OnLanguageChanged(TessorEngine::ClientEvents::ClientEvent&) { Refresh(); }

void LocalLangSprite::Refresh() {
  if (m_mantexturename.empty()) return;
  LanguageManager* language = LanguageManager::Instance();
  // Overwrites the locator itself, so the next change starts from this one. Without a language
  // manager it is used as it stands.
  if (language != nullptr) m_mantexturename = Localise(m_mantexturename, language->CurrentLanguage());
  UIResourceManager* resources = UIResourceManager::Instance();
  if (resources == nullptr) return;
  // The load outlives a component destroyed meanwhile when there is no image to own it.
  engine::Ref<LocalLangSprite> self = this;
  resources->LoadSprite(m_mantexturename, m_sprite_name, SpriteLoadCallback([self](engine::Sprite* sprite) {
                          if (LocalLangSprite* component = self.Get()) component->SetSprite(sprite);
                        }),
                        image_.Get());
}

void LocalLangSprite::SetSprite(engine::Sprite* sprite) {
  // The image may be absent or gone by the time the load finishes; the sprite is then ignored.
  if (engine::UI::Image* image = image_.Get()) image->SetSprite(sprite);
}

}  // namespace club
