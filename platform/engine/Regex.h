#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One captured group, or the whole match. Positions count UTF-16 units of the subject (the unit
// the text generator numbers its characters by); the byte fields give the same span in the
// UTF-8 subject. A group that took no part in the match has success false and the value empty.
struct RegexGroup {
  bool success = false;
  int index = 0;
  int length = 0;
  std::size_t byteIndex = 0;
  std::size_t byteLength = 0;
  std::string value;
};

struct RegexMatch {
  bool success = false;
  // groups[0] is the whole match.
  std::vector<RegexGroup> groups;

  int Index() const { return groups.empty() ? 0 : groups[0].index; }
  int Length() const { return groups.empty() ? 0 : groups[0].length; }
  const std::string& Value() const;
  // An unsuccessful group for a number past the pattern's groups.
  const RegexGroup& Group(std::size_t number) const;
};

// A compiled PCRE2 pattern over UTF-8 text. Bytes that are not valid UTF-8 count as one unit each
// (as the text generator shows them) and are never matched by a pattern item. Matching is bounded:
// a subject that would take the matcher past its step limit ends the search there (the matches
// found so far stand).
class Regex {
 public:
  enum Options : unsigned { None = 0, Singleline = 1 };

  // Throws std::invalid_argument with the position and reason of a bad pattern.
  explicit Regex(std::string_view pattern, unsigned options = None);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Every non-overlapping match, left to right (an empty match moves on by one character).
  std::vector<RegexMatch> Matches(std::string_view subject) const;
  // The first match from the byte offset on; success false when none.
  RegexMatch Match(std::string_view subject, std::size_t startByte = 0) const;
  bool IsMatch(std::string_view subject) const { return Match(subject).success; }
  // Every match replaced by what the evaluator makes of it.
  std::string Replace(std::string_view subject, const std::function<std::string(const RegexMatch&)>& evaluator) const;

  // UTF-16 units of a UTF-8 text, malformed bytes counting one each.
  static int Utf16Length(std::string_view text);
  // The byte offset of the character holding that UTF-16 unit (the text's size past its end).
  static std::size_t Utf8Offset(std::string_view text, int unit);

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace engine
