/*
 * Makes the two localised components known to the engine by type name, then describes under the
 * same names the fields a template can set.
 */
#include "config/LocalisedComponentTypes.h"

#include "config/LocalLangSprite.h"
#include "config/OrvaneLocalLangText.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/FieldTable.h"

namespace club {

void RegisterLocalisedComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // Only the text component is looked up: both are registered together below, so finding it means
  // a former call has been here.
  if (types.Of<OrvaneLocalLangText>() != nullptr) return;
  types.Register<OrvaneLocalLangText, engine::MonoBehaviour>("OrvaneLocalLangText");
  types.Register<LocalLangSprite, engine::MonoBehaviour>("LocalLangSprite");
  engine::FieldTable<OrvaneLocalLangText>()
      .Value("Key", &OrvaneLocalLangText::Key)
      .Value("sysLanguage", &OrvaneLocalLangText::sysLanguage)
      .Register("OrvaneLocalLangText");
  engine::FieldTable<LocalLangSprite>()
      .Value("m_sprite_name", &LocalLangSprite::m_sprite_name)
      .Value("m_mantexturename", &LocalLangSprite::m_mantexturename)
      .Register("LocalLangSprite");
}

}  // namespace club
