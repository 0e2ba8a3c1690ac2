/*
 * Finds emoji by comparing decoded code points with a table grouped by first code point. MatchAt
 * does the work for one position; Contains and Remove step through the text with it, moving on by
 * one decoded character wherever it returns 0.
 */
#include "core/text/EmojiMatcher.h"

#include <algorithm>
#include <array>

#include "core/text/EmojiTable.h"
#include "core/text/Utf8Reader.h"

namespace club {

namespace {

// Size of the fixed buffers in MatchAt; longer table entries are passed over there.
constexpr std::size_t kMaxSequence = 16;

// Of ASCII only the keycap bases start a sequence; other ASCII is skipped without a table look-up.
bool MayLead(unsigned char byte) {
  return byte >= 0x80 || byte == '#' || byte == '*' || (byte >= '0' && byte <= '9');
}

// The binary search relies on the leads being in ascending order. Null means that no sequence
// starts with this code point.
const emoji_table::Lead* FindLead(char32_t codePoint) {
  const auto leads = emoji_table::Leads();
  const auto it = std::lower_bound(leads.begin(), leads.end(), codePoint,
                                    [](const emoji_table::Lead& lead, char32_t cp) { return lead.codePoint < cp; });
  return it != leads.end() && it->codePoint == codePoint ? &*it : nullptr;
}

}  // namespace

std::size_t EmojiMatcher::MatchAt(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || !MayLead(static_cast<unsigned char>(text[pos]))) return 0;
  std::size_t at = pos;
  const char32_t first = Utf8Reader::Next(text, at);
  const emoji_table::Lead* lead = FindLead(first);
  if (lead == nullptr) return 0;
  // The code points that may follow, with the byte offset after each.
  std::array<char32_t, kMaxSequence> points{first};
  std::array<std::size_t, kMaxSequence> ends{at};
  std::size_t decoded = 1;
  const std::size_t wanted = std::min(emoji_table::LongestSequence(), kMaxSequence);
  const auto codePoints = emoji_table::CodePoints();
  const auto sequences = emoji_table::Sequences().subspan(lead->first, lead->count);
  for (const emoji_table::Sequence& sequence : sequences) {
    const std::size_t length = sequence.length;
    if (length > wanted) continue;
    // Decodes only as far as the current candidate needs and keeps the results for the next ones.
    // When the text ends too early, the shorter candidates still get their turn.
    while (decoded < length && at < text.size()) {
      points[decoded] = Utf8Reader::Next(text, at);
      ends[decoded] = at;
      ++decoded;
    }
    if (decoded < length) continue;
    // The first code point was already matched by FindLead. As longer sequences come first in a
    // group, the first hit is the longest.
    if (std::equal(points.begin() + 1, points.begin() + static_cast<std::ptrdiff_t>(length),
                   codePoints.begin() + sequence.offset + 1)) {
      // `at` may be past the match after a longer candidate failed, so the length comes from the
      // stored offset: a four-byte emoji alone gives 4.
      return ends[length - 1] - pos;
    }
  }
  return 0;
}

bool EmojiMatcher::Contains(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (MatchAt(text, pos) != 0) return true;
    Utf8Reader::Next(text, pos);
  }
  return false;
}

std::string EmojiMatcher::Remove(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (const std::size_t matched = MatchAt(text, pos); matched != 0) {
      pos += matched;
      continue;
    }
    // Copies the original bytes instead of encoding the character again, so invalid UTF-8 passes
    // through unchanged.
    const std::size_t start = pos;
    Utf8Reader::Next(text, pos);
    kept.append(text.substr(start, pos - start));
  }
  return kept;
}

}  // namespace club
