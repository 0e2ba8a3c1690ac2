/*
 * Compares and measures points, mostly on the x/z ground plane, reads vectors from text and finds
 * the ground with a ray cast. The functions keep no state, so they can be called in any order. The
 * comparisons differ in tolerance, in the shape of the tolerated area and in whether the limit
 * itself counts, so swapping one for another changes results.
 */
#include "core/scene/VectorUtil.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/scene/LayerUtil.h"
#include "core/text/TextNumbers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/math/Quaternion.h"

namespace club {

namespace {

constexpr float kTwoPi = 6.2831855f;

// The layer's bit, the number taken modulo 32 as the engine's shift does (so -1 is bit 31).
std::uint32_t LayerBit(std::int32_t layer) { return 1u << (static_cast<std::uint32_t>(layer) & 31u); }

}  // namespace

float VectorUtil::AngleXZ(const engine::Vector3& v) {
  float angle = std::atan2(v.z, v.x);
  if (v.z < 0) angle += kTwoPi;
  return angle;
}

// The bound is on the squared distance, so points less than 0.01 apart count as the same.
bool VectorUtil::IsSamePositionXZ(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz < 0.0001f;
}

// Each axis is tested alone, so the tolerated area is a square: offsets of 0.0009 on both axes
// pass although the distance is about 0.0013.
bool VectorUtil::IsNearXZ(const engine::Vector3& a, const engine::Vector3& b) {
  return std::fabs(a.x - b.x) <= 0.001f && std::fabs(a.z - b.z) <= 0.001f;
}

bool VectorUtil::IsNear(const engine::Vector3& a, const engine::Vector3& b) {
  return IsNearXZ(a, b) && std::fabs(a.y - b.y) <= 0.001f;
}

bool VectorUtil::IsEqual(float a, float b) {
  const float difference = a - b;
  return static_cast<double>(std::fabs(difference)) <= 0.0001;
}

// Not the opposite of IsEqual: for a difference of 0.005 both return false.
bool VectorUtil::IsDifferent(float a, float b) { return std::fabs(a - b) >= 0.01f; }

bool VectorUtil::IsWithinSqrDistanceXZ(const engine::Vector3& a, const engine::Vector3& b, float limit) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz <= limit;
}

float VectorUtil::DistanceXZ(const engine::Vector3& a, const engine::Vector3& b) {
  return Length2D(a.x - b.x, a.z - b.z);
}

float VectorUtil::MaxAxisDistanceXZ(const engine::Vector3& a, const engine::Vector3& b) {
  return std::max(std::fabs(a.x - b.x), std::fabs(a.z - b.z));
}

float VectorUtil::Length2D(float a, float b) { return std::sqrt(a * a + b * b); }

// Goes through polar form. A positive angle turns +x towards +z: (1, 0, 0) by π/2 gives about (0,
// 0, 1).
engine::Vector3 VectorUtil::RotateAroundY(const engine::Vector3& v, float angle) {
  const float radius = Length2D(v.x, v.z);
  const float theta = std::atan2(v.z, v.x) + angle;
  return {radius * std::cos(theta), v.y, radius * std::sin(theta)};
}

engine::Vector3 VectorUtil::DirectionFromAngle(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }

float VectorUtil::AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
  const engine::Quaternion qa = engine::Quaternion::LookRotation(a, engine::Vector3::Up());
  const engine::Quaternion qb = engine::Quaternion::LookRotation(b, engine::Vector3::Up());
  // For unit quaternions this is the cosine of half the angle between the rotations. q and -q are
  // the same rotation, hence the absolute value below; the cap at 1 keeps rounding from pushing
  // acos out of its domain.
  const float dot = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
  const float d = std::min(std::fabs(dot), 1.0f);
  if (d > 0.999999f) return 0;
  return 2.0f * std::acos(d) * 57.29578f;
}

float VectorUtil::Max4(float a, float b, float c, float d) { return std::max(std::max(a, b), std::max(c, d)); }

float VectorUtil::Min4(float a, float b, float c, float d) { return std::min(std::min(a, b), std::min(c, d)); }

engine::Vector3 VectorUtil::ParseVector(std::string_view text, const engine::Vector3& fallback) {
  // Has to come before the split, which would make one empty part of an empty text and so replace
  // x instead of keeping the fallback.
  if (text.empty()) return fallback;
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  float components[3] = {fallback.x, fallback.y, fallback.z};
  // Parts after the third are ignored. With fallback (1, 2, 3), "5:7" gives (5, 7, 3).
  for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) {
    float value = 0;
    components[i] = TextNumbers::TryParseFloat(parts[i], value) ? value : 0.0f;
  }
  return {components[0], components[1], components[2]};
}

float VectorUtil::GroundHeight(float x, float y, float z) {
  const std::uint32_t mask =
      LayerBit(LayerUtil::ObjectLayer()) | LayerBit(LayerUtil::PointToObjectLayer()) | LayerBit(LayerUtil::TerrainLayer());
  // The ray covers heights from 1000 down to -1000; y serves only as the fallback.
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll({x, 1000, z}, {0, -1, 0}, 2000, static_cast<int>(mask));
  if (hits.empty()) return y;
  // Starting at 0 lifts ground below zero to 0: hits at 2 and 3.5 give 3.51, a lone hit at -5
  // gives 0.01.
  float height = 0;
  for (const engine::RaycastHit& hit : hits) height = std::max(height, hit.point.y);
  return height + 0.01f;
}

}  // namespace club
