/*
 * Keeps a text widget in step with a localisation key and the current language. Awake finds the
 * widget, Start subscribes to the language event, and OnEnable, SetKey and the event all lead to
 * Refresh, which looks up the record and writes its text. The listening_ flag pairs the
 * subscription with its removal in OnDestroy.
 */
#include "config/OrvaneLocalLangText.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "config/records/Records.pb.h"
#include "core/events/ClientEventManager.h"
#include "core/text/TextUnescape.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

namespace {

using TessorEngine::ClientEvents::ClientEventManager;

}  // namespace

std::string OrvaneLocalLangText::Unescape(const std::string& text) { return ClubFramework::UnescapeText(text); }

std::shared_ptr<engine::Component> OrvaneLocalLangText::Clone() const {
  auto copy = std::make_shared<OrvaneLocalLangText>();
  copy->Key = Key;
  copy->sysLanguage = sysLanguage;
  return copy;
}

void OrvaneLocalLangText::Awake() {
  txtContent_ = GetGameObject()->GetComponent<engine::UI::Text>();
}

void OrvaneLocalLangText::Start() {
  // A repeated Start must not subscribe twice. The flag is set only if there was a manager to
  // subscribe to, so OnDestroy has nothing to undo otherwise.
  if (listening_) return;
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    events->AddListener(LanguageChangedEvent, ClientEventManager::EventDelegate(this, &OrvaneLocalLangText::OnLanguageChanged));
    listening_ = true;
  }
}

void OrvaneLocalLangText::OnEnable() { Refresh(); }

void OrvaneLocalLangText::OnDestroy() {
  if (!listening_ || ClientEventManager::IsReleased()) return;
  listening_ = false;
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    events->RemoveListener(LanguageChangedEvent, ClientEventManager::EventDelegate(this, &OrvaneLocalLangText::OnLanguageChanged));
  }
}

void OrvaneLocalLangText::SetKey(const std::string& key) {
  // An empty key leaves the shown text alone, and the present key costs no new lookup.
  if (key.empty() || key == Key) return;
  Key = key;
  Refresh();
}

void OrvaneLocalLangText::OnLanguageChanged(TessorEngine::ClientEvents::ClientEvent&) { Refresh(); }

void OrvaneLocalLangText::Refresh() {
  // Only a warning: the lookup still runs with the empty key.
  if (Key.empty()) engine::Console::LogWarning("path :" + GetGameObject()->GetName());
  std::shared_ptr<const ConfLang> record;
  GameConfigManager* config = GameConfigManager::Instance();
  LanguageManager* language = LanguageManager::Instance();
  if (config != nullptr && language != nullptr) {
    record = config->GetLocalizedData<ConfLang>(Key, language->CurrentLanguage());
  }
  engine::UI::Text* text = txtContent_.Get();
  if (text == nullptr) return;
  // With no record, or no manager to ask for one, the widget is blanked, so text of the former key
  // or language does not linger.
  if (!record) {
    text->SetText(std::string());
    return;
  }
  // One bad record text must not stop this refresh, nor the other components' after it: the
  // text is shown as written.
  try {
    text->SetText(Unescape(record->text()));
  } catch (const std::invalid_argument& error) {
    engine::Console::LogError("bad escape in text of " + Key + ": " + error.what(), GetGameObject());
    text->SetText(record->text());
  }
}

}  // namespace club
