/*
 * Settles the player's language from the stored name or, failing that, from the device's tag, and
 * keeps it in currentLanguage_. Init and SetCurrentLanguage also load the language's sheet, while
 * CurrentLanguage only settles the name. Storage, events, device and sheets are reached through
 * services_, whose defaults call the application's own singletons and settings.
 */
#include "config/LanguageManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "config/GameConfigManager.h"
#include "config/SystemLanguage.h"
#include "core/events/ClientEventManager.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/log/LogHook.h"
#include "platform/engine/LaunchSettings.h"

namespace club {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

LanguageManager::Services Defaults() {
  LanguageManager::Services services;
  services.getStringDatabase = [](std::string_view key) {
    return LocalDatabaseManager::GetStringDatabase(std::string(key));
  };
  services.setStringDatabase = [](std::string_view key, std::string_view value) {
    LocalDatabaseManager::SetStringDatabase(std::string(key), std::string(value));
  };
  services.pushImmediateEvent = [](std::optional<int> eventId) {
    using TessorEngine::ClientEvents::ClientEventManager;
    if (ClientEventManager::IsReleased()) return;  // at quit
    if (ClientEventManager* hub = ClientEventManager::Instance())
      hub->PushImmediateEvent(eventId, std::nullopt);
  };
  services.deviceLanguage = [] { return engine::LaunchSettings::Get<std::string>("systemLanguage", "en"); };
  services.loadLanguageSheet = [](std::string_view language) {
    // Null only once released, at quit (logged by the singleton).
    if (GameConfigManager* config = GameConfigManager::Instance()) config->LoadLanguageSheet(language);
  };
  return services;
}

}  // namespace

LanguageManager::LanguageManager() : services_(Defaults()) {}

// Gaps are filled from the defaults, not from the services set before, so a second call with fewer
// functions undoes the earlier replacements it leaves out.
void LanguageManager::SetServices(Services services) {
  Services defaults = Defaults();
  if (!services.getStringDatabase) services.getStringDatabase = std::move(defaults.getStringDatabase);
  if (!services.setStringDatabase) services.setStringDatabase = std::move(defaults.setStringDatabase);
  if (!services.pushImmediateEvent) services.pushImmediateEvent = std::move(defaults.pushImmediateEvent);
  if (!services.deviceLanguage) services.deviceLanguage = std::move(defaults.deviceLanguage);
  if (!services.loadLanguageSheet) services.loadLanguageSheet = std::move(defaults.loadLanguageSheet);
  services_ = std::move(services);
}

// Returns a view of a fixed name, not of the tag, so the result does not depend on how long the
// caller's text lives. "English" skips the list search and ends at the last return with the same
// result.
std::string_view LanguageManager::MapDeviceLanguage(std::string_view tag) {
  // The supported names themselves, as a platform may report them.
  if (tag != "English" && SystemLanguage::IsSupportedLanguage(tag))
    return *std::find(SystemLanguage::Languages().begin(), SystemLanguage::Languages().end(), tag);
  // "pt_BR.UTF-8" is cut to "pt_BR", lower-cased and hyphenated to "pt-br", and its primary part
  // "pt" gives "Portuguese". A tag without a dot or hyphen is kept whole.
  std::string lower = Lower(tag.substr(0, tag.find('.')));  // "pt_BR.UTF-8"
  std::replace(lower.begin(), lower.end(), '_', '-');
  const std::string primary = lower.substr(0, lower.find('-'));
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kByCode = {
      {{"fr", "French"},
       {"de", "German"},
       {"it", "Italian"},
       {"ja", "Japanese"},
       {"ko", "Korean"},
       {"pt", "Portuguese"},
       {"es", "Spanish"},
       {"th", "Thai"},
       {"tr", "Turkish"}}};
  for (const auto& [code, name] : kByCode) {
    if (primary == code) return name;
  }
  if (primary == "zh") {
    // The rest keeps its leading hyphen, which the patterns need: "zh-hant-tw" leaves "-hant-tw".
    // The simplified patterns are tried first, so "zh-hans-hk" is simplified in spite of its
    // region. A bare "zh" leaves nothing to match and falls through to English.
    const std::string rest = lower.substr(primary.size());
    auto has = [&rest](std::string_view part) { return rest.find(part) != std::string::npos; };
    if (has("-hans") || has("-cn") || has("-sg")) return "ChineseSimplified";
    if (has("-hant") || has("-tw") || has("-hk") || has("-mo")) return "ChineseTraditional";
  }
  return "English";
}

// An empty name means not settled yet. The first call may therefore write to the store, but it
// loads no sheet.
const std::string& LanguageManager::CurrentLanguage() {
  if (currentLanguage_.empty()) currentLanguage_ = GetSavedOrSystemLanguage();
  return currentLanguage_;
}

std::string LanguageManager::GetSavedOrSystemLanguage() {
  std::string stored = services_.getStringDatabase(USER_LANG);
  if (!stored.empty()) {
    // A stored name outside the twelve would name a sheet file that does not exist on every start.
    if (SystemLanguage::IsSupportedLanguage(stored)) return stored;
    LogHook::Warning("The stored language '" + stored + "' is not supported; using the device's language");
  }
  std::string language(MapDeviceLanguage(services_.deviceLanguage()));
  // Once stored, the name wins over the device at later starts, so a change of the device's
  // language no longer has an effect.
  services_.setStringDatabase(USER_LANG, language);
  return language;
}

// The name is set before loading, so it stands even when the sheet throws and startup goes on.
void LanguageManager::Init() {
  currentLanguage_ = GetSavedOrSystemLanguage();
  try {
    services_.loadLanguageSheet(currentLanguage_);
  } catch (const std::exception& error) {
    LogHook::Exception(error.what());
  }
}

bool LanguageManager::SetCurrentLanguage(std::string_view language) {
  // Compares with the name in memory only: before anything has settled it, choosing the language
  // already in the store still runs the whole switch.
  if (language == currentLanguage_) return true;
  if (!SystemLanguage::IsSupportedLanguage(language)) {
    LogHook::Error("SetCurrentLanguage: '" + std::string(language) + "' is not a supported language");
    return false;
  }
  currentLanguage_ = language;
  services_.setStringDatabase(USER_LANG, currentLanguage_);
  services_.loadLanguageSheet(currentLanguage_);
  // Raised last, so that a listener asking for CurrentLanguage, as LocalLangSprite does, gets the
  // new name after the sheet load was requested.
  services_.pushImmediateEvent(languageChangedEvent_);
  return true;
}

}  // namespace club
