#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/DeviceState.h"

namespace engine {
namespace {

detail::InputState& State() {
  return detail::CurrentDevice().input;
}

bool Contains(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void Press(std::vector<int>& held, std::vector<int>& down, int code) {
  if (Contains(held, code)) return;
  held.push_back(code);
  down.push_back(code);
}

void Release(std::vector<int>& held, std::vector<int>& up, int code) {
  if (!Contains(held, code)) return;
  std::erase(held, code);
  up.push_back(code);
}

std::vector<Touch> Visible(const detail::InputState& state) {
  if (state.multiTouch || state.touches.size() <= 1) return state.touches;
  return {state.touches.front()};
}

}  // namespace

namespace detail {

void InputState::BeginFrame() {
  buttonsDown.clear();
  buttonsUp.clear();
  keysDown.clear();
  keysUp.clear();
  // Last frame's touches: lifted fingers go, the others rest until moved again.
  std::erase_if(touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : touches) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {};
  }
  std::vector<Event> events;
  events.swap(pending);
  // A release of what was pressed in this same batch waits for the next frame, so that every
  // press is seen down for one frame (a quick tap fed between two frames included).
  std::vector<Event> deferred;
  std::vector<int> touchesBegun;
  for (const Event& event : events) {
    switch (event.kind) {
      case Event::Kind::MousePosition:
        mousePosition = Vector3{event.position, 0};
        break;
      case Event::Kind::MouseButton:
        if (event.down) {
          Press(buttonsHeld, buttonsDown, event.code);
        } else if (Contains(buttonsDown, event.code)) {
          deferred.push_back(event);
        } else {
          Release(buttonsHeld, buttonsUp, event.code);
        }
        break;
      case Event::Kind::Key:
        if (event.down) {
          Press(keysHeld, keysDown, event.code);
        } else if (Contains(keysDown, event.code)) {
          deferred.push_back(event);
        } else {
          Release(keysHeld, keysUp, event.code);
        }
        break;
      case Event::Kind::Acceleration:
        acceleration = event.acceleration;
        break;
      case Event::Kind::Touch: {
        if (Contains(touchesBegun, event.code)) {
          deferred.push_back(event);
          break;
        }
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == event.code; });
        if (it == touches.end()) {
          // A finger the frame has not seen yet always begins.
          touches.push_back(Touch{event.code, event.position, {}, TouchPhase::Began});
          touchesBegun.push_back(event.code);
          break;
        }
        it->deltaPosition = it->deltaPosition + (event.position - it->position);
        it->position = event.position;
        it->phase = event.phase == TouchPhase::Began ? TouchPhase::Moved : event.phase;
        break;
      }
    }
  }
  pending.insert(pending.begin(), deferred.begin(), deferred.end());
}

}  // namespace detail

Vector3 Input::GetMousePosition() {
  return State().mousePosition;
}
bool Input::GetMouseButton(int button) {
  return Contains(State().buttonsHeld, button);
}
bool Input::GetMouseButtonDown(int button) {
  return Contains(State().buttonsDown, button);
}
bool Input::GetMouseButtonUp(int button) {
  return Contains(State().buttonsUp, button);
}

int Input::GetTouchCount() {
  return static_cast<int>(Visible(State()).size());
}

Touch Input::GetTouch(int index) {
  const std::vector<Touch> touches = Visible(State());
  if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) return Touch{};
  return touches[static_cast<std::size_t>(index)];
}

std::vector<Touch> Input::GetTouches() {
  return Visible(State());
}
bool Input::IsMultiTouchEnabled() {
  return State().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
  State().multiTouch = enabled;
}

bool Input::GetKey(KeyCode key) {
  return Contains(State().keysHeld, static_cast<int>(key));
}
bool Input::GetKeyDown(KeyCode key) {
  return Contains(State().keysDown, static_cast<int>(key));
}
bool Input::GetKeyUp(KeyCode key) {
  return Contains(State().keysUp, static_cast<int>(key));
}
bool Input::AnyKey() {
  return !State().keysHeld.empty() || !State().buttonsHeld.empty();
}
bool Input::AnyKeyDown() {
  return !State().keysDown.empty() || !State().buttonsDown.empty();
}

void Input::FeedMousePosition(Vector2 position) {
  State().pending.push_back({detail::InputState::Event::Kind::MousePosition, position});
}

void Input::FeedMouseButton(int button, bool down) {
  State().pending.push_back({detail::InputState::Event::Kind::MouseButton, {}, button, down});
}

void Input::FeedKey(KeyCode key, bool down) {
  State().pending.push_back({detail::InputState::Event::Kind::Key, {}, static_cast<int>(key), down});
}

Vector3 Input::GetAcceleration() {
  return State().acceleration;
}

void Input::FeedAcceleration(Vector3 acceleration) {
  detail::InputState::Event event{detail::InputState::Event::Kind::Acceleration};
  event.acceleration = acceleration;
  State().pending.push_back(event);
}

void Input::FeedTouch(int fingerId, Vector2 position, TouchPhase phase) {
  State().pending.push_back({detail::InputState::Event::Kind::Touch, position, fingerId, false, phase});
}

}  // namespace engine
