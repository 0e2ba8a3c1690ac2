#pragma once

#include <cstdint>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine::UI {
class Text;
}

namespace club {

// Shows a 64-bit number in a text element, in plain decimal digits.
class NumberText : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::UI::Text> m_TextNum;

  // Nothing without a text element.
  void SetNumber(std::int64_t value);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;
};

}  // namespace club
