/*
 * Builds and plays a timeline of tweens and callbacks kept sorted by start time. The adding
 * methods check a tween, take it over and stretch the duration to cover it. In play, ApplyAt turns
 * the loop position into a time on the timeline, and Drive passes each child that time less its
 * own start. lastLocal_ and lastLoop_ hold where the previous update ended, so callbacks fire for
 * the stretch moved across since then.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/tween/TweenManager.h"

namespace tween {

Sequence::Sequence() {
  // A timeline plays at its own pace unless an ease is asked for.
  SetEase(Ease::Linear);
}

bool Sequence::CanAdd(const std::shared_ptr<Tween>& tween) const {
  if (!IsActive() || HasStarted()) {
    engine::Console::LogWarning("tween: a sequence takes no items once it has started");
    return false;
  }
  // The null test must come first, as the others dereference the tween; the last one keeps a
  // sequence from owning and driving itself.
  if (!tween || !tween->IsActive() || tween->HasStarted() || tween->IsInSequence() || tween.get() == this) {
    engine::Console::LogWarning(
        "tween: only a live, unstarted tween outside any sequence can join a sequence");
    return false;
  }
  return true;
}

void Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
  tween->parent_ = this;
  tween->playing_ = true;
  tween->pendingPlay_ = false;
  tween->autoKill_ = false;
  TweenManager::NoteKilled();  // the package drops it from its own list at the next update
}

void Sequence::Place(float start, const std::shared_ptr<Tween>& tween) {
  Adopt(tween);
  Item item{start, tween, {}};
  // An equal start goes after the existing ones: a tween joined at 1 to items at 0, 1 and 2
  // becomes the third, so going forward it writes after the one it joined.
  auto at = std::upper_bound(items_.begin(), items_.end(), start,
                             [](float s, const Item& i) { return s < i.start; });
  items_.insert(at, std::move(item));
  lastInsertStart_ = start;
  SetDurationInternal(std::max(GetDuration(), start + tween->SpanInParent()));
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
  if (CanAdd(tween)) Place(GetDuration(), tween);
  return *this;
}

Sequence& Sequence::Prepend(const std::shared_ptr<Tween>& tween) {
  if (!CanAdd(tween)) return *this;
  const float shift = tween->SpanInParent();
  // The equal shift keeps the items sorted: with a tween of length 1.5 prepended, starts 0 and 2
  // become 1.5 and 3.5, and duration 3 becomes 4.5.
  for (Item& item : items_) item.start += shift;
  SetDurationInternal(GetDuration() + shift);
  Place(0, tween);
  return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
  if (CanAdd(tween)) Place(lastInsertStart_, tween);
  return *this;
}

Sequence& Sequence::Insert(float atPosition, const std::shared_ptr<Tween>& tween) {
  if (!std::isfinite(atPosition) || atPosition < 0) atPosition = 0;
  if (CanAdd(tween)) Place(atPosition, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!IsActive() || HasStarted()) return *this;
  if (std::isfinite(seconds) && seconds > 0) SetDurationInternal(GetDuration() + seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!IsActive() || HasStarted() || !std::isfinite(seconds) || seconds <= 0) return *this;
  for (Item& item : items_) item.start += seconds;
  SetDurationInternal(GetDuration() + seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  return InsertCallback(GetDuration(), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, Callback callback) {
  if (!IsActive() || HasStarted() || !callback) return *this;
  if (!std::isfinite(atPosition) || atPosition < 0) atPosition = 0;
  auto at = std::upper_bound(items_.begin(), items_.end(), atPosition,
                             [](float s, const Item& i) { return s < i.start; });
  items_.insert(at, Item{atPosition, nullptr, std::move(callback)});
  // A callback past the end stretches the timeline, since Drive goes no further than the duration
  // and would not reach it.
  SetDurationInternal(std::max(GetDuration(), atPosition));
  return *this;
}

void Sequence::OnKilled() {
  for (Item& item : items_) {
    if (!item.tween || !item.tween->IsActive()) continue;
    // Unlinked first, so the child no longer points to this sequence when its own Kill runs.
    item.tween->parent_ = nullptr;
    item.tween->Kill();
  }
}

void Sequence::JumpChildren(bool toEnd) {
  if (toEnd) {
    for (Item& item : items_)
      if (item.tween && item.tween->HasStarted())
        item.tween->GotoFromParent(item.tween->SpanInParent(), false);
  } else {
    // Rewinds last to first, so that where two children move the same value, the earlier one's
    // start value is written last.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->tween && it->tween->HasStarted()) it->tween->GotoFromParent(0, false);
  }
}

void Sequence::Drive(float from, float to, bool callbacks) {
  // Items run in their time order going forward and in reverse going back, so that tweens on the
  // same value leave it as the latest one says.
  const bool forward = to >= from;
  const std::size_t count = items_.size();
  // A callback may kill the sequence, so IsActive is tested again before each item.
  for (std::size_t n = 0; n < count && IsActive(); ++n) {
    const Item& item = items_[forward ? n : count - 1 - n];
    if (item.tween) {
      item.tween->GotoFromParent(to - item.start, callbacks);
      continue;
    }
    if (!callbacks) continue;
    // The end reached counts and the one left does not: a callback at 1 fires on 0.5 to 1 and not
    // again on 1 to 1.4.
    const bool crossed =
        forward ? (from < item.start && item.start <= to) : (to <= item.start && item.start < from);
    if (crossed) {
      Callback copy = item.callback;
      Fire(copy);
    }
  }
}

void Sequence::ApplyAt(float loopPosition, int loopIndex, bool callbacks) {
  const float duration = GetDuration();
  const float local = duration * std::clamp(EasedAt(loopPosition, loopIndex), 0.0f, 1.0f);

  if (GetLoopType() != LoopType::Yoyo && loopIndex != lastLoop_) {
    if (loopIndex > lastLoop_) {
      // Into a later loop: finish this loop's timeline, then start over.
      Drive(lastLocal_, duration, callbacks);
      JumpChildren(false);
      lastLocal_ = -1;
    } else {
      Drive(lastLocal_, 0, callbacks);
      JumpChildren(true);
      // Past the end, so that a callback placed exactly at the duration counts as crossed when
      // playing back into the earlier loop.
      lastLocal_ = duration + 1;
    }
  }
  lastLoop_ = loopIndex;
  if (!IsActive()) return;
  Drive(lastLocal_, local, callbacks);
  // A silent move to 0 is stored as -1, which leaves a callback at time 0 due on the next forward
  // update that runs callbacks.
  lastLocal_ = (!callbacks && local <= 0) ? -1 : local;
}

}  // namespace tween
