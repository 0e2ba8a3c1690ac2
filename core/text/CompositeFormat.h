#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace club {

// The composite format of the scripts' texts: "{index[,alignment][:format]}" items, "{{" and "}}"
// for braces, numbers in the invariant culture's standard formats (C, D, E, F, G, N, P, R, X with
// an optional precision) or a custom pattern of 0, #, '.', ',', '%', quoted literals and up to
// three ';' sections. Texts, booleans and nil ignore the format part. Rounding is half away from
// zero on the number's exact value.
class CompositeFormat {
 public:
  // nil, a boolean ("True"/"False"), a number, a text.
  using Value = std::variant<std::monostate, bool, double, std::string>;

  // Throws std::invalid_argument ("Input string was not in a correct format. " and the reason)
  // for a malformed format, an index past the values or a format the value cannot take.
  static std::string Format(std::string_view format, const std::vector<Value>& values);
  // One number in one format ("" is the shortest text that reads back as the same number).
  static std::string FormatNumber(double value, std::string_view format);
};

}  // namespace club
