#pragma once

#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace java {

// The engine's message-to-object delivery: the Java side addresses a message (method name and one
// text) to a scene object by name; it is delivered on the main thread in the completion phase of
// a later frame, to every receiver registered for that method on a live component of an object
// with that name, guarded like every engine call. Main thread only.
class JavaMessages {
 public:
  using Handler = std::function<void(const std::string& message)>;

  // The receiver lives while `owner` lives (a destroyed owner's receivers are dropped).
  static int AddReceiver(engine::Component* owner, std::string method, Handler handler);
  static void RemoveReceiver(int id);

  // Queues the message on the current player's completion queue. A message that
  // finds no receiver is logged as a warning. False when there is no player to deliver it.
  static bool Send(std::string objectName, std::string method, std::string message);

  static void Reset();
};

}  // namespace java
