#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/tween/AnimationCurve.h"

// Checked reads of the stored fields that the UI components carry beyond the engine's own kinds:
// a missing key keeps the current value, a wrong one throws std::runtime_error naming the field.
namespace club::ui_fields {

// A curve: [{"time", "value", "inTangent", "outTangent", "inWeight", "outWeight", "weighted"}]
// (the tangents, weights and flag may be left out: 0, a third, false).
tween::AnimationCurve Curve(const nlohmann::json& fields, const char* key, const tween::AnimationCurve& current);
nlohmann::json ToJson(const tween::AnimationCurve& curve);

}  // namespace club::ui_fields
