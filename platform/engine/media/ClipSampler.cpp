/*
 * Plays stored animation curves onto a tree of objects. The time is first brought into the clip's
 * range, then each entry is resolved to an object, its keys are built into a curve and the value
 * at that time goes to one property. Nothing is kept between calls, so the keys are parsed afresh
 * each time. Entries apply in list order, so of two for the same property the later one stays.
 */
#include "platform/engine/media/ClipSampler.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/media/AnimationCurve.h"

namespace engine {
namespace {

// A missing or non-numeric field counts as 0, and so does a number too large for a float, which
// would otherwise reach the curve as infinity.
float Number(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return 0;
  const float value = it->get<float>();
  return std::isfinite(value) ? value : 0;
}

AnimationCurve ReadCurve(const nlohmann::json& keys) {
  AnimationCurve curve;
  if (!keys.is_array()) return curve;
  for (const nlohmann::json& key : keys) {
    if (!key.is_object()) continue;
    curve.AddKey(
        {Number(key, "time"), Number(key, "value"), Number(key, "inTangent"), Number(key, "outTangent")});
  }
  return curve;
}

float& Axis(Vector3& v, char axis) {
  return axis == 'x' ? v.x : axis == 'y' ? v.y : v.z;
}

void Apply(GameObject& target, const std::string& property, float value) {
  Transform* transform = target.GetTransform();
  if (property == "active") {
    target.SetActive(value > 0.5f);
    return;
  }
  const auto dot = property.find('.');
  // Exactly one character must follow the first dot: "localScale.x" has its dot at 10 and size 12,
  // while "a.b.x" is rejected.
  if (dot == std::string::npos || dot + 2 != property.size()) return;
  const char axis = property.back();
  if (axis != 'x' && axis != 'y' && axis != 'z') return;
  const std::string_view name(property.data(), dot);
  if (name == "localPosition") {
    // The whole vector is read and written back so that the other two axes keep their values and
    // separate x, y and z curves combine.
    Vector3 v = transform->GetLocalPosition();
    Axis(v, axis) = value;
    transform->SetLocalPosition(v);
  } else if (name == "localScale") {
    Vector3 v = transform->GetLocalScale();
    Axis(v, axis) = value;
    transform->SetLocalScale(v);
  } else if (name == "localEulerAngles") {
    Vector3 v = transform->GetLocalEulerAngles();
    Axis(v, axis) = value;
    transform->SetLocalEulerAngles(v);
  }
}

}  // namespace

void SampleClip(const AnimationClip& clip, GameObject& root, float time) {
  const nlohmann::json& data = clip.GetData();
  if (!data.is_object()) return;
  auto curves = data.find("curves");
  if (curves == data.end() || !curves->is_array()) return;
  const float length = clip.GetLength();
  if (!std::isfinite(time)) time = 0;
  if (length > 0) {
    // With length 2, time 5 becomes 1 when looping and 2 otherwise. For a looping -0.5, fmod keeps
    // the sign and the next line lifts it to 1.5.
    time = clip.IsLooping() ? std::fmod(time, length) : std::fmin(std::fmax(time, 0.0f), length);
    if (time < 0) time += length;
  }
  for (const nlohmann::json& entry : *curves) {
    if (!entry.is_object()) continue;
    auto property = entry.find("property");
    if (property == entry.end() || !property->is_string()) continue;
    GameObject* target = &root;
    if (auto path = entry.find("path");
        path != entry.end() && path->is_string() && !path->get<std::string>().empty()) {
      Transform* found = root.GetTransform()->Find(path->get<std::string>());
      if (found == nullptr) continue;
      target = found->GetGameObject();
    }
    auto keys = entry.find("keys");
    if (keys == entry.end()) continue;
    const AnimationCurve curve = ReadCurve(*keys);
    // Without keys the property is left as it is.
    if (curve.Empty()) continue;
    Apply(*target, property->get<std::string>(), curve.Evaluate(time));
  }
}

}  // namespace engine
