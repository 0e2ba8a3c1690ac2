#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace TessorEngine::ClientEvents {

// One numbered event with its arguments; records are pooled by the event hub and reset after each
// delivery, so handlers must not keep them.
class ClientEvent {
 public:
  using Args = std::vector<std::any>;

  ClientEvent() = default;

  std::int32_t eventId() const { return eventId_; }
  float GetDelay() const { return delay_; }
  void SetDelay(float delay) { delay_ = delay; }
  void Set(std::int32_t id, float delay, std::optional<Args> args) {
    eventId_ = id;
    delay_ = delay;
    args_ = std::move(args);
    scriptParams_.reset();
  }
  // Back to the free state: no args, id -1, delay 0.
  void Reset() { Set(-1, 0.0f, std::nullopt); }

  // The argument at the index (an empty value when the args are absent or the index is not below
  // their count). Throws std::out_of_range for a negative index.
  std::any GetParameter(std::int32_t index) const;
  // Replaces the argument at the index; std::out_of_range when there is none.
  void SetParameter(std::int32_t index, std::any value);
  const std::optional<Args>& GetParams() const { return args_; }
  std::int32_t GetLength() const { return args_ ? static_cast<std::int32_t>(args_->size()) : 0; }
  // The arguments in the form scripts hold them, made once per delivery by the script binding so
  // that every script call of one delivery gets the same array, whose writes the binding passes
  // on to SetParameter; dropped with the arguments. The holder keeps it alive after the record is
  // reused.
  const std::shared_ptr<void>& GetScriptParams() const { return scriptParams_; }
  void SetScriptParams(std::shared_ptr<void> params) { scriptParams_ = std::move(params); }

  // The argument when it holds exactly a T, else T's default.
  template <class T>
  T GetArg(std::int32_t index) const {
    T value{};
    TryGetArg(index, value);
    return value;
  }
  template <class T>
  bool TryGetArg(std::int32_t index, T& value) const {
    value = T{};
    if (!args_ || index < 0 || static_cast<std::size_t>(index) >= args_->size()) return false;
    if (const T* stored = std::any_cast<T>(&(*args_)[static_cast<std::size_t>(index)])) {
      value = *stored;
      return true;
    }
    return false;
  }

 private:
  std::int32_t eventId_ = -1;
  float delay_ = 0.0f;
  std::optional<Args> args_;
  std::shared_ptr<void> scriptParams_;
};

}  // namespace TessorEngine::ClientEvents
