/*
 * Looks presets up by position and moves them to and from JSON. Position is the only key, so
 * reading and writing both keep empty entries in place.
 */
#include "ui/effects/GradientList.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/FieldValues.h"

namespace club {

namespace fv = engine::field_values;

const engine::Gradient* GradientList::GetGradient(int index) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= infoList.size()) return nullptr;
  return infoList[static_cast<std::size_t>(index)].grandient.get();
}

void GradientList::ReadFields(const nlohmann::json& fields, engine::AssetResolver& /*resolver*/) {
  auto it = fields.find("infoList");
  // An absent list leaves the present one alone, whereas an empty array clears it.
  if (it == fields.end()) return;
  if (!it->is_array()) throw std::runtime_error("infoList is not a list");
  // Filled aside and moved in at the end, so an exception on a bad entry leaves infoList as it
  // was.
  std::vector<Info> list;
  for (const nlohmann::json& entry : *it) {
    if (!entry.is_object()) throw std::runtime_error("an infoList entry is not an object");
    Info info;
    info.desc = fv::String(entry, "desc", "");
    if (entry.contains("grandient") && !entry["grandient"].is_null()) {
      info.grandient = std::make_shared<engine::Gradient>(fv::GradientValue(entry, "grandient", {}));
    }
    list.push_back(std::move(info));
  }
  infoList = std::move(list);
}

void GradientList::WriteFields(nlohmann::json& fields) const {
  nlohmann::json list = nlohmann::json::array();
  for (const Info& info : infoList) {
    // An empty preset is written as null, which ReadFields turns back into an empty entry.
    list.push_back({{"desc", info.desc}, {"grandient", info.grandient ? fv::ToJson(*info.grandient) : nlohmann::json()}});
  }
  fields["infoList"] = std::move(list);
}

}  // namespace club
