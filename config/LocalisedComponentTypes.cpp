#include "config/LocalisedComponentTypes.h"

#include "config/LocalLangSprite.h"
#include "config/OrvaneLocalLangText.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"

namespace club {

void RegisterLocalisedComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  if (types.Of<OrvaneLocalLangText>() != nullptr) return;
  types.Register<OrvaneLocalLangText, engine::MonoBehaviour>("OrvaneLocalLangText");
  types.Register<LocalLangSprite, engine::MonoBehaviour>("LocalLangSprite");
  namespace fv = engine::field_values;
  engine::ComponentFields::Register<OrvaneLocalLangText>(
      "OrvaneLocalLangText",
      [](OrvaneLocalLangText& c, const nlohmann::json& f, engine::TemplateReader&) {
        c.Key = fv::String(f, "Key", c.Key);
        c.sysLanguage = fv::String(f, "sysLanguage", c.sysLanguage);
      },
      [](const OrvaneLocalLangText& c, nlohmann::json& f, engine::TemplateWriter&) {
        f["Key"] = c.Key;
        f["sysLanguage"] = c.sysLanguage;
      });
  engine::ComponentFields::Register<LocalLangSprite>(
      "LocalLangSprite",
      [](LocalLangSprite& c, const nlohmann::json& f, engine::TemplateReader&) {
        c.m_sprite_name = fv::String(f, "m_sprite_name", c.m_sprite_name);
        c.m_mantexturename = fv::String(f, "m_mantexturename", c.m_mantexturename);
      },
      [](const LocalLangSprite& c, nlohmann::json& f, engine::TemplateWriter&) {
        f["m_sprite_name"] = c.m_sprite_name;
        f["m_mantexturename"] = c.m_mantexturename;
      });
}

}  // namespace club
