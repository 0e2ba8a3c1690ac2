/*
 * Wraps PCRE2 so that patterns run over UTF-8 bytes while results also carry UTF-16 positions. The
 * constructor compiles the pattern and sets the match limits. Match and Matches first build a
 * table from byte offsets to UTF-16 units, then hand it to MatchAt, which runs the matcher once
 * and copies the captured spans out. Replace is built on Matches, and the two static helpers walk
 * text with the same StepUtf8, so their counts agree with the table.
 */
#include "platform/engine/Regex.h"

// PCRE2 requires the code unit width to be defined before its header is included; 8 makes the
// plain pcre2_ names mean the byte-string functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

#include "platform/engine/Console.h"
#include "platform/engine/Utf8.h"

namespace engine {
namespace {

// Bytes taken by the character at i and the UTF-16 units it makes.
std::size_t StepUtf8(std::string_view text, std::size_t i, int& units) {
  char32_t cp = 0;
  const std::size_t length = DecodeUtf8(text, i, cp);
  // A code point above 0xFFFF needs a surrogate pair in UTF-16, hence two units.
  units = cp > 0xFFFF ? 2 : 1;
  return length;
}

// UTF-16 position of every byte offset that starts a character (and of the end).
std::vector<int> UnitPositions(std::string_view text) {
  // One extra entry lets the end offset of a match that reaches the end of the text be looked up
  // too. For "a", a four-byte emoji and "b" the table is 0, 1, 1, 1, 1, 3, 4.
  std::vector<int> positions(text.size() + 1, 0);
  int units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    int step = 0;
    const std::size_t length = StepUtf8(text, i, step);
    for (std::size_t k = 0; k < length; ++k) positions[i + k] = units;
    units += step;
    i += length;
  }
  positions[text.size()] = units;
  return positions;
}

// Going past either limit makes pcre2_match return a negative code, which MatchAt logs and treats
// as no match. They bound the backtracking of one call, not of a whole Matches run.
constexpr std::uint32_t kMatchLimit = 5'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;

}  // namespace

struct Regex::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  // Both free functions accept null, so this also cleans up when the Regex constructor throws
  // halfway through.
  ~Compiled() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

const std::string& RegexMatch::Value() const {
  static const std::string empty;
  return groups.empty() ? empty : groups[0].value;
}

const RegexGroup& RegexMatch::Group(std::size_t number) const {
  static const RegexGroup none;
  return number < groups.size() ? groups[number] : none;
}

Regex::Regex(std::string_view pattern, unsigned options) : compiled_(std::make_unique<Compiled>()) {
  // PCRE2_MATCH_INVALID_UTF lets a subject contain broken UTF-8 without the call failing; the
  // pattern itself must still be valid UTF-8.
  std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if ((options & Singleline) != 0) flags |= PCRE2_DOTALL;
  int error = 0;
  PCRE2_SIZE offset = 0;
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error,
                                  &offset, nullptr);
  if (compiled_->code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw std::invalid_argument("bad pattern at " + std::to_string(offset) + ": " +
                                reinterpret_cast<const char*>(message));
  }
  compiled_->context = pcre2_match_context_create(nullptr);
  if (compiled_->context == nullptr) throw std::bad_alloc();
  pcre2_set_match_limit(compiled_->context, kMatchLimit);
  pcre2_set_depth_limit(compiled_->context, kDepthLimit);
}

Regex::~Regex() = default;

namespace {

// One match from a byte offset; false when there is none (or the matcher gave up).
bool MatchAt(const pcre2_code* code, pcre2_match_context* context, std::string_view subject, std::size_t start,
             const std::vector<int>& units, RegexMatch& match) {
  match = {};
  // PCRE2 reports an offset past the end as an error, which would be logged below; here it is just
  // no match. An offset equal to the size is allowed, since an empty match can sit there.
  if (start > subject.size()) return false;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  if (data == nullptr) throw std::bad_alloc();
  const int rc =
      pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0, data, context);
  if (rc < 0 && rc != PCRE2_ERROR_NOMATCH) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(rc, message, sizeof message);
    Console::LogWarning(std::string("Pattern search stopped: ") + reinterpret_cast<const char*>(message));
  }
  // The match data is sized from the pattern, so rc is not 0 for lack of room. It is one more than
  // the highest group that took part.
  if (rc > 0) {
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    std::uint32_t count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    match.success = true;
    match.groups.resize(count + 1);
    for (std::uint32_t g = 0; g <= count; ++g) {
      RegexGroup& group = match.groups[g];
      // With (a)|(b) on "a", rc is 2 while the pattern has 2 groups: groups gets 3 entries and
      // group 2 keeps its unsuccessful default. On "b", rc is 3 and group 1 is caught by the
      // PCRE2_UNSET test below.
      if (g >= static_cast<std::uint32_t>(rc)) continue;
      const PCRE2_SIZE from = ovector[2 * g];
      const PCRE2_SIZE to = ovector[2 * g + 1];
      if (from == PCRE2_UNSET || to == PCRE2_UNSET || to < from || to > subject.size()) continue;
      group.success = true;
      group.byteIndex = from;
      group.byteLength = to - from;
      group.index = units[from];
      group.length = units[to] - units[from];
      group.value.assign(subject.substr(from, to - from));
    }
  }
  pcre2_match_data_free(data);
  return match.success;
}

}  // namespace

RegexMatch Regex::Match(std::string_view subject, std::size_t startByte) const {
  RegexMatch match;
  MatchAt(compiled_->code, compiled_->context, subject, startByte, UnitPositions(subject), match);
  return match;
}

std::vector<RegexMatch> Regex::Matches(std::string_view subject) const {
  std::vector<RegexMatch> found;
  // Built once for the whole subject; calling Match in a loop would rebuild the table each time.
  const std::vector<int> units = UnitPositions(subject);
  std::size_t at = 0;
  RegexMatch match;
  while (at <= subject.size() && MatchAt(compiled_->code, compiled_->context, subject, at, units, match)) {
    const RegexGroup& whole = match.groups[0];
    std::size_t next = whole.byteIndex + whole.byteLength;
    // An empty match must step over one whole character, or the next search would find it again.
    // With x* on "ab" the searches start at 0, 1 and 2 and give three empty matches.
    if (whole.byteLength == 0) {
      if (next >= subject.size()) {
        found.push_back(std::move(match));
        break;
      }
      int step = 0;
      next += StepUtf8(subject, next, step);
    }
    // The reference whole points into match, so next has to be worked out before this move.
    found.push_back(std::move(match));
    at = next;
  }
  return found;
}

std::string Regex::Replace(std::string_view subject,
                           const std::function<std::string(const RegexMatch&)>& evaluator) const {
  std::string out;
  std::size_t copied = 0;
  // Matches are all found in the original subject first, so text returned by the evaluator is not
  // searched again.
  for (const RegexMatch& match : Matches(subject)) {
    const RegexGroup& whole = match.groups[0];
    out.append(subject.substr(copied, whole.byteIndex - copied));
    out += evaluator(match);
    copied = whole.byteIndex + whole.byteLength;
  }
  out.append(subject.substr(copied));
  return out;
}

std::size_t Regex::Utf8Offset(std::string_view text, int unit) {
  int units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    int step = 0;
    const std::size_t length = StepUtf8(text, i, step);
    // Either half of a surrogate pair leads to the start of its character. For "a", a four-byte
    // emoji and "b", units 1 and 2 both give byte 1, and unit 3 gives byte 5.
    if (units + step > unit) return i;
    units += step;
    i += length;
  }
  return text.size();
}

int Regex::Utf16Length(std::string_view text) {
  int units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    int step = 0;
    i += StepUtf8(text, i, step);
    units += step;
  }
  return units;
}

}  // namespace engine
