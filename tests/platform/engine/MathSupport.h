/*
 * Lets tests compare vectors, rectangles and rotations with a tolerance and print readable values
 * on failure. The comparisons answer with an AssertionResult for EXPECT_TRUE, whose failure text
 * is built through the PrintTo functions.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"

namespace engine {
// GoogleTest finds PrintTo by the namespace of the argument, so these overloads have to live in
// engine beside the types.
inline void PrintTo(const Vector3& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector2& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace engine

namespace engine_test {

// An absolute limit for each component, whatever the size of the values.
constexpr float kTolerance = 1e-3f;

inline testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected) {
  // A NaN makes its comparison false, so it ends as a failure.
  if (std::abs(actual.x - expected.x) <= kTolerance && std::abs(actual.y - expected.y) <= kTolerance &&
      std::abs(actual.z - expected.z) <= kTolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not "
                                     << testing::PrintToString(expected);
}

inline testing::AssertionResult Near(engine::Vector2 actual, engine::Vector2 expected) {
  // Both get z = 0, which cannot differ; a failure message therefore shows three components.
  return Near(engine::Vector3{actual, 0}, engine::Vector3{expected, 0});
}

inline testing::AssertionResult Near(const engine::Rect& actual, const engine::Rect& expected) {
  // A Vector3 holds only three of the four fields, so height is compared on its own. The message
  // of the inner call is dropped in favour of one with whole rectangles.
  if (Near(engine::Vector3{actual.x, actual.y, actual.width},
           engine::Vector3{expected.x, expected.y, expected.width}) &&
      std::abs(actual.height - expected.height) <= kTolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not "
                                     << testing::PrintToString(expected);
}

// Euler angles compared as rotations (several angle triples name one rotation).
inline testing::AssertionResult SameRotation(const engine::Vector3& actualDegrees,
                                             const engine::Vector3& expectedDegrees) {
  // For example, (0, 90, 0) and (0, -270, 0) differ in each number's sense of turn but give an
  // angle of about 0.
  const float angle = engine::Quaternion::Angle(engine::Quaternion::Euler(actualDegrees),
                                                engine::Quaternion::Euler(expectedDegrees));
  // The limit is in degrees and separate from kTolerance.
  if (angle < 0.05f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actualDegrees) << " turns " << angle
                                     << " degrees from " << testing::PrintToString(expectedDegrees);
}

}  // namespace engine_test
