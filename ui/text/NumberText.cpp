/*
 * Writes numbers into a referenced label and carries that reference through cloning and field
 * dumps.
 */
#include "ui/text/NumberText.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

void NumberText::SetNumber(std::int64_t value) {
  if (engine::UI::Text* text = m_TextNum.Get()) text->SetText(std::to_string(value));
}

void NumberText::RemapReferences(const engine::CloneMap& map) { m_TextNum = map.Remap(m_TextNum); }

void NumberText::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  // An unset label is dumped as null, so the key is present either way.
  fields["m_TextNum"] = m_TextNum ? nlohmann::json(m_TextNum->GetName()) : nlohmann::json(nullptr);
}

}  // namespace club
