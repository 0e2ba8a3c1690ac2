/*
 * Types one text over another, counting in UTF-8 characters so that a multi-byte character is not
 * cut in half. The two texts are settled by DoFrom, which writes the start text at once, or else
 * by Startup; ApplyAt then has TextAt mix them afresh for each progress.
 */
#include "platform/tween/TextTweener.h"

#include <cmath>
#include <vector>

namespace tween {
namespace {

// Byte offsets where code points begin, plus the end. Stray continuation bytes count as
// characters of their own, so bad input never splits further than it is.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size();) {
    starts.push_back(i);
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    std::size_t j = 1;
    while (j < length && i + j < text.size() && (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80) ++j;
    i += j;
  }
  // The extra offset makes size() - 1 the character count, 0 for an empty text, and lets TextAt
  // cut at the full length.
  starts.push_back(text.size());
  return starts;
}

}  // namespace

TextTweener::TextTweener(Getter getter, Setter setter, std::string endValue, float duration)
    : getter_(std::move(getter)), setter_(std::move(setter)), endArgument_(std::move(endValue)) {
  SetDurationInternal(duration);
}

std::string TextTweener::TextAt(const std::string& start, const std::string& end, float progress) {
  const std::vector<std::size_t> endStarts = CharacterStarts(end);
  const std::size_t endLength = endStarts.size() - 1;
  // Written as a negation so that a NaN progress also becomes 0 and does not reach lround.
  if (!(progress > 0)) progress = 0;
  if (progress > 1) progress = 1;
  const auto shown = static_cast<std::size_t>(std::lround(progress * static_cast<float>(endLength)));
  std::string text = end.substr(0, endStarts[shown]);
  const std::vector<std::size_t> startStarts = CharacterStarts(start);
  // From "abcd" to "xy" at 0.5, shown is 1 and the result is "x" plus "bcd"; at 1, shown equals
  // endLength and the rest of the start text is dropped.
  if (shown < endLength && shown + 1 < startStarts.size()) text += start.substr(startStarts[shown]);
  return text;
}

bool TextTweener::Startup() {
  if (!getter_ || !setter_) return false;
  // After DoFrom both texts are settled; reading the getter again would pick up the start text it
  // has just written.
  if (!fromApplied_) {
    start_ = getter_();
    end_ = IsRelative() ? start_ + endArgument_ : endArgument_;
  }
  return true;
}

void TextTweener::ApplyAt(float loopPosition, int loopIndex, bool /*callbacks*/) {
  setter_(TextAt(start_, end_, EasedAt(loopPosition, loopIndex)));
}

float TextTweener::Distance() const {
  return static_cast<float>(CharacterStarts(end_).size() - 1);
}

void TextTweener::DoFrom(bool relative) {
  if (!getter_ || !setter_) return;
  Safely([&] {
    const std::string current = getter_();
    start_ = relative ? current + endArgument_ : endArgument_;
    end_ = current;
    fromApplied_ = true;
    setter_(start_);
  });
}

}  // namespace tween
