#pragma once

#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/Geometry.h"

namespace club {

// The look of an avatar's planar shadow (a settings asset).
class ShadowParameter : public engine::DataAsset {
 public:
  ShadowParameter() : engine::DataAsset("ShadowParameter") {}

  engine::Color shadowColor{0, 0, 0, 0.5f};
  float slop = 0;
  float shadowHeight = 0;
  engine::Vector4 offset;
  float atten = 0;
  float falloff = 0;

  void ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) override;
  void WriteFields(nlohmann::json& fields) const override;
};

}  // namespace club
