#pragma once

#include <memory>
#include <string>

#include "core/events/ClientEvent.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine::UI {
class Text;
}

namespace club {

// Shows the text of a localisation key on the text widget of its object, in the current language,
// and redraws it on every language change (client event 5001). Main thread only.
class OrvaneLocalLangText : public engine::MonoBehaviour {
 public:
  static constexpr int LanguageChangedEvent = 5001;

  std::string Key;
  // Kept from the template; the current language decides.
  std::string sysLanguage = "English";

  void Refresh();
  // A new, non-empty key refreshes.
  void SetKey(const std::string& key);
  void OnLanguageChanged(TessorEngine::ClientEvents::ClientEvent& event);

  // Resolves the escape sequences of regular-expression syntax (\n, \t, \x41, \u00e9, \101, \cA,
  // \. ...); a backslash before another letter, digit or '_', or at the end, throws
  // std::invalid_argument.
  static std::string Unescape(const std::string& text);

 protected:
  // Copies carry the template's settings, not the source's widget or listening state.
  std::shared_ptr<engine::Component> Clone() const override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::UI::Text> txtContent_;
  bool listening_ = false;
};

}  // namespace club
