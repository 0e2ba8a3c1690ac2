#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine::UI {

// The argument of a persistent call: none, a fixed value, or (EventDefined) the event's own
// first argument.
using PersistentArgument = std::variant<std::monostate, int, float, std::string, bool, Ref<Object>>;

// A listener stored with a template: a target object, a method name, and how the argument is
// given. Copies of the template carry it along (a target inside the copied tree becomes its copy).
struct PersistentCall {
  enum class Mode { EventDefined, Void, Fixed };

  Ref<Object> target;
  std::string methodName;
  Mode mode = Mode::Void;
  PersistentArgument argument;
  bool enabled = true;
};

// Methods that persistent calls can name: registered per class (derived classes count) by
// explicit lists, never by static initialisers.
class PersistentMethods {
 public:
  using Invoker = std::function<void(Object& target, const PersistentArgument& argument)>;

  template <class T>
  static void Register(std::string name, std::function<void(T&, const PersistentArgument&)> call) {
    Add(
        std::move(name), [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; },
        [call = std::move(call)](Object& object, const PersistentArgument& argument) {
          call(dynamic_cast<T&>(object), argument);
        });
  }
  // The method of that name registered for the object's class (or a base); null when none.
  static const Invoker* Find(const Object& target, std::string_view name);
  // Runs a call: logs an unknown method or a dead target as a warning and does nothing then.
  static void Call(const PersistentCall& call, const PersistentArgument& eventArgument);

 private:
  static void Add(std::string name, std::function<bool(const Object&)> accepts, Invoker invoker);
};

template <class T>
PersistentArgument ToPersistentArgument(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<int>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<float>(value);
  } else if constexpr (std::is_convertible_v<T, std::string>) {
    return std::string(value);
  } else if constexpr (std::is_convertible_v<T, const Object*>) {
    return Ref<Object>(const_cast<Object*>(static_cast<const Object*>(value)));
  } else {
    return std::monostate{};
  }
}

// An event with persistent listeners (from templates, copied with them) and run-time listeners
// (added by code, not copied). Invoke calls the enabled persistent calls first, then the run-time
// listeners, each in the order added; listeners added or removed during an Invoke take effect
// from the next one.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UIEvent() = default;
  UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
  UIEvent& operator=(const UIEvent& other) {
    if (this != &other) {
      persistent_ = other.persistent_;
      listeners_.clear();
    }
    return *this;
  }

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  // Removes every run-time listener, whoever added it; persistent calls stay.
  void RemoveAllListeners() { listeners_.clear(); }
  int GetListenerCount() const { return static_cast<int>(listeners_.size()); }

  void AddPersistentListener(PersistentCall call) { persistent_.push_back(std::move(call)); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  const PersistentCall* GetPersistentCall(int index) const {
    return index >= 0 && index < GetPersistentEventCount() ? &persistent_[static_cast<std::size_t>(index)]
                                                           : nullptr;
  }
  // Stored forms fill in references into their tree once the tree exists.
  void SetPersistentTarget(int index, Object* target) {
    if (index >= 0 && index < GetPersistentEventCount())
      persistent_[static_cast<std::size_t>(index)].target = target;
  }
  void SetPersistentArgument(int index, PersistentArgument argument) {
    if (index >= 0 && index < GetPersistentEventCount())
      persistent_[static_cast<std::size_t>(index)].argument = std::move(argument);
  }
  void SetPersistentListenerState(int index, bool enabled) {
    if (index >= 0 && index < GetPersistentEventCount())
      persistent_[static_cast<std::size_t>(index)].enabled = enabled;
  }

  void Invoke(Args... args) {
    PersistentArgument eventArgument;
    if constexpr (sizeof...(Args) > 0) eventArgument = FirstArgument(args...);
    const std::vector<PersistentCall> calls = persistent_;
    for (const PersistentCall& call : calls) {
      if (call.enabled) PersistentMethods::Call(call, eventArgument);
    }
    const std::vector<Entry> listeners = listeners_;
    for (const Entry& entry : listeners) {
      if (entry.listener) entry.listener(args...);
    }
  }

  // For the owner's RemapReferences.
  void RemapReferences(const CloneMap& map) {
    for (PersistentCall& call : persistent_) {
      call.target = map.Remap(call.target);
      if (auto* object = std::get_if<Ref<Object>>(&call.argument)) *object = map.Remap(*object);
    }
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  template <class First, class... Rest>
  static PersistentArgument FirstArgument(const First& first, const Rest&...) {
    return ToPersistentArgument(first);
  }

  std::vector<PersistentCall> persistent_;
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace engine::UI
