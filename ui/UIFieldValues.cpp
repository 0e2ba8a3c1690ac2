/*
 * Converts stored JSON template fields into curves, number lists, point lists and nullable texts,
 * and turns curves, points and texts back into JSON. The FieldCodec specialisations pass their
 * reads here along with the member's present value as the fallback. Each list reader builds a
 * fresh result and returns it only when the whole list has been read, so an exception leaves the
 * caller's value as it was.
 */
#include "ui/UIFieldValues.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/FieldValues.h"

namespace club::ui_fields {

tween::AnimationCurve Curve(const nlohmann::json& fields, const char* key, const tween::AnimationCurve& current) {
  auto it = fields.find(key);
  if (it == fields.end()) return current;
  if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list of keys");
  namespace fv = engine::field_values;
  std::vector<tween::Keyframe> keys;
  for (const nlohmann::json& stored : *it) {
    // Both must be present because the reads below fall back to 0, which would turn an incomplete
    // entry into a real key at time 0.
    if (!stored.is_object() || !stored.contains("time") || !stored.contains("value"))
      throw std::runtime_error(std::string(key) + " holds a key without time and value");
    tween::Keyframe frame;
    frame.time = fv::Float(stored, "time", 0);
    frame.value = fv::Float(stored, "value", 0);
    frame.inTangent = fv::Float(stored, "inTangent", 0);
    frame.outTangent = fv::Float(stored, "outTangent", 0);
    frame.inWeight = fv::Float(stored, "inWeight", tween::Keyframe::kDefaultWeight);
    frame.outWeight = fv::Float(stored, "outWeight", tween::Keyframe::kDefaultWeight);
    frame.weighted = fv::Bool(stored, "weighted", false);
    // Only time and value are tested here; tangents and weights go into the curve as read.
    if (!std::isfinite(frame.time) || !std::isfinite(frame.value))
      throw std::runtime_error(std::string(key) + " holds a key whose time or value is not finite");
    keys.push_back(frame);
  }
  // Keys keep their stored order, and a stored [] gives a curve without keys, not the current one.
  return tween::AnimationCurve(std::move(keys));
}

nlohmann::json ToJson(const tween::AnimationCurve& curve) {
  nlohmann::json keys = nlohmann::json::array();
  for (const tween::Keyframe& k : curve.Keys()) {
    keys.push_back({{"time", k.time},
                    {"value", k.value},
                    {"inTangent", k.inTangent},
                    {"outTangent", k.outTangent},
                    {"inWeight", k.inWeight},
                    {"outWeight", k.outWeight},
                    {"weighted", k.weighted}});
  }
  return keys;
}

const nlohmann::json& ListField(const nlohmann::json& fields, const char* key) {
  // Static, so the reference returned for a missing key stays valid after the call. Otherwise the
  // result points into fields and must not outlive it.
  static const nlohmann::json none = nlohmann::json::array();
  auto it = fields.find(key);
  if (it == fields.end()) return none;
  if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  return *it;
}

std::vector<float> FloatList(const nlohmann::json& fields, const char* key, const std::vector<float>& current) {
  // Tested before ListField, which answers a missing key and a stored [] alike; here the first
  // keeps current and the second empties the list.
  if (fields.find(key) == fields.end()) return current;
  std::vector<float> values;
  for (const nlohmann::json& entry : ListField(fields, key)) {
    // The scalar reader looks values up by key, so each entry is wrapped: for key "a", [1, 2] is
    // read as {"a": 1}, then {"a": 2}.
    values.push_back(engine::field_values::Float({{key, entry}}, key, 0));
  }
  return values;
}

std::vector<engine::Vector3> Vector3List(const nlohmann::json& fields, const char* key,
                                         const std::vector<engine::Vector3>& current) {
  if (fields.find(key) == fields.end()) return current;
  std::vector<engine::Vector3> points;
  for (const nlohmann::json& entry : ListField(fields, key)) {
    points.push_back(engine::field_values::Vector3Value({{key, entry}}, key, {}));
  }
  return points;
}

nlohmann::json ToJson(const std::vector<engine::Vector3>& points) {
  nlohmann::json out = nlohmann::json::array();
  for (const engine::Vector3& point : points) out.push_back(engine::field_values::ToJson(point));
  return out;
}

std::optional<std::string> NullableText(const nlohmann::json& fields, const char* key,
                                        const std::optional<std::string>& current) {
  // A stored null is caught before the string reader and becomes nullopt, distinct from a stored
  // "".
  if (auto it = fields.find(key); it != fields.end() && it->is_null()) return std::nullopt;
  return engine::field_values::String(fields, key, current.value_or(""));
}

nlohmann::json ToJson(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace club::ui_fields
