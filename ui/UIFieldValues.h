#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math/Vector.h"
#include "platform/engine/assets/FieldTable.h"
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

// A text that may be stored as null (no text), which is not the empty text.
std::optional<std::string> NullableText(const nlohmann::json& fields, const char* key,
                                        const std::optional<std::string>& current);
nlohmann::json ToJson(const std::optional<std::string>& text);

}  // namespace club::ui_fields

// The kinds above as field table values.
template <>
struct engine::FieldCodec<tween::AnimationCurve> {
  static tween::AnimationCurve Read(const nlohmann::json& fields, const char* key,
                                    const tween::AnimationCurve& current) {
    return club::ui_fields::Curve(fields, key, current);
  }
  static nlohmann::json Write(const tween::AnimationCurve& curve) { return club::ui_fields::ToJson(curve); }
};
template <>
struct engine::FieldCodec<std::vector<float>> {
  static std::vector<float> Read(const nlohmann::json& fields, const char* key, const std::vector<float>& current) {
    return club::ui_fields::FloatList(fields, key, current);
  }
  static nlohmann::json Write(const std::vector<float>& numbers) { return numbers; }
};
template <>
struct engine::FieldCodec<std::vector<engine::Vector3>> {
  static std::vector<engine::Vector3> Read(const nlohmann::json& fields, const char* key,
                                           const std::vector<engine::Vector3>& current) {
    return club::ui_fields::Vector3List(fields, key, current);
  }
  static nlohmann::json Write(const std::vector<engine::Vector3>& points) { return club::ui_fields::ToJson(points); }
};
template <>
struct engine::FieldCodec<std::optional<std::string>> {
  static std::optional<std::string> Read(const nlohmann::json& fields, const char* key,
                                         const std::optional<std::string>& current) {
    return club::ui_fields::NullableText(fields, key, current);
  }
  static nlohmann::json Write(const std::optional<std::string>& text) { return club::ui_fields::ToJson(text); }
};
