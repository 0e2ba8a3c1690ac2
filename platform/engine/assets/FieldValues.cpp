/*
 * Reads single typed values from a JSON object and turns engine values back into JSON. The readers
 * share one contract: a missing key returns `current`, and a value of the wrong kind throws an
 * error that starts with the key. Fixed-length float lists go through ReadNumbers, enumerations
 * through Int, and gradients are put together from the simpler readers. Each ToJson overload uses
 * the element order or key names that its reader expects.
 */
#include "platform/engine/assets/FieldValues.h"

namespace engine::field_values {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const char* key, const char* what) {
  throw std::runtime_error(std::string(key) + " " + what);
}

// Callers check that the key exists first, because at() would throw the library's own error for a
// missing one.
void ReadNumbers(const json& fields, const char* key, float* out, std::size_t count) {
  const json& value = fields.at(key);
  if (!value.is_array() || value.size() != count)
    Fail(key, ("needs " + std::to_string(count) + " numbers").c_str());
  for (std::size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) Fail(key, "holds a value that is not a number");
    out[i] = value[i].get<float>();
  }
}

}  // namespace

float Float(const json& fields, const char* key, float current) {
  auto it = fields.find(key);
  if (it == fields.end()) return current;
  // Whole numbers pass as well, so a stored 3 reads as 3.0.
  if (!it->is_number()) Fail(key, "is not a number");
  return it->get<float>();
}

int Int(const json& fields, const char* key, int current) {
  auto it = fields.find(key);
  if (it == fields.end()) return current;
  // Tests how the number is stored, not its value, so 3.0 is refused.
  if (!it->is_number_integer()) Fail(key, "is not a whole number");
  // Read as 64 bits so the range check sees the value before it is narrowed: 3000000000 is above
  // 2147483647 and fails instead of turning into another int.
  const auto value = it->get<std::int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) Fail(key, "is out of range");
  return static_cast<int>(value);
}

bool Bool(const json& fields, const char* key, bool current) {
  auto it = fields.find(key);
  if (it == fields.end()) return current;
  if (!it->is_boolean()) Fail(key, "is not true or false");
  return it->get<bool>();
}

std::string String(const json& fields, const char* key, const std::string& current) {
  auto it = fields.find(key);
  if (it == fields.end()) return current;
  if (!it->is_string()) Fail(key, "is not text");
  return it->get<std::string>();
}

Color ColorValue(const json& fields, const char* key, const Color& current) {
  if (!fields.contains(key)) return current;
  float v[4];
  ReadNumbers(fields, key, v, 4);
  return Color{v[0], v[1], v[2], v[3]};
}

Color32 Color32Value(const json& fields, const char* key, const Color32& current) {
  auto it = fields.find(key);
  if (it == fields.end()) return current;
  if (!it->is_array() || it->size() != 4) Fail(key, "needs 4 numbers");
  std::uint8_t v[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const json& c = (*it)[i];
    // The kind is tested first, so text fails with this message and not a library error. The range
    // is tested before the cast, which would turn 256 into 0.
    if (!c.is_number_integer() || c.get<std::int64_t>() < 0 || c.get<std::int64_t>() > 255)
      Fail(key, "holds a value that is not a whole number 0 to 255");
    v[i] = static_cast<std::uint8_t>(c.get<std::int64_t>());
  }
  return {v[0], v[1], v[2], v[3]};
}

Vector2 Vector2Value(const json& fields, const char* key, const Vector2& current) {
  if (!fields.contains(key)) return current;
  float v[2];
  ReadNumbers(fields, key, v, 2);
  return Vector2{v[0], v[1]};
}

Vector3 Vector3Value(const json& fields, const char* key, const Vector3& current) {
  if (!fields.contains(key)) return current;
  float v[3];
  ReadNumbers(fields, key, v, 3);
  return Vector3{v[0], v[1], v[2]};
}

Rect RectValue(const json& fields, const char* key, const Rect& current) {
  if (!fields.contains(key)) return current;
  float v[4];
  ReadNumbers(fields, key, v, 4);
  return Rect{v[0], v[1], v[2], v[3]};
}

int EnumIndex(const json& fields, const char* key, int current, int count) {
  // A missing key yields `current`, which then passes through the same range check. With a count
  // of 2, 0 and 1 are accepted and 2 fails with "must be 0..1".
  const int value = Int(fields, key, current);
  if (value < 0 || value >= count) Fail(key, ("must be 0.." + std::to_string(count - 1)).c_str());
  return value;
}

Gradient GradientValue(const json& fields, const char* key, const Gradient& current) {
  auto it = fields.find(key);
  if (it == fields.end()) return current;
  if (!it->is_object()) Fail(key, "is not a gradient");
  // Works on a copy, so parts that are not stored keep their present value and a failure halfway
  // leaves `current` unchanged.
  Gradient gradient = current;
  if (auto keys = it->find("colorKeys"); keys != it->end()) {
    if (!keys->is_array()) Fail(key, "has colour keys that are not a list");
    std::vector<GradientColorKey> list;
    for (const json& k : *keys) {
      if (!k.is_object()) Fail(key, "has a colour key that is not an object");
      // Gaps in a key are filled with white and time 0, not from the current keys. An error in
      // here names the inner field, such as "color needs 4 numbers".
      list.push_back({ColorValue(k, "color", Color::White()), Float(k, "time", 0)});
    }
    // Replaces the whole list; stored keys are not merged with the current ones.
    gradient.SetColorKeys(std::move(list));
  }
  if (auto keys = it->find("alphaKeys"); keys != it->end()) {
    if (!keys->is_array()) Fail(key, "has alpha keys that are not a list");
    std::vector<GradientAlphaKey> list;
    for (const json& k : *keys) {
      if (!k.is_object()) Fail(key, "has an alpha key that is not an object");
      list.push_back({Float(k, "alpha", 1), Float(k, "time", 0)});
    }
    gradient.SetAlphaKeys(std::move(list));
  }
  // Without a stored mode the current one comes back and is set again. The count of 2 must grow if
  // GradientMode gains a value that is to be stored.
  gradient.SetMode(static_cast<GradientMode>(EnumIndex(*it, "mode", static_cast<int>(gradient.GetMode()), 2)));
  return gradient;
}

json ToJson(const Gradient& gradient) {
  json colors = json::array();
  // The library takes a list of pairs that each start with a string as an object, so every key
  // becomes {"color": [...], "time": t}.
  for (const GradientColorKey& k : gradient.ColorKeys()) colors.push_back({{"color", ToJson(k.color)}, {"time", k.time}});
  json alphas = json::array();
  for (const GradientAlphaKey& k : gradient.GetAlphaKeys()) alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
  return {{"colorKeys", std::move(colors)}, {"alphaKeys", std::move(alphas)}, {"mode", static_cast<int>(gradient.GetMode())}};
}

json ToJson(const Color32& color) {
  return json::array({color.r, color.g, color.b, color.a});
}

json ToJson(const Color& color) {
  return json::array({color.r, color.g, color.b, color.a});
}
json ToJson(const Vector2& vector) {
  return json::array({vector.x, vector.y});
}
json ToJson(const Vector3& vector) {
  return json::array({vector.x, vector.y, vector.z});
}
json ToJson(const Rect& rect) {
  // Stored as a corner and a size, the order in which RectValue fills a Rect, not as two corners.
  return json::array({rect.x, rect.y, rect.width, rect.height});
}

}  // namespace engine::field_values
