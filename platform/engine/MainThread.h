#pragma once

namespace engine {

// The thread that runs the frame loop. It is the thread that loaded the program until a Player
// claims the thread it is created on.
void SetMainThread();
bool IsMainThread();

}  // namespace engine
