// The JSON form of the tween component's template fields.
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/tween/TweenAnimation.h"

namespace tween {
namespace {

using nlohmann::json;

// Vectors and colours are written as bare lists in component order. Numbers reads them back by
// position, so the order here and in the matching Get must agree.
json Vec(Vector2 v) {
  return json::array({v.x, v.y});
}
json Vec(Vector3 v) {
  return json::array({v.x, v.y, v.z});
}
json Vec(Color c) {
  return json::array({c.r, c.g, c.b, c.a});
}

// Being [[noreturn]], it lets the checks below go without a return of their own: the code after a
// check runs only when the value passed.
[[noreturn]] void Bad(const std::string& key, const char* why) {
  throw std::invalid_argument("TweenAnimation field \"" + key + "\": " + why);
}

float Number(const json& value, const std::string& key) {
  if (!value.is_number()) Bad(key, "a number is expected");
  const double d = value.get<double>();
  // The range is tested on the double, before the cast, because converting a double beyond float's
  // range is undefined: 1e39 is refused here. NaN needs the isfinite test, since it compares false
  // with any bound.
  if (!std::isfinite(d) || std::fabs(d) > 3.4e38) Bad(key, "the number is out of range");
  return static_cast<float>(d);
}

int WholeNumber(const json& value, const std::string& key, int low, int high) {
  // The test goes by how the number is stored: 3 passes, while 3.0 is parsed as a floating value
  // and refused.
  if (!value.is_number_integer()) Bad(key, "a whole number is expected");
  // Read wide and narrowed only after the comparison, so 3000000000 is seen whole and refused
  // instead of being cut down to an int first.
  const long long n = value.get<long long>();
  if (n < low || n > high) Bad(key, "the number is out of range");
  return static_cast<int>(n);
}

template <std::size_t N>
std::array<float, N> Numbers(const json& value, const std::string& key) {
  // The length must match exactly: three numbers for a Color are refused, not completed with a
  // default alpha.
  if (!value.is_array() || value.size() != N) Bad(key, "a list of numbers of the right length is expected");
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = Number(value[i], key);
  return out;
}

// Optional reads from one JSON object. When a key is absent, Get leaves `out` as it was, so the
// caller's default stands; when it is present, its value must have the right type or Bad throws.
// Only a reference is kept, so the object must outlive the Reader.
class Reader {
 public:
  explicit Reader(const json& object) : object_(object) {
    if (!object.is_object()) throw std::invalid_argument("TweenAnimation fields: an object is expected");
  }
  // A key that holds null is still found, so it fails the type checks instead of counting as
  // absent. The pointer leads into the object itself and is good only while that element stays in
  // place.
  const json* Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  void Get(const char* key, float& out) const {
    if (const json* v = Find(key)) out = Number(*v, key);
  }
  void Get(const char* key, bool& out) const {
    if (const json* v = Find(key)) {
      // Numbers are not converted: 0 and 1 are refused here.
      if (!v->is_boolean()) Bad(key, "true or false is expected");
      out = v->get<bool>();
    }
  }
  void Get(const char* key, std::string& out) const {
    if (const json* v = Find(key)) {
      if (!v->is_string()) Bad(key, "a text is expected");
      out = v->get<std::string>();
    }
  }
  // The bounds have no defaults, so each int field must state its range at the call.
  void Get(const char* key, int& out, int low, int high) const {
    if (const json* v = Find(key)) out = WholeNumber(*v, key, low, high);
  }
  void Get(const char* key, Vector2& out) const {
    if (const json* v = Find(key)) {
      auto a = Numbers<2>(*v, key);
      out = {a[0], a[1]};
    }
  }
  void Get(const char* key, Vector3& out) const {
    if (const json* v = Find(key)) {
      auto a = Numbers<3>(*v, key);
      out = {a[0], a[1], a[2]};
    }
  }
  void Get(const char* key, Color& out) const {
    if (const json* v = Find(key)) {
      auto a = Numbers<4>(*v, key);
      out = {a[0], a[1], a[2], a[3]};
    }
  }

 private:
  const json& object_;
};

}  // namespace

// The keys must stay the same as those FieldsFromJson asks for. A key renamed on one side only
// raises no error: the reader takes it as absent and keeps the default.
json FieldsToJson(const TweenAnimationFields& f) {
  json keys = json::array();
  for (const Keyframe& k : f.easeCurve.Keys())
    keys.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
  json steps = json::array();
  for (const ScaleStep& s : f.scaleSteps) steps.push_back(json::array({s.scale, s.time}));
  // Enums go out as their numbers, so renumbering an enum changes what stored fields mean.
  return json{{"animationType", static_cast<int>(f.animationType)},
              {"duration", f.duration},
              {"delay", f.delay},
              {"easeType", static_cast<int>(f.easeType)},
              {"easeCurve", keys},
              {"loops", f.loops},
              {"loopType", static_cast<int>(f.loopType)},
              {"id", f.id},
              {"isRelative", f.isRelative},
              {"isFrom", f.isFrom},
              {"isIndependentUpdate", f.isIndependentUpdate},
              {"isSpeedBased", f.isSpeedBased},
              {"autoKill", f.autoKill},
              {"autoPlay", f.autoPlay},
              {"isActive", f.isActive},
              {"isValid", f.isValid},
              {"endValueV3", Vec(f.endValueV3)},
              {"endValueFloat", f.endValueFloat},
              {"endValueString", f.endValueString},
              {"endValueColor", Vec(f.endValueColor)},
              {"endValueV2", Vec(f.endValueV2)},
              {"optionalBool0", f.optionalBool0},
              {"optionalInt0", f.optionalInt0},
              {"optionalFloat0", f.optionalFloat0},
              {"controlPoint1", Vec(f.controlPoint1)},
              {"controlPoint2", Vec(f.controlPoint2)},
              {"useRandom", f.useRandom},
              {"randomRange", Vec(f.randomRange)},
              {"sameSign", f.sameSign},
              {"useScaleStep", f.useScaleStep},
              {"scaleSteps", steps},
              {"hasOnStart", f.hasOnStart},
              {"hasOnPlay", f.hasOnPlay},
              {"hasOnUpdate", f.hasOnUpdate},
              {"hasOnStepComplete", f.hasOnStepComplete},
              {"hasOnComplete", f.hasOnComplete},
              {"hasOnTweenCreated", f.hasOnTweenCreated}};
}

// `f` starts with the struct's defaults and is returned only after every check has passed, so a
// throw leaves the caller no half-read result. Keys that are not asked for are ignored. The
// parameter hides the alias `json`, which is why the body spells out nlohmann::json.
TweenAnimationFields FieldsFromJson(const json& json) {
  const Reader r(json);
  TweenAnimationFields f;
  // The enums pass through ints so that the range check comes before the cast. Starting from the
  // defaults keeps those when a key is absent.
  int kind = static_cast<int>(f.animationType), ease = static_cast<int>(f.easeType),
      loopType = static_cast<int>(f.loopType);
  // With 23 kinds the highest number accepted is 22 (BezierMove); 23 throws.
  r.Get("animationType", kind, 0, kTweenAnimationKindCount - 1);
  r.Get("easeType", ease, 0, kEaseCount - 1);
  r.Get("loopType", loopType, 0, 2);
  f.animationType = static_cast<TweenAnimationKind>(kind);
  f.easeType = static_cast<Ease>(ease);
  f.loopType = static_cast<LoopType>(loopType);
  r.Get("duration", f.duration);
  r.Get("delay", f.delay);
  if (const nlohmann::json* keys = r.Find("easeCurve")) {
    if (!keys->is_array()) Bad("easeCurve", "a list of keys is expected");
    // The keys are collected first and the curve is then replaced as a whole. An empty list
    // therefore gives a curve built from no keys, while an absent "easeCurve" keeps the default
    // one.
    std::vector<Keyframe> frames;
    for (const nlohmann::json& key : *keys) {
      auto k = Numbers<4>(key, "easeCurve");
      frames.push_back({k[0], k[1], k[2], k[3]});
    }
    f.easeCurve = AnimationCurve(std::move(frames));
  }
  // Both ends are accepted: -1 and 1073741824 pass, -2 throws.
  r.Get("loops", f.loops, -1, 1 << 30);
  r.Get("id", f.id);
  r.Get("isRelative", f.isRelative);
  r.Get("isFrom", f.isFrom);
  r.Get("isIndependentUpdate", f.isIndependentUpdate);
  r.Get("isSpeedBased", f.isSpeedBased);
  r.Get("autoKill", f.autoKill);
  r.Get("autoPlay", f.autoPlay);
  r.Get("isActive", f.isActive);
  r.Get("isValid", f.isValid);
  r.Get("endValueV3", f.endValueV3);
  r.Get("endValueFloat", f.endValueFloat);
  r.Get("endValueString", f.endValueString);
  r.Get("endValueColor", f.endValueColor);
  r.Get("endValueV2", f.endValueV2);
  r.Get("optionalBool0", f.optionalBool0);
  r.Get("optionalInt0", f.optionalInt0, 0, 1000);
  r.Get("optionalFloat0", f.optionalFloat0);
  r.Get("controlPoint1", f.controlPoint1);
  r.Get("controlPoint2", f.controlPoint2);
  r.Get("useRandom", f.useRandom);
  r.Get("randomRange", f.randomRange);
  r.Get("sameSign", f.sameSign);
  r.Get("useScaleStep", f.useScaleStep);
  if (const nlohmann::json* steps = r.Find("scaleSteps")) {
    // The list must cover all the steps; a shorter one cannot override just the first few.
    if (!steps->is_array() || steps->size() != f.scaleSteps.size())
      Bad("scaleSteps", "three steps are expected");
    for (std::size_t i = 0; i < f.scaleSteps.size(); ++i) {
      auto s = Numbers<2>((*steps)[i], "scaleSteps");
      // Same order as FieldsToJson writes: [1.5, 0.2] gives scale 1.5 and time 0.2.
      f.scaleSteps[i] = {s[0], s[1]};
    }
  }
  r.Get("hasOnStart", f.hasOnStart);
  r.Get("hasOnPlay", f.hasOnPlay);
  r.Get("hasOnUpdate", f.hasOnUpdate);
  r.Get("hasOnStepComplete", f.hasOnStepComplete);
  r.Get("hasOnComplete", f.hasOnComplete);
  r.Get("hasOnTweenCreated", f.hasOnTweenCreated);
  return f;
}

}  // namespace tween
