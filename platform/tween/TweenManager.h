#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/Tween.h"

namespace engine {
class Player;
}

namespace tween {

// Settings that new tweens take.
struct TweenDefaults {
  Ease ease = Ease::OutQuad;
  bool autoPlay = true;
  bool autoKill = true;
  LoopType loopType = LoopType::Restart;
};

// The package's registry and per-frame update. One manager belongs to the current player: the
// first Get() makes it and hooks its update into the player's Animation phase; a new player gets
// a new manager (the tweens of the old one are dropped without callbacks).
//
// Update order: tweens in the order they were made; tweens made during an update start at the
// next one; killed tweens leave at the end of the update.
class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // The current player's manager (made on first use). Without a player: a manager that only
  // advances through Update calls.
  static TweenManager& Get();
  // The current player's manager if one was made, else null (for operations that only act on
  // existing tweens, so that nothing is made while a player shuts down).
  static TweenManager* Find() noexcept;
  static TweenDefaults& Defaults() noexcept;
  // A tween was killed or moved into a sequence: compact at the next chance.
  static void NoteKilled() noexcept;

  void Register(std::shared_ptr<Tween> tween);
  // One frame: every playing tween advances by the game or the unscaled delta.
  void Update(float deltaTime, float unscaledDeltaTime);

  // Operations on every tween of a target, of an id, or on all; each returns how many tweens it
  // acted on. Killed tweens and tweens inside sequences are not counted.
  int Play(const engine::Object* target);
  int Pause(const engine::Object* target);
  int TogglePause(const engine::Object* target);
  int Restart(const engine::Object* target, bool includeDelay = true);
  int Rewind(const engine::Object* target, bool includeDelay = true);
  int Complete(const engine::Object* target);
  int Kill(const engine::Object* target, bool complete = false);
  int PlayForward(const engine::Object* target);
  int PlayBackwards(const engine::Object* target);

  int PlayById(std::string_view id);
  int PauseById(std::string_view id);
  int RestartById(std::string_view id, bool includeDelay = true);
  int RewindById(std::string_view id, bool includeDelay = true);
  int CompleteById(std::string_view id);
  int KillById(std::string_view id, bool complete = false);
  int PlayForwardById(std::string_view id);
  int PlayBackwardsById(std::string_view id);

  int PlayAll();
  int PauseAll();
  int KillAll(bool complete = false);

  std::vector<std::shared_ptr<Tween>> GetTweens(const engine::Object* target) const;
  bool IsTweening(const engine::Object* target) const;
  // Live tweens in the package's own list (tweens inside sequences excluded).
  std::size_t GetActiveCount() const;

 private:
  enum class Op {
    Play,
    Pause,
    TogglePause,
    Restart,
    RestartNoDelay,
    Rewind,
    RewindNoDelay,
    Complete,
    Kill,
    KillComplete,
    PlayForward,
    PlayBackwards
  };
  template <class Match>
  int Apply(Op op, Match match);
  void Compact();

  std::vector<std::shared_ptr<Tween>> tweens_;
  bool updating_ = false;
  bool dirty_ = false;
};

}  // namespace tween
