#pragma once

#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace tween {

// A timeline of tweens, intervals and callbacks, played as one tween (with its own delay, loops,
// ease over the whole timeline, callbacks). Tweens added to a sequence leave the package's own
// update: the sequence drives them, each taking its start values when the timeline first reaches
// it. Items can only be added before the sequence starts, and only tweens that have not started
// and belong to no other sequence; anything else is refused with a warning.
//
// Callbacks placed on the timeline run when the timeline passes their time (in either
// direction); one at time 0 runs at the sequence's first update, not when it is added.
class Sequence final : public Tween {
 public:
  Sequence();

  Sequence& Append(const std::shared_ptr<Tween>& tween);
  // Puts the tween at the start and moves everything else back by its length.
  Sequence& Prepend(const std::shared_ptr<Tween>& tween);
  // Starts together with the item appended or inserted last.
  Sequence& Join(const std::shared_ptr<Tween>& tween);
  Sequence& Insert(float atPosition, const std::shared_ptr<Tween>& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float atPosition, Callback callback);

  std::size_t GetItemCount() const noexcept { return items_.size(); }

 protected:
  bool Startup() override { return true; }
  void ApplyAt(float loopPosition, int loopIndex, bool callbacks) override;
  void OnKilled() override;

 private:
  struct Item {
    float start = 0;
    std::shared_ptr<Tween> tween;  // null for a callback
    Callback callback;
  };

  bool CanAdd(const std::shared_ptr<Tween>& tween) const;
  void Adopt(const std::shared_ptr<Tween>& tween);
  void Place(float start, const std::shared_ptr<Tween>& tween);
  void Drive(float from, float to, bool callbacks);
  // Children to the end or the start of the timeline without callbacks.
  void JumpChildren(bool toEnd);

  std::vector<Item> items_;  // sorted by start (stable)
  float lastInsertStart_ = 0;
  float lastLocal_ = -1;  // -1: before the start (a callback at 0 is still due)
  int lastLoop_ = 0;
};

}  // namespace tween
