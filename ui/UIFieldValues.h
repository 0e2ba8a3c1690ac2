#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Vector.h"
#include "platform/tween/AnimationCurve.h"

// Checked reads of the stored fields that the UI components carry beyond the engine's own kinds:
// a missing key keeps the current value, a wrong one throws std::runtime_error naming the field.
namespace club::ui_fields {

// A curve: [{"time", "value", "inTangent", "outTangent", "inWeight", "outWeight", "weighted"}]
// (the tangents, weights and flag may be left out: 0, a third, false).
tween::AnimationCurve Curve(const nlohmann::json& fields, const char* key, const tween::AnimationCurve& current);
nlohmann::json ToJson(const tween::AnimationCurve& curve);

// The list under `key`; an empty list when the key is missing.
const nlohmann::json& ListField(const nlohmann::json& fields, const char* key);
// A list of numbers.
std::vector<float> FloatList(const nlohmann::json& fields, const char* key, const std::vector<float>& current);
// A list of 3D points, each [x, y, z].
std::vector<engine::Vector3> Vector3List(const nlohmann::json& fields, const char* key,
                                         const std::vector<engine::Vector3>& current);
nlohmann::json ToJson(const std::vector<engine::Vector3>& points);

}  // namespace club::ui_fields
