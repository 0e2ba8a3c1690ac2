#pragma once
// Number spellings shared by the text form and the XML form of the records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace club::record_values {

// Plain decimal, the shortest spelling that reads back to the same value ("0.1", "10", "-0").
std::string FormatFloat(float value);
std::string FormatDouble(double value);
// The same, with the XML spellings of the special values (NaN, INF, -INF).
std::string FormatXmlFloat(float value);
std::string FormatXmlDouble(double value);

// Whole-text parsers for XML values; surrounding blanks and a leading '+' are allowed.
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::uint64_t> ParseUInt64(std::string_view text);
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::uint32_t> ParseUInt32(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

}  // namespace club::record_values
