// The scripts' composite formats: items, escapes, alignment, the standard and custom number
// formats, and the malformed formats that are refused.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/CompositeFormat.h"

namespace club {
namespace {

using V = CompositeFormat::Value;

struct Case {
  const char* format;
  std::vector<V> values;
  // The full output in the first test; in the second, a part of the error message.
  const char* expected;
};

TEST(CompositeFormatTest, FillsItemsWithNumbersTextsAndAlignment) {
  // Exact ties round away from zero: 2.5 gives 3 and 0.125 gives 0.13. The double nearest to 2.675
  // lies slightly below it, hence 2.67. The hexadecimal form of -1 is the 32-bit pattern FFFFFFFF.
  // Alignment counts characters, not bytes: the two-byte letter gets two spaces to reach a width
  // of 3. In a custom format with sections, the second one takes negative values without their
  // sign, so -1.25 becomes (1.3).
  const std::vector<Case> cases = {
      {"{0} of {1}", {V{3.0}, V{std::string("five")}}, "3 of five"},
      {"{1}-{0}-{1}", {V{std::string("a")}, V{std::string("b")}}, "b-a-b"},
      {"{0}:{1}:[{2}]", {V{true}, V{false}, V{}}, "True:False:[]"},
      {"{{{0}}}", {V{1.0}}, "{1}"},
      {"{0}", {V{0.5}}, "0.5"},
      {"{0}", {V{-0.1 - 0.2}}, "-0.30000000000000004"},
      {"{0}", {V{1e20}}, "1E+20"},
      {"{0}", {V{0.0001}}, "0.0001"},
      {"{0}", {V{0.00001}}, "1E-05"},
      {"{0:N2}", {V{1234.5678}}, "1,234.57"},
      {"{0:N0}", {V{-1234567.0}}, "-1,234,567"},
      {"{0:N}", {V{0.125}}, "0.13"},
      {"{0:F3}", {V{2.5}}, "2.500"},
      {"{0:F0}", {V{2.5}}, "3"},
      {"{0:F2}", {V{2.675}}, "2.67"},
      {"{0:D3}", {V{7.0}}, "007"},
      {"{0:D}", {V{-42.0}}, "-42"},
      {"{0:X}", {V{255.0}}, "FF"},
      {"{0:x4}", {V{255.0}}, "00ff"},
      {"{0:X}", {V{-1.0}}, "FFFFFFFF"},
      {"{0:P1}", {V{0.256}}, "25.6 %"},
      {"{0:E2}", {V{12345.678}}, "1.23E+004"},
      {"{0:e}", {V{0.0}}, "0.000000e+000"},
      {"{0:G3}", {V{1234567.0}}, "1.23E+06"},
      {"{0:G}", {V{123.0}}, "123"},
      {"{0:R}", {V{0.1}}, "0.1"},
      {"{0:C}", {V{3.5}}, "\xC2\xA4" "3.50"},
      {"{0:F2}", {V{std::numeric_limits<double>::infinity()}}, "Infinity"},
      {"{0,5}", {V{42.0}}, "   42"},
      {"{0,-5}|", {V{std::string("ab")}}, "ab   |"},
      {"{0, 6 :N1}", {V{3.14159}}, "   3.1"},
      {"{0,3}", {V{std::string("\xC3\xA9")}}, "  \xC3\xA9"},
      {"{0:0.00}", {V{3.14159}}, "3.14"},
      {"{0:#,##0}", {V{1234567.0}}, "1,234,567"},
      {"{0:000}", {V{7.0}}, "007"},
      {"{0:#.##}", {V{0.5}}, ".5"},
      {"{0:0.#}", {V{2.0}}, "2"},
      {"{0:0%}", {V{0.25}}, "25%"},
      {"{0:0.0;(0.0)}", {V{-1.25}}, "(1.3)"},
      {"{0:0.0;(0.0);zero}", {V{0.0}}, "zero"},
      {"{0:'#'0}", {V{5.0}}, "#5"},
      // Texts and booleans take no number format.
      {"{0:N2}/{1:D3}", {V{std::string("abc")}, V{true}}, "abc/True"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompositeFormat::Format(c.format, c.values), c.expected) << c.format;
  }
}

TEST(CompositeFormatTest, RefusesMalformedFormatsWithTheirReason) {
  // Positions count from 0, so the brace in "a}b" is at 1. The last entries are refused though
  // their braces are well formed: the number format itself is unknown, does not suit the value or
  // is not supported.
  const std::vector<Case> cases = {
      {"{", {V{1.0}}, "missing index at position 1"},
      {"a}b", {V{1.0}}, "unmatched '}' at position 1"},
      {"{0", {V{1.0}}, "unclosed '{' at position 0"},
      {"{a}", {V{1.0}}, "missing index"},
      {"{0,}", {V{1.0}}, "missing alignment"},
      {"{0,x}", {V{1.0}}, "missing alignment"},
      {"{0,99999999}", {V{1.0}}, "alignment too large"},
      {"{1}", {V{1.0}}, "index 1 but 1 value(s)"},
      {"{0:a{b}", {V{1.0}}, "'{' inside a format"},
      {"{0:Q}", {V{1.0}}, "unknown number format 'Q'"},
      {"{0:D}", {V{2.5}}, "format D needs an integral number"},
      {"{0:X}", {V{0.5}}, "format X needs an integral number"},
      {"{0:F1000}", {V{1.0}}, "precision above 999"},
      {"{0:0'x}", {V{1.0}}, "unclosed quote"},
      {"{0:0.0E+0}", {V{1.0}}, "exponents in custom number formats"},
  };
  for (const Case& c : cases) {
    try {
      const std::string text = CompositeFormat::Format(c.format, c.values);
      // Reached when a format is accepted by mistake. It records the failure and lets the
      // remaining cases run.
      ADD_FAILURE() << c.format << " gave " << text;
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can match just at the start, so this tests for a
      // prefix. The reason may then stand anywhere behind it, which is why some entries give it
      // without a position.
      EXPECT_EQ(message.rfind("Input string was not in a correct format. ", 0), 0u) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.format << ": " << message;
    }
  }
}

}  // namespace
}  // namespace club
