/*
 * Reads and writes shadow settings as JSON, using the same keys both ways. Each member's present
 * value serves as the fallback, so a partial set of fields changes only what it names.
 */
#include "ui/widgets/ShadowParameter.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/FieldValues.h"

namespace club {

namespace fv = engine::field_values;

void ShadowParameter::ReadFields(const nlohmann::json& fields, engine::AssetResolver& /*resolver*/) {
  shadowColor = fv::ColorValue(fields, "shadowColor", shadowColor);
  slop = fv::Float(fields, "slop", slop);
  shadowHeight = fv::Float(fields, "shadowHeight", shadowHeight);
  if (auto it = fields.find("offset"); it != fields.end()) {
    // Colour, slop and height are already stored when this throws; offset and the fields after it
    // keep their old values.
    if (!it->is_array() || it->size() != 4) throw std::runtime_error("offset is not a list of four numbers");
    // The list is turned into named fields because fv::Float looks values up by key: [1, 2, 3, 4]
    // gives x = 1 through w = 4.
    const nlohmann::json values = {{"x", (*it)[0]}, {"y", (*it)[1]}, {"z", (*it)[2]}, {"w", (*it)[3]}};
    offset = {fv::Float(values, "x", 0), fv::Float(values, "y", 0), fv::Float(values, "z", 0), fv::Float(values, "w", 0)};
  }
  atten = fv::Float(fields, "atten", atten);
  falloff = fv::Float(fields, "falloff", falloff);
}

void ShadowParameter::WriteFields(nlohmann::json& fields) const {
  fields["shadowColor"] = fv::ToJson(shadowColor);
  fields["slop"] = slop;
  fields["shadowHeight"] = shadowHeight;
  fields["offset"] = {offset.x, offset.y, offset.z, offset.w};
  fields["atten"] = atten;
  fields["falloff"] = falloff;
}

}  // namespace club
