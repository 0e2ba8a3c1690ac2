#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Player.h"

namespace sdk {

// Posts a stand-in's answer to the completion phase of a later frame (nothing when no player
// runs). The answer is dropped once `generation` is gone, so that a reset stand-in answers no more.
inline void PostLater(const std::shared_ptr<int>& generation, std::function<void()> call) {
  engine::Player* player = engine::Player::Current();
  if (player == nullptr) return;
  std::weak_ptr<int> alive = generation;
  player->GetCompletions().Post([alive, call = std::move(call)] {
    if (!alive.expired()) call();
  });
}

}  // namespace sdk
