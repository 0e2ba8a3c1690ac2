#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {
class Object;
}

// Helpers the recycling lists share: item names, object texts for their error lines, and the
// conversion of scroll arithmetic to indices.
namespace club::warp_list {

// The name an item object takes for an index: "0" in front below 10 ("03", "12"; a recycled
// item, index -1, becomes "0-1").
std::string PaddedIndexName(int index);

// The text form of an object in an error line: "name (Type)", empty for none.
std::string ObjectText(const engine::Object* object);

// A whole number as an index, held inside the int range (NaN gives 0), so that an extreme scroll
// position never overflows the conversion.
inline int ClampToIndex(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(whole);
}
inline int FloorToIndex(double value) { return ClampToIndex(std::floor(value)); }
inline int CeilToIndex(double value) { return ClampToIndex(std::ceil(value)); }

}  // namespace club::warp_list
