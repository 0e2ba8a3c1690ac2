#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/MonoBehaviourSingle.h"

namespace club {

// The player's language, one of the twelve names of SystemLanguage: taken from the device on the
// first start, stored under "UserLangSave", changed by the scripts. A change loads the language's
// sheet file and raises the language-changed client event. A single-instance component, made on
// first use. Main thread only.
class LanguageManager : public TessorEngine::Utility::MonoBehaviourSingle<LanguageManager> {
 public:
  static constexpr std::string_view USER_LANG = "UserLangSave";

  // What the language manager needs of its neighbours: the local key-value store, the client event
  // hub, the device's language (a tag such as "pt-BR" or "zh-Hant") and the configuration manager.
  // Unset ones are the application's own: LocalDatabaseManager, ClientEventManager, the launch
  // setting "systemLanguage" (English when absent) and the GameConfigManager instance.
  struct Services {
    std::function<std::string(std::string_view key)> getStringDatabase;
    std::function<void(std::string_view key, std::string_view value)> setStringDatabase;
    std::function<void(std::optional<int> eventId)> pushImmediateEvent;
    std::function<std::string()> deviceLanguage;
    std::function<void(std::string_view language)> loadLanguageSheet;
  };

  LanguageManager();

  void SetServices(Services services);

  // The current language; when none is set yet it becomes GetSavedOrSystemLanguage.
  const std::string& CurrentLanguage();
  // The stored language when it is one of the twelve, else the device's, which is then stored.
  std::string GetSavedOrSystemLanguage();
  // Takes the saved or system language and loads its sheet; a sheet that fails is logged.
  void Init();
  // Switches to one of the twelve languages: stores it, loads its sheet and raises the
  // language-changed event. Another name is logged and changes nothing (false).
  bool SetCurrentLanguage(std::string_view language);

  // The event a switch raises: class-wide, set by the launcher before the instance is made.
  static std::optional<int> LanguageChangedEvent() { return languageChangedEvent_; }
  static void SetLanguageChangedEvent(std::optional<int> eventId) { languageChangedEvent_ = eventId; }

  // The supported language for a device language tag ("fr-CA" -> "French", "zh-TW" ->
  // "ChineseTraditional"); English for every other language and for Chinese without a script.
  static std::string_view MapDeviceLanguage(std::string_view tag);

 protected:
  void OnInit() override {}
  void OnRelease() override {}

 private:
  Services services_;
  std::string currentLanguage_;
  static inline std::optional<int> languageChangedEvent_;
};

}  // namespace club
