/*
 * Runs number counts on labels as coroutines and offers digit, time and text-width helpers.
 * NumberScrollChange reads the start value from the label and hands over to NumberScrollChange2,
 * which packs the request into a Count for Start. Start stops the label's earlier count, launches
 * Run and records the task in counts_ if it is still going. Run writes a value, waits and repeats,
 * then writes the target and drops its record. The stopping methods work through the same map,
 * while builder_ and stepWait_ are shared by all counts of the component.
 */
#include "ui/text/OrvaneScrollNumberAnimationScript.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/text/OrvaneNumberConverter.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/ui/text/FontFace.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

namespace {

bool IsLive(engine::UI::Text* text) {
  return text != nullptr && engine::IsAlive(text);
}

// The record of a live label in either form of the map.
template <class Map>
auto FindCount(Map& counts, engine::UI::Text* text) -> decltype(counts.end()) {
  if (!IsLive(text)) return counts.end();
  auto it = counts.find(text->GetInstanceID());
  return it != counts.end() && it->second.text == text ? it : counts.end();
}

}  // namespace

void OrvaneScrollNumberAnimationScript::NumberScrollChange(engine::UI::Text* text, std::int64_t target,
                                                           bool withComma, const std::string& prefix,
                                                           System::Action onFinish, int steps,
                                                           System::Action_string onStep, float interval, int digits) {
  if (!IsLive(text)) throw std::invalid_argument("NumberScrollChange: the text is null");
  std::string_view shown = text->GetText();
  // The prefix is cut only when the text really begins with it: "Win: 1,200" with prefix "Win: "
  // leaves "1,200".
  if (!prefix.empty() && shown.substr(0, prefix.size()) == prefix) shown.remove_prefix(prefix.size());
  const std::int64_t current = OrvaneNumberConverter::ConvertFrom(shown);
  // -1 stands for unreadable text, so a label whose value converts to -1 cannot start a count
  // here; NumberScrollChange2 accepts -1 as a start.
  if (current == -1) {
    engine::Console::LogWarning("FormatException!! Text : " + std::string(shown));
    return;
  }
  NumberScrollChange2(text, current, target, withComma, prefix, std::move(onFinish), steps, std::move(onStep),
                      interval, digits);
}

void OrvaneScrollNumberAnimationScript::NumberScrollChange2(engine::UI::Text* text, std::int64_t from,
                                                            std::int64_t to, bool withComma, const std::string& prefix,
                                                            System::Action onFinish, int steps,
                                                            System::Action_string onStep, float interval, int digits) {
  if (!IsLive(text)) throw std::invalid_argument("NumberScrollChange2: the text is null");
  // Returning before Start also leaves a count already recorded for this label untouched.
  if (!text->GetGameObject()->ActiveInHierarchy() || !text->IsEnabled()) return;
  Start(Count{text, from, to, withComma, prefix, std::move(onFinish), steps, std::move(onStep), interval, digits});
}

void OrvaneScrollNumberAnimationScript::Start(Count count) {
  // Taken now because count is moved into Run below, and the label is needed afterwards as the map
  // key.
  engine::UI::Text* key = count.text.Get();
  Stop(key);
  // Records of labels that went while counting are dropped here, so they do not pile up.
  std::erase_if(counts_, [](const auto& entry) { return entry.second.text.Get() == nullptr; });
  // The first step runs inside StartCoroutine and may already finish the count (and drop its
  // entry); only a count still running is recorded.
  engine::Task task = StartCoroutine(Run(std::move(count)));
  if (task && !task.IsDone()) counts_[key->GetInstanceID()] = RunningCount{key, task};
}

OrvaneScrollNumberAnimationScript::CountMap::iterator OrvaneScrollNumberAnimationScript::Find(
    engine::UI::Text* text) {
  return FindCount(counts_, text);
}

OrvaneScrollNumberAnimationScript::CountMap::const_iterator OrvaneScrollNumberAnimationScript::Find(
    engine::UI::Text* text) const {
  return FindCount(counts_, text);
}

void OrvaneScrollNumberAnimationScript::Stop(engine::UI::Text* text) {
  auto it = Find(text);
  if (it == counts_.end()) return;
  // Copied out first, since erase destroys the entry that holds the task.
  engine::Task task = it->second.task;
  counts_.erase(it);
  if (!task.IsDone()) StopCoroutine(task);
}

std::uint64_t OrvaneScrollNumberAnimationScript::StepSize(std::int64_t from, std::int64_t to, int steps) {
  // Unsigned subtraction keeps the distance exact even from the lowest to the highest 64-bit
  // value. The division rounds down: 0 to 120 in 50 steps gives a step of 2 and so 60 steps, and 0
  // to 30 gives 0, raised to 1 because a step of 0 would never reach the target.
  const std::uint64_t distance = from <= to ? static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from)
                                            : static_cast<std::uint64_t>(from) - static_cast<std::uint64_t>(to);
  const std::uint64_t step = steps > 0 ? distance / static_cast<std::uint64_t>(steps) : distance;
  return step == 0 ? 1 : step;
}

std::string OrvaneScrollNumberAnimationScript::Format(const Count& count, std::int64_t value) {
  builder_.clear();
  builder_ += count.prefix;
  // digits matters only without separators.
  builder_ += count.withComma ? OrvaneNumberConverter::ConvertToWithComma(value)
                              : OrvaneNumberConverter::ConvertTo(value, count.digits);
  return builder_;
}

// The count is taken by value so that the coroutine owns it across its waits.
engine::Task OrvaneScrollNumberAnimationScript::Run(Count count) {
  stepWait_ = count.interval;
  const bool up = count.to >= count.from;
  const std::uint64_t step = StepSize(count.from, count.to, count.steps);
  std::int64_t value = count.from;
  while (up ? value < count.to : count.to < value) {
    // A step past the 64-bit range ends at the target.
    const std::uint64_t headroom =
        up ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) - static_cast<std::uint64_t>(value)
           : static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
    if (step > headroom) break;
    // Added as unsigned because step itself can exceed the signed range; the headroom test ensures
    // that the result fits.
    value = up ? static_cast<std::int64_t>(static_cast<std::uint64_t>(value) + step)
               : static_cast<std::int64_t>(static_cast<std::uint64_t>(value) - step);
    // Looked up again in each round, as the label may have gone during the wait.
    engine::UI::Text* text = count.text.Get();
    if (text == nullptr) co_return;  // the label is gone: end silently
    const std::string shown = Format(count, value);
    text->SetText(shown);
    // onStep is called for rising counts only, whereas onFinish has no such condition; equal start
    // and target count as rising.
    if (up && count.onStep) count.onStep(shown);
    co_await engine::WaitForSeconds{stepWait_};
  }
  engine::UI::Text* text = count.text.Get();
  if (text == nullptr) co_return;
  // The distance need not be a multiple of the step, so the exact target is written separately.
  // With equal start and target the loop is skipped and this is the only write.
  const std::string shown = Format(count, count.to);
  text->SetText(shown);
  if (up && count.onStep) count.onStep(shown);
  // Dropped before onFinish, so a callback that starts a new count on this label does not find the
  // old record. There is no record yet if the count ends within its first step.
  if (auto it = Find(text); it != counts_.end()) counts_.erase(it);
  if (count.onFinish) count.onFinish();
}

void OrvaneScrollNumberAnimationScript::ClearScrollMap() {
  CountMap running;
  // The map is emptied before any task is stopped, so the loop walks a local copy that changes to
  // counts_ cannot disturb.
  running.swap(counts_);
  for (auto& [id, entry] : running) {
    if (!entry.task.IsDone()) StopCoroutine(entry.task);
  }
}

void OrvaneScrollNumberAnimationScript::ClearScrollMap(engine::UI::Text* text) {
  Stop(text);
}

bool OrvaneScrollNumberAnimationScript::IsScrolling(engine::UI::Text* text) const {
  auto it = Find(text);
  return it != counts_.end() && !it->second.task.IsDone();
}

void OrvaneScrollNumberAnimationScript::StopTargetTextScroll(engine::UI::Text* text, std::int64_t value,
                                                             System::Action_string onDone) {
  // Find gives no record for a null or dead label, so past this line text points to a live one.
  // The stopped count's own onFinish is not called.
  if (Find(text) == counts_.end()) return;
  Stop(text);
  text->SetText(OrvaneNumberConverter::ConvertToWithComma(value));
  if (onDone) onDone(text->GetText());
}

void OrvaneScrollNumberAnimationScript::SpliteNumber(std::int64_t value, std::vector<std::int32_t>* digits) {
  auto append = [digits](std::int64_t digit) {
    if (digits == nullptr) throw engine::NullReferenceError("SpliteNumber: the list is null");
    digits->push_back(static_cast<std::int32_t>(digit));
  };
  if (value < 0) {
    // Kept as it always was: a negative value is its own only entry (cut to 32 bits).
    append(value);
    return;
  }
  // place becomes the highest power of ten not above value; comparing with value / 10 keeps the
  // multiplication from overflowing. 305 gives 100 and then the digits 3, 0, 5, while 0 keeps
  // place 1 and appends a single 0.
  std::int64_t place = 1;
  while (place <= value / 10) place *= 10;
  while (true) {
    const std::int64_t digit = value / place;
    append(digit);
    if (place <= 9) return;
    value -= digit * place;
    place /= 10;
  }
}

void OrvaneScrollNumberAnimationScript::SpliteNumber(std::int32_t value, std::vector<std::int32_t>* digits) const {
  if (value < 1) return;
  std::int32_t place = 1;
  while (place <= value / 10) place *= 10;
  // Unlike the 64-bit form this ends once nothing remains, so 120 appends 1 and 2 without the
  // closing 0, while 305 still gives 3, 0, 5.
  while (value > 0) {
    const std::int32_t digit = value / place;
    if (digits == nullptr) throw engine::NullReferenceError("SpliteNumber: the list is null");
    digits->push_back(digit);
    value -= digit * place;
    place /= 10;
  }
}

std::int32_t OrvaneScrollNumberAnimationScript::GetFigure(std::int64_t value) {
  std::int32_t figures = 0;
  // 305 goes to 30, 3 and 0, which makes three figures.
  while (value >= 1) {
    ++figures;
    value /= 10;
  }
  return figures;
}

std::int64_t OrvaneScrollNumberAnimationScript::HelpGetMilliseconds(std::int64_t ticks) {
  // A whole multiple of 10000, so dividing it on its own loses nothing.
  constexpr std::int64_t kEpochTicks = 621355968000000000;
  constexpr std::int64_t kTicksPerMillisecond = 10000;
  // Split before subtracting, so that no tick count overflows.
  const std::int64_t whole = ticks / kTicksPerMillisecond - kEpochTicks / kTicksPerMillisecond;
  // One tick before the epoch, whole is -1 and rest 9999, and the result is 0, just as -1 / 10000
  // truncates to 0.
  const std::int64_t rest = ticks % kTicksPerMillisecond;
  // Truncation toward zero of (ticks - epoch) / 10000: with a negative difference a positive rest
  // belongs to the next millisecond up, and the other way round.
  if (whole < 0 && rest > 0) return whole + 1;
  if (whole > 0 && rest < 0) return whole - 1;
  return whole;
}

std::int32_t OrvaneScrollNumberAnimationScript::GetStringLengthInText(engine::UI::Text* text, const std::string& s) {
  if (!IsLive(text)) throw std::invalid_argument("GetStringLengthInText: the text is null");
  std::shared_ptr<engine::UI::FontFamily> font = text->GetUsedFont();
  if (font == nullptr) return 0;
  std::int64_t width = 0;
  for (std::size_t i = 0; i < s.size();) {
    char32_t character = 0;
    i += engine::DecodeUtf8(s, i, character);
    float advance = 0;
    font->GetCharacterAdvance(character, static_cast<float>(text->GetFontSize()), text->GetFontStyle(), advance);
    // Each advance is cut to whole pixels before adding: two characters of 7.6 make 14, not 15.
    // The sum is 64-bit and capped at the 32-bit maximum on return.
    width += static_cast<std::int64_t>(advance);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(width, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace club
