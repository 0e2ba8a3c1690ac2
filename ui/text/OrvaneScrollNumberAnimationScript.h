#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/Action.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "core/events/SystemDelegates.h"

namespace engine::UI {
class Text;
}

namespace club {

// Rolls the number a label shows from one value to another in fixed steps, one label per count
// and any number of labels per component; a new count on a label silently stops the one running
// on it. All counts of a component wait the interval of the count started last between steps.
// Also carries the digit and text-width helpers that scripts use.
class OrvaneScrollNumberAnimationScript : public engine::MonoBehaviour {
 public:
  static constexpr int kDefaultSteps = 50;
  static constexpr float kDefaultInterval = 0.02f;
  static constexpr int kDefaultDigits = 3;

  OrvaneScrollNumberAnimationScript() = default;
  // Counts belong to the original: a copy starts idle.
  OrvaneScrollNumberAnimationScript(const OrvaneScrollNumberAnimationScript& other) : engine::MonoBehaviour(other) {}

  // From the value the label shows (after `prefix`) to `target`. A text whose last character is no
  // unit logs "FormatException!! Text : <text>" and starts nothing; an unreadable number part
  // throws the converter's std::invalid_argument. An inactive or disabled label starts nothing.
  void NumberScrollChange(engine::UI::Text* text, std::int64_t target, bool withComma = false,
                          const std::string& prefix = "", System::Action onFinish = nullptr,
                          int steps = kDefaultSteps, System::Action_string onStep = nullptr,
                          float interval = kDefaultInterval, int digits = kDefaultDigits);
  // From `from` to `to`, without reading the label.
  void NumberScrollChange2(engine::UI::Text* text, std::int64_t from, std::int64_t to, bool withComma = false,
                           const std::string& prefix = "", System::Action onFinish = nullptr,
                           int steps = kDefaultSteps, System::Action_string onStep = nullptr,
                           float interval = kDefaultInterval, int digits = kDefaultDigits);
  // Stops every count, or the label's, without writing or calling back.
  void ClearScrollMap();
  void ClearScrollMap(engine::UI::Text* text);
  // Ends the label's running count at once: the label shows `value` with separators and onDone
  // gets that text. Nothing without a running count.
  void StopTargetTextScroll(engine::UI::Text* text, std::int64_t value, System::Action_string onDone = nullptr);
  bool IsScrolling(engine::UI::Text* text) const;
  // The labels with a count on record, gone ones included until the next start drops them.
  std::size_t GetRecordedCountLabels() const { return counts_.size(); }

  // Appends the decimal digits of `value`, most significant first; a negative value is appended
  // as it is. Throws engine::NullReferenceError for a null list when there is something to append.
  static void SpliteNumber(std::int64_t value, std::vector<std::int32_t>* digits);
  // Appends the digits down to the last non-zero one; nothing for a value below 1.
  void SpliteNumber(std::int32_t value, std::vector<std::int32_t>* digits) const;
  // The number of decimal digits; 0 below 1.
  static std::int32_t GetFigure(std::int64_t value);
  // A tick count (100 ns since the start of year 1) as milliseconds since 1970-01-01.
  static std::int64_t HelpGetMilliseconds(std::int64_t ticks);
  // The width of `s` in the label's font at its size and style: the sum of the characters'
  // advances, each in whole pixels. Throws std::invalid_argument for a null label.
  static std::int32_t GetStringLengthInText(engine::UI::Text* text, const std::string& s);

  // The step between two shown values: the distance over the steps, at least 1; steps of 0 or less
  // go in one step.
  static std::uint64_t StepSize(std::int64_t from, std::int64_t to, int steps);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  struct Count {
    engine::Ref<engine::UI::Text> text;
    std::int64_t from = 0;
    std::int64_t to = 0;
    bool withComma = false;
    std::string prefix;
    System::Action onFinish;
    int steps = kDefaultSteps;
    System::Action_string onStep;
    float interval = kDefaultInterval;
    int digits = kDefaultDigits;
  };
  void Start(Count count);
  engine::Task Run(Count count);
  std::string Format(const Count& count, std::int64_t value);
  struct RunningCount {
    engine::Ref<engine::UI::Text> text;
    engine::Task task;
  };
  using CountMap = std::map<int, RunningCount>;
  void Stop(engine::UI::Text* text);
  // The record of a live label's count; a gone label has none.
  CountMap::iterator Find(engine::UI::Text* text);
  CountMap::const_iterator Find(engine::UI::Text* text) const;

  std::string builder_;
  float stepWait_ = kDefaultInterval;
  // Keyed by the label's instance id, never reused, with a reference that reads null once the label
  // is gone: a new label that happens to get a gone label's memory never meets its count.
  CountMap counts_;
};

}  // namespace club
