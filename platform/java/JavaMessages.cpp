/*
 * Send wraps the three texts in a task on the current player's completion queue, and Deliver looks
 * for receivers when that task runs. Matching thus happens at delivery: a receiver added after the
 * send still gets the message. All receivers sit in one static list, each tied to its owner by a
 * Ref that turns false once the component is destroyed.
 */
#include "platform/java/JavaMessages.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Player.h"
#include "platform/engine/Ref.h"

namespace java {
namespace {

struct Receiver {
  int id;
  engine::Ref<engine::Component> owner;
  std::string method;
  JavaMessages::Handler handler;
};

struct Receivers {
  std::vector<Receiver> list;
  int nextId = 1;
};

Receivers& GetReceivers() {
  static Receivers receivers;
  return receivers;
}

void Deliver(const std::string& objectName, const std::string& method, const std::string& message) {
  Receivers& receivers = GetReceivers();
  // Dead owners go first, so the loop below can use the owner pointer without a null check.
  std::erase_if(receivers.list, [](const Receiver& r) { return !r.owner; });
  // A copy: a handler may add or remove receivers.
  std::vector<Receiver> targets;
  for (const Receiver& receiver : receivers.list) {
    const engine::Component* owner = receiver.owner.Get();
    if (receiver.method == method && owner->GetGameObject() != nullptr &&
        owner->GetGameObject()->GetName() == objectName) {
      // The copied handler also stays alive while it runs, even if it removes its own receiver.
      targets.push_back(receiver);
    }
  }
  if (targets.empty()) {
    engine::Console::LogWarning("SendMessage " + objectName + "." + method + ": no receiver");
    return;
  }
  for (const Receiver& target : targets) {
    if (!target.owner) continue;  // destroyed by an earlier receiver
    engine::Guarded(target.owner.Get(), [&] { target.handler(message); });
  }
}

}  // namespace

// Registering the same owner and method twice makes two receivers, and both get the message. The
// returned id is what RemoveReceiver needs; an id it does not find is ignored.
int JavaMessages::AddReceiver(engine::Component* owner, std::string method, Handler handler) {
  Receivers& receivers = GetReceivers();
  const int id = receivers.nextId++;
  receivers.list.push_back(
      {id, engine::Ref<engine::Component>(owner), std::move(method), std::move(handler)});
  return id;
}

void JavaMessages::RemoveReceiver(int id) {
  std::erase_if(GetReceivers().list, [id](const Receiver& r) { return r.id == id; });
}

bool JavaMessages::Send(std::string objectName, std::string method, std::string message) {
  engine::Player* player = engine::Player::Current();
  if (player == nullptr) return false;
  return player->GetCompletionQueue()->Post(
      [objectName = std::move(objectName), method = std::move(method), message = std::move(message)] {
        Deliver(objectName, method, message);
      });
}

// Ids start at 1 again, so ids from before must not be used afterwards. Messages already queued
// are not withdrawn.
void JavaMessages::Reset() {
  GetReceivers() = Receivers{};
}

}  // namespace java
