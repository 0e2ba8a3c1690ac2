#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bridge/Callback.h"
#include "platform/engine/math/Vector.h"

namespace engine {
class Component;
}

namespace ClubFramework {

class LuaBehaviour;

// Told of every change of a panel's recorded state (panel name, shown).
struct PanelActiveDelegate : bridge::Callback<void(std::string, bool)> {
  using Callback::Callback;
};
// The camera scale of the screen adaptation.
struct CameraScaleDelegate : bridge::Callback<float()> {
  using Callback::Callback;
};
// A head position by player id; stored for scripts only.
struct HeadPositionDelegate : bridge::Callback<std::optional<engine::Vector3>(std::uint32_t)> {
  using Callback::Callback;
};
// A script-supplied component factory (behaviour, type name, path).
struct UIControlFactoryDelegate
    : bridge::Callback<engine::Component*(LuaBehaviour*, std::string, std::string)> {
  using Callback::Callback;
};

}  // namespace ClubFramework
