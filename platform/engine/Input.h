#pragma once

#include <vector>

#include "platform/engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen; positions in pixels from the lower-left corner.
struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Keys by the values the engine's key codes have (letters and digits as their lower-case ASCII).
enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // also the Android back button
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightShift = 303,
  LeftShift,
  RightControl,
  LeftControl,
  Menu = 319,
};

// The pointer, touches and keys of the current frame. Everything fed through the Feed calls
// (the headless host's only input) takes effect at the next frame's input phase: a key or button
// pressed then is "down" for that frame and "held" until released; touches that began or moved
// turn stationary the frame after, ended ones go away.
class Input {
 public:
  // Pixels from the lower-left corner of the screen; z is 0.
  static Vector3 GetMousePosition();
  // Button 0 is the primary button.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static int GetTouchCount();
  // A default touch for an index out of range.
  static Touch GetTouch(int index);
  static std::vector<Touch> GetTouches();
  // With multi-touch off only the first finger is reported.
  static bool IsMultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();

  // The device's linear acceleration in units of gravity (a phone lying flat reads (0, 0, -1));
  // it keeps the last value fed, zero before any.
  static Vector3 GetAcceleration();

  // Test and host feed, applied at the next input phase in the order fed.
  static void FeedMousePosition(Vector2 position);
  static void FeedMouseButton(int button, bool down);
  static void FeedKey(KeyCode key, bool down);
  static void FeedAcceleration(Vector3 acceleration);
  // A finger's new state: Began adds it, Moved/Stationary move it, Ended/Canceled lift it.
  static void FeedTouch(int fingerId, Vector2 position, TouchPhase phase);
};

}  // namespace engine
