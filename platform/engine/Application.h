#pragma once

namespace engine {

// Facts and requests about the running app.
class Application {
 public:
  // Asks the player to stop after the current frame; OnApplicationQuit follows.
  static void Quit();
  static bool IsQuitting();
  // Frames per second the real-time player aims at; -1 or 0 means the player's default.
  static int GetTargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static bool IsPlaying();
};

}  // namespace engine
