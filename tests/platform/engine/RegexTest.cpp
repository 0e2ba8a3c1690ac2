// The pattern wrapper: single-line mode, UTF-16 positions, groups, malformed text and bad patterns.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/Regex.h"

namespace {

using engine::Regex;

// Offsets from the byte-based match are turned into UTF-16 units, with the byte offset kept beside
// them: 6 + 4 bytes come before the link, which is 2 + 2 units.
TEST(RegexTest, PositionsCountUtf16UnitsNotBytes) {
  const Regex link("<a href=([^>\\n\\s]+)>(.*?)(</a>)", Regex::Singleline);
  // "你好" is 6 bytes and 2 units; the emoji is 4 bytes and 2 units.
  const std::string text = "你好\xF0\x9F\x98\x80<a href=x>go</a>";
  const auto matches = link.Matches(text);
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].Index(), 4);
  EXPECT_EQ(matches[0].Length(), 16);
  EXPECT_EQ(matches[0].groups[0].byteIndex, 10u);
  EXPECT_EQ(matches[0].Group(1).value, "x");
  EXPECT_EQ(matches[0].Group(2).value, "go");
  // The match starts at unit 4 and the opening tag takes 10 units, so group 2 starts at 14.
  EXPECT_EQ(matches[0].Group(2).index, 14);
  // The pattern has three groups. Asking for one that does not exist gives an unsuccessful group,
  // not an exception.
  EXPECT_FALSE(matches[0].Group(9).success);
  EXPECT_EQ(Regex::Utf16Length(text), 20);
  EXPECT_EQ(Regex::Utf8Offset(text, 1), 3u);
  EXPECT_EQ(Regex::Utf8Offset(text, 3), 6u);  // the emoji's second half
  EXPECT_EQ(Regex::Utf8Offset(text, 4), 10u);
  EXPECT_EQ(Regex::Utf8Offset(text, 99), text.size());
}

TEST(RegexTest, SingleLineLetsTheDotMatchALineBreak) {
  const Regex lazy("<#(.+?)>", Regex::Singleline);
  const Regex plain("<#(.+?)>");
  EXPECT_EQ(lazy.Match("<#a\nb>").Group(1).value, "a\nb");
  EXPECT_FALSE(plain.IsMatch("<#a\nb>"));
  const auto two = lazy.Matches("x<#one>y<#two>");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].Group(1).value, "two");
  // One unit for x, six for the first match and one for y come before it: 1 + 6 + 1 = 8.
  EXPECT_EQ(two[1].Index(), 8);
}

TEST(RegexTest, ReplaceAndEmptyMatchesMoveOn) {
  const Regex code("<#(.+?)>", Regex::Singleline);
  EXPECT_EQ(code.Replace("hi <#angry> there", [](const engine::RegexMatch& m) { return "[" + m.Group(1).value + "]"; }),
            "hi [angry] there");
  const Regex empty("x*");
  EXPECT_EQ(empty.Matches("ab").size(), 3u);  // before a, before b, at the end
  // An empty match consumes no text, so the search has to step on by itself, and the character
  // stepped over must still reach the output.
  EXPECT_EQ(empty.Replace("ab", [](const engine::RegexMatch&) { return "-"; }), "-a-b-");
}

TEST(RegexTest, MalformedUtf8CountsOneUnitPerBadByteAndStillMatches) {
  const Regex word("b+");
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it. Index 3 is the a plus one unit for each bad byte.
  const std::string text = "a\xC3\xFF" "bb";
  const auto match = word.Match(text);
  ASSERT_TRUE(match.success);
  EXPECT_EQ(match.Index(), 3);
  EXPECT_EQ(Regex::Utf16Length("\xE4\xBD"), 2);  // a cut sequence: two bad bytes
}

TEST(RegexTest, ABadPatternThrowsWithItsPosition) {
  try {
    Regex bad("(unclosed");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("bad pattern at"), std::string::npos);
  }
}

TEST(RegexTest, ARunawaySearchEndsInsteadOfHanging) {
  const Regex nested("(a+)+b");
  // With no b to find, backtracking could try each way to cut 40 letters into runs, 2 to the power
  // 39 of them.
  const std::string text(40, 'a');
  EXPECT_FALSE(nested.IsMatch(text));  // the step limit stops it
}

}  // namespace
