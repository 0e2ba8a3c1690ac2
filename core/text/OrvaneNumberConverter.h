#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {
class AudioClip;
class AudioSource;
namespace UI {
class Text;
}
}  // namespace engine

namespace club {

// Turns large amounts into short display texts (12.34K, 1.20M), into texts with thousands
// separators, and back into numbers. Everything but SetAudio and SetText is class-wide; main
// thread only. Bad input (an empty text, a number part that does not read, a value beyond the
// 64-bit range, an empty unit list, a negative grid count or one above kMaxGridCount) throws
// std::invalid_argument.
class OrvaneNumberConverter {
 public:
  // The letters of thousands, millions, billions, trillions and quadrillions; replaceable.
  static std::vector<char16_t> units;
  // The most positions a grid is made with: 100,000 rows 7 units apart reach 700,000 units,
  // beyond any screen, and take 1.2 MB; a larger count is refused instead of allocated.
  static constexpr int kMaxGridCount = 100'000;

  // Below 10^digits the comma form of v; else the abbreviation ("-2.50M").
  static std::string ConvertTo(std::int64_t v, int digits = 3);
  // Below 999,999 with fullBelowMillion the comma form of v; else the abbreviation.
  static std::string ConvertTo(std::uint64_t v, bool fullBelowMillion = true);
  // Digit groups of three with "," ("-1,234,567").
  static std::string ConvertToWithComma(std::int64_t v);
  static std::string ConvertToWithComma(std::uint64_t v);
  // The text with "," between groups of three counted from the right; a leading "-" stays outside
  // the groups ("-123,456").
  static std::string ConvertToWithComma(std::string_view text);
  // The abbreviation of v with every digit after the first two zeroed (98765 gives 98K).
  static std::string ConvertToWithFirstTwo(std::int64_t v);
  // The text made by the latest ConvertToWithFirstTwo ("98000").
  static const std::string& LastFirstTwoText();
  // A whole number (commas ignored), or a number with one of the letters K, M, B, T, Q; -1 when
  // the last letter is no unit.
  static std::int64_t ConvertFrom(std::string_view text);
  // Element i is (0, 0, -7i).
  static std::vector<engine::Vector3> CalculateGrid(int n);
  // Element i is (0, 0, -4i) for even i and the previous element plus (4, 0, 0) for odd i.
  static std::vector<engine::Vector3> CalculateGridFast(int n);

  // Plays the clip on the converter's audio source; throws std::runtime_error when it has none.
  void SetAudio(engine::AudioClip* clip);
  // Shows the text on the converter's label; throws std::runtime_error when it has none.
  void SetText(std::string text);

  // What SetAudio plays on and what SetText writes; unset on a new converter.
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::UI::Text> label;

 private:
  static std::string Abbreviate(std::uint64_t magnitude, bool negative);
};

}  // namespace club
