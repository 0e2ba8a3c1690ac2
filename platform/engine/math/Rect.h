/*
 * Stores a rectangle as corner and size, and computes edges, centre and point test from those on
 * each call, so the fields can be changed directly without anything going stale.
 */
#pragma once

#include "platform/engine/math/Vector.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size (y grows upwards).
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
      : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
  // The corners are not sorted: an xMax below xMin gives a negative width, and Contains is then
  // false for every point.
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  // Lower edges included, upper edges not.
  constexpr bool Contains(Vector2 point) const {
    // With x 0 and width 10, a point at 0 is inside and one at 10 is not, so rectangles sharing an
    // edge do not both claim it.
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
