#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "platform/engine/Player.h"
#include "platform/engine/web/WebRequest.h"

namespace web_test {

// Ticks frames (sleeping a little between them, as real frames would) until the request is done or
// the time runs out. Returns the number of frames ticked.
inline int TickUntilDone(engine::Player& player, const engine::WebRequest& request,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int frames = 0;
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    player.Tick(1, 1.0 / 64);
    ++frames;
    if (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

}  // namespace web_test
