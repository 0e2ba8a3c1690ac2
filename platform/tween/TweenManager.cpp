/*
 * Keeps the list of registered tweens, advances it once per frame and runs group operations on it.
 * A single static binding ties the manager to the current player; Get replaces it when that player
 * changes, and the player's phase handler calls Update. The public operations pair an Op with a
 * matcher and go through Apply, which works on a snapshot. Killed tweens and those with a parent
 * are skipped everywhere and leave the list only in Compact, which does nothing while an update is
 * running.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/engine/FramePhase.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"

namespace tween {
namespace {

struct Binding {
  std::shared_ptr<TweenManager> manager;
  engine::Player* player = nullptr;
  // Lives in the player's phase handler: expired once that player is gone (even if another one
  // later takes the same address).
  std::weak_ptr<int> alive;
  // Tells a manager made without a player, whose `alive` is empty from the start, from one whose
  // player has gone. Without it the first kind would look expired at once and be rebuilt on each
  // Get.
  bool hooked = false;
};

Binding& CurrentBinding() {
  static Binding binding;
  return binding;
}

// A manager made without a player has a null `player`, so it stays valid while Current() is null
// too. Once a player appears the two differ and the next Get builds a new manager.
bool StillValid(const Binding& binding) {
  if (!binding.manager) return false;
  if (binding.player != engine::Player::Current()) return false;
  return !binding.hooked || !binding.alive.expired();
}

}  // namespace

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() {
  Binding& binding = CurrentBinding();
  if (StillValid(binding)) return *binding.manager;
  // Drop the old manager only after the new binding is in place: the old tweens' destructors
  // may reach the package again.
  std::shared_ptr<TweenManager> old = std::move(binding.manager);
  auto manager = std::make_shared<TweenManager>();
  binding.manager = manager;
  binding.player = engine::Player::Current();
  binding.hooked = false;
  binding.alive.reset();
  if (binding.player != nullptr) {
    // After this block only the handler owns `alive`, so the token expires when the player
    // destroys its handlers.
    auto alive = std::make_shared<int>(0);
    binding.alive = alive;
    binding.hooked = true;
    // The manager is captured weakly, so a handler left in an old player does not keep a replaced
    // manager alive and simply does nothing. The lock holds the manager for the length of its
    // update, even if a callback makes Get replace it.
    binding.player->AddPhaseHandler(
        engine::FramePhase::Animation, [weak = std::weak_ptr<TweenManager>(manager), alive] {
          if (auto m = weak.lock())
            m->Update(engine::Time::GetDeltaTime(), engine::Time::GetUnscaledDeltaTime());
        });
  }
  old.reset();
  return *manager;
}

TweenManager* TweenManager::Find() noexcept {
  Binding& binding = CurrentBinding();
  return StillValid(binding) ? binding.manager.get() : nullptr;
}

TweenDefaults& TweenManager::Defaults() noexcept {
  static TweenDefaults defaults;
  return defaults;
}

// Only sets a flag, so it can be called in the middle of an update without shifting the list. It
// uses Find rather than Get so that a kill does not create a manager.
void TweenManager::NoteKilled() noexcept {
  if (TweenManager* manager = Find()) manager->dirty_ = true;
}

// Null and already killed tweens are ignored. Duplicates are not looked for: a tween registered
// twice would advance twice per frame.
void TweenManager::Register(std::shared_ptr<Tween> tween) {
  if (!tween || !tween->IsActive()) return;
  tweens_.push_back(std::move(tween));
}

void TweenManager::Compact() {
  if (updating_ || !dirty_) return;
  // Cleared before the erase, so a flag raised while the erased tweens are being destroyed
  // survives for the next sweep.
  dirty_ = false;
  std::erase_if(tweens_,
                [](const std::shared_ptr<Tween>& t) { return !t->active_ || t->parent_ != nullptr; });
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  if (updating_) return;  // an update inside a callback of the update
  Compact();
  updating_ = true;
  // The count is fixed before the loop. If the second of three tweens registers a fourth in a
  // callback, the loop still ends after three and the fourth first advances in the next update.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Nothing leaves the list during the update (compaction waits for its end), so the list keeps
    // the tween alive even if callbacks append to it.
    Tween* tween = tweens_[i].get();
    if (!tween->active_ || tween->parent_ != nullptr || !tween->playing_) continue;
    // A tween that was given a target stops when the target is gone. One that never had a target
    // has a null key and carries on.
    if (tween->targetKey_ != nullptr && !tween->target_) {
      tween->KillSilently();
      continue;
    }
    tween->Advance(tween->independentUpdate_ ? unscaledDeltaTime : deltaTime);
  }
  updating_ = false;
  // Set without asking whether anything was killed, so each update ends with a full sweep.
  // `updating_` must be false by now, or Compact would return at once.
  dirty_ = true;
  Compact();
}

// Returns how many tweens matched when the snapshot was taken, not how many changed: pausing one
// that is already paused still counts. The snapshot also owns its tweens, so one killed by an
// earlier callback stays valid when its turn comes.
template <class Match>
int TweenManager::Apply(Op op, Match match) {
  // A snapshot: callbacks run by the operation may add or kill tweens.
  std::vector<std::shared_ptr<Tween>> chosen;
  for (const std::shared_ptr<Tween>& t : tweens_)
    if (t->active_ && t->parent_ == nullptr && match(*t)) chosen.push_back(t);
  for (const std::shared_ptr<Tween>& t : chosen) {
    switch (op) {
      case Op::Play:
        t->Play();
        break;
      case Op::Pause:
        t->Pause();
        break;
      case Op::TogglePause:
        t->TogglePause();
        break;
      case Op::Restart:
        t->Restart(true);
        break;
      case Op::RestartNoDelay:
        t->Restart(false);
        break;
      case Op::Rewind:
        t->Rewind(true);
        break;
      case Op::RewindNoDelay:
        t->Rewind(false);
        break;
      case Op::Complete:
        t->Complete();
        break;
      case Op::Kill:
        t->Kill(false);
        break;
      case Op::KillComplete:
        t->Kill(true);
        break;
      case Op::PlayForward:
        t->PlayForward();
        break;
      case Op::PlayBackwards:
        t->PlayBackwards();
        break;
    }
  }
  Compact();
  return static_cast<int>(chosen.size());
}

namespace {
// Null matches nothing; without that test it would match the tweens that have no target.
auto ByTarget(const engine::Object* target) {
  return [target](const Tween& t) { return target != nullptr && t.GetTargetKey() == target; };
}
// An empty id matches nothing, so tweens without an id are not swept up. The view is read only
// while Apply builds its snapshot, before any operation or callback runs.
auto ById(std::string_view id) {
  return [id](const Tween& t) { return !id.empty() && t.GetId() == id; };
}
auto Everything() {
  return [](const Tween&) { return true; };
}
}  // namespace

int TweenManager::Play(const engine::Object* target) {
  return Apply(Op::Play, ByTarget(target));
}
int TweenManager::Pause(const engine::Object* target) {
  return Apply(Op::Pause, ByTarget(target));
}
int TweenManager::TogglePause(const engine::Object* target) {
  return Apply(Op::TogglePause, ByTarget(target));
}
int TweenManager::Restart(const engine::Object* target, bool includeDelay) {
  return Apply(includeDelay ? Op::Restart : Op::RestartNoDelay, ByTarget(target));
}
int TweenManager::Rewind(const engine::Object* target, bool includeDelay) {
  return Apply(includeDelay ? Op::Rewind : Op::RewindNoDelay, ByTarget(target));
}
int TweenManager::Complete(const engine::Object* target) {
  return Apply(Op::Complete, ByTarget(target));
}
int TweenManager::Kill(const engine::Object* target, bool complete) {
  return Apply(complete ? Op::KillComplete : Op::Kill, ByTarget(target));
}
int TweenManager::PlayForward(const engine::Object* target) {
  return Apply(Op::PlayForward, ByTarget(target));
}
int TweenManager::PlayBackwards(const engine::Object* target) {
  return Apply(Op::PlayBackwards, ByTarget(target));
}

int TweenManager::PlayById(std::string_view id) {
  return Apply(Op::Play, ById(id));
}
int TweenManager::PauseById(std::string_view id) {
  return Apply(Op::Pause, ById(id));
}
int TweenManager::RestartById(std::string_view id, bool includeDelay) {
  return Apply(includeDelay ? Op::Restart : Op::RestartNoDelay, ById(id));
}
int TweenManager::RewindById(std::string_view id, bool includeDelay) {
  return Apply(includeDelay ? Op::Rewind : Op::RewindNoDelay, ById(id));
}
int TweenManager::CompleteById(std::string_view id) {
  return Apply(Op::Complete, ById(id));
}
int TweenManager::KillById(std::string_view id, bool complete) {
  return Apply(complete ? Op::KillComplete : Op::Kill, ById(id));
}
int TweenManager::PlayForwardById(std::string_view id) {
  return Apply(Op::PlayForward, ById(id));
}
int TweenManager::PlayBackwardsById(std::string_view id) {
  return Apply(Op::PlayBackwards, ById(id));
}

int TweenManager::PlayAll() {
  return Apply(Op::Play, Everything());
}
int TweenManager::PauseAll() {
  return Apply(Op::Pause, Everything());
}
int TweenManager::KillAll(bool complete) {
  return Apply(complete ? Op::KillComplete : Op::Kill, Everything());
}

// The result shares ownership, so the tweens outlive their removal from the manager's list for as
// long as the caller holds them.
std::vector<std::shared_ptr<Tween>> TweenManager::GetTweens(const engine::Object* target) const {
  std::vector<std::shared_ptr<Tween>> found;
  for (const std::shared_ptr<Tween>& t : tweens_)
    if (t->active_ && t->parent_ == nullptr && target != nullptr && t->GetTargetKey() == target)
      found.push_back(t);
  return found;
}

// Unlike GetTweens, this leaves out paused tweens: a target whose only tween is paused gives false
// here but one entry there.
bool TweenManager::IsTweening(const engine::Object* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [target](const std::shared_ptr<Tween>& t) {
    return t->active_ && t->parent_ == nullptr && target != nullptr && t->GetTargetKey() == target &&
           t->playing_;
  });
}

// Counted by filter because tweens_.size() can still include killed tweens that await compaction.
// Paused tweens count.
std::size_t TweenManager::GetActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(),
                    [](const std::shared_ptr<Tween>& t) { return t->active_ && t->parent_ == nullptr; }));
}

}  // namespace tween
