#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace club {

// Effect quality levels; each is a bit of an entry's mask (Start tests bit 31).
enum class FxLevel : std::int32_t { Start = -1, Low = 0, Med = 1, High = 2, End = 3 };

// One part of an effect and the levels it belongs to.
struct FxConf {
  engine::Ref<engine::GameObject> gameobject;
  std::int32_t fxlevel = 0;

  bool IsOn(FxLevel level) const { return IsOn(static_cast<std::int32_t>(level)); }
  bool IsOn(std::int32_t level) const {
    return ((static_cast<std::uint32_t>(fxlevel) >> (static_cast<std::uint32_t>(level) & 31u)) & 1u) != 0;
  }
};

// Shows the parts of an effect that belong to a quality level and hides the others.
class FxSetting : public engine::MonoBehaviour {
 public:
  std::vector<FxConf> mFxConfList;

  void ApplyLevel(FxLevel level) { ApplyLevel(static_cast<std::int32_t>(level)); }
  void ApplyLevel(std::int32_t level) {
    for (const FxConf& conf : mFxConfList) {
      if (engine::GameObject* object = conf.gameobject.Get()) object->SetActive(conf.IsOn(level));
    }
  }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override {
    for (FxConf& conf : mFxConfList) conf.gameobject = map.Remap(conf.gameobject);
  }
};

}  // namespace club
