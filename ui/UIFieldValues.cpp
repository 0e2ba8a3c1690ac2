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
    if (!std::isfinite(frame.time) || !std::isfinite(frame.value))
      throw std::runtime_error(std::string(key) + " holds a key whose time or value is not finite");
    keys.push_back(frame);
  }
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

}  // namespace club::ui_fields
