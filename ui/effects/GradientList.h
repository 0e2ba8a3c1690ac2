#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math/Gradient.h"
#include "platform/engine/assets/DataAsset.h"

namespace club {

// Named colour-gradient presets, made in the editor.
class GradientList : public engine::DataAsset {
 public:
  static constexpr int IndexNone = -1;

  struct Info {
    std::string desc;
    std::shared_ptr<engine::Gradient> grandient;  // may be empty
  };

  GradientList() : engine::DataAsset("GradientList") {}

  std::vector<Info> infoList;

  // Null for an index outside the list or an empty entry.
  const engine::Gradient* GetGradient(int index) const;

  void ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) override;
  void WriteFields(nlohmann::json& fields) const override;
};

}  // namespace club
