/*
 * Writes a layout element's settings to JSON after the base class's fields; a size of -1 is
 * written as it is, so an unset size stays recognizable.
 */
#include "platform/engine/ui/layout/LayoutElement.h"

#include <nlohmann/json.hpp>

namespace engine::UI {

void LayoutElement::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["ignoreLayout"] = ignoreLayout_;
  fields["minWidth"] = minWidth_;
  fields["minHeight"] = minHeight_;
  fields["preferredWidth"] = preferredWidth_;
  fields["preferredHeight"] = preferredHeight_;
  fields["flexibleWidth"] = flexibleWidth_;
  fields["flexibleHeight"] = flexibleHeight_;
  fields["layoutPriority"] = layoutPriority_;
}

}  // namespace engine::UI
