#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"

// Checked reads of single stored component fields for the types' ComponentFields registrations: a
// missing key keeps the current value, a value of the wrong kind or range throws
// std::runtime_error naming the field (the template then fails to load).
namespace engine::field_values {

float Float(const nlohmann::json& fields, const char* key, float current);
int Int(const nlohmann::json& fields, const char* key, int current);
bool Bool(const nlohmann::json& fields, const char* key, bool current);
std::string String(const nlohmann::json& fields, const char* key, const std::string& current);
Color ColorValue(const nlohmann::json& fields, const char* key, const Color& current);
// Four whole numbers 0 .. 255.
Color32 Color32Value(const nlohmann::json& fields, const char* key, const Color32& current);
Vector2 Vector2Value(const nlohmann::json& fields, const char* key, const Vector2& current);
Vector3 Vector3Value(const nlohmann::json& fields, const char* key, const Vector3& current);
Rect RectValue(const nlohmann::json& fields, const char* key, const Rect& current);
// {"colorKeys": [{"color": [r, g, b, a], "time": t} ...], "alphaKeys": [{"alpha": a, "time": t} ...],
//  "mode": 0 blend | 1 fixed}; missing parts stay as in `current`.
Gradient GradientValue(const nlohmann::json& fields, const char* key, const Gradient& current);
// A whole number 0 .. count-1.
int EnumIndex(const nlohmann::json& fields, const char* key, int current, int count);

template <class Enum>
Enum EnumValue(const nlohmann::json& fields, const char* key, Enum current, int count) {
  return static_cast<Enum>(EnumIndex(fields, key, static_cast<int>(current), count));
}

nlohmann::json ToJson(const Color& color);
nlohmann::json ToJson(const Color32& color);
nlohmann::json ToJson(const Vector2& vector);
nlohmann::json ToJson(const Vector3& vector);
nlohmann::json ToJson(const Rect& rect);
nlohmann::json ToJson(const Gradient& gradient);

}  // namespace engine::field_values
