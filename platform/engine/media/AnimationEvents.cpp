/*
 * Keeps one table of callable methods and uses it to deliver clip events to an object's
 * components. FireCrossed reads the events from the clip's data, works out which ones lie between
 * two playback times and passes each to Send, which looks the name up in the table. A method
 * therefore has to be registered before playback reaches its event. Receivers may destroy the
 * object or its components, so both are checked again between calls.
 */
#include "platform/engine/media/AnimationEvents.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/media/MediaRuntime.h"

namespace engine {

namespace {

struct Method {
  std::string name;
  std::function<bool(const Component&)> accepts;
  std::function<void(Component&)> call;
};

std::vector<Method>& Methods() {
  // A local static is built on first use, so registration does not depend on the order in which
  // globals are initialised.
  static std::vector<Method> methods;
  return methods;
}

struct ClipEvent {
  float time;
  std::string name;
};

std::vector<ClipEvent> EventsOf(const AnimationClip& clip) {
  std::vector<ClipEvent> events;
  const nlohmann::json& data = clip.GetData();
  if (!data.is_object()) return events;
  auto list = data.find("events");
  if (list == data.end() || !list->is_array()) return events;
  for (const nlohmann::json& entry : *list) {
    if (!entry.is_object()) continue;
    auto time = entry.find("time");
    auto name = entry.find("functionName");
    // A malformed entry is skipped on its own; the remaining events still count.
    if (time == entry.end() || !time->is_number() || name == entry.end() || !name->is_string()) continue;
    const float at = time->get<float>();
    if (!std::isfinite(at)) continue;
    events.push_back({at, name->get<std::string>()});
  }
  // The stable sort keeps events with equal times in their stored order.
  std::stable_sort(events.begin(), events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  return events;
}

// Passes beyond this many in one step are not replayed (a huge step of a short looping clip).
constexpr int kMaxPassesPerStep = 64;

}  // namespace

void AnimationEventMethods::Add(std::string name, std::function<bool(const Component&)> accepts,
                                std::function<void(Component&)> call) {
  Methods().push_back({std::move(name), std::move(accepts), std::move(call)});
}

void AnimationEventMethods::Send(GameObject& object, std::string_view name) {
  bool received = false;
  for (Component* component : object.GetAllComponents()) {
    if (component == nullptr || component->IsDestroyed()) continue;
    for (const Method& method : Methods()) {
      if (method.name != name || !method.accepts(*component)) continue;
      // Set before the call, so a method that fails inside the guard still counts as a receiver
      // and no warning follows.
      received = true;
      Guarded(component, [&] { method.call(*component); });
      // One call per component: the first registered entry that accepts it wins. Since derived
      // classes match a base entry, a derived class's own entry must be registered earlier to be
      // chosen.
      break;
    }
  }
  if (received) return;
  auto& warned = detail::MediaRuntime::Get().warnedClipEvents;
  // insert reports true only for a new name, so the warning is limited per name, not per object.
  if (warned.insert(std::string(name)).second) {
    Console::LogWarning("AnimationEvent '" + std::string(name) + "' on animation of " + object.GetName() +
                            " has no receiver!",
                        &object);
  }
}

void AnimationEventMethods::FireCrossed(const AnimationClip& clip, GameObject& object, float from, float to,
                                        bool includeFrom) {
  if (!std::isfinite(from) || !std::isfinite(to) || (from == to && !includeFrom)) return;
  const std::vector<ClipEvent> events = EventsOf(clip);
  if (events.empty()) return;
  const float length = clip.GetLength();
  const bool forward = to >= from;
  const float low = std::min(from, to);
  const float high = std::max(from, to);
  auto crossed = [&](float at) {
    // The start is left out and the end included, so steps 0.3 to 0.5 and 0.5 to 0.7 fire an event
    // at 0.5 once, in the first step.
    if (forward) return (at > low || (includeFrom && at == low)) && at <= high;
    return (at < high || (includeFrom && at == high)) && at >= low;
  };
  Ref<GameObject> alive(&object);
  auto fire = [&](const ClipEvent& event) {
    if (alive == nullptr) return false;
    Send(object, event.name);
    return true;
  };
  if (!clip.IsLooping() || !(length > 0)) {
    for (const ClipEvent& event : events) {
      if (event.time >= 0 && (length <= 0 || event.time <= length) && crossed(event.time) && !fire(event)) return;
    }
    return;
  }
  // Each pass shifts the events by a whole length. With length 1 and an event at 0.5, going from
  // 0.8 to 2.6 covers passes 0 to 2 and tests 0.5, 1.5 and 2.5; the last two fire.
  const auto firstPass = static_cast<long long>(std::floor(low / length));
  const auto lastPass = std::min(static_cast<long long>(std::floor(high / length)), firstPass + kMaxPassesPerStep);
  for (long long pass = firstPass; pass <= lastPass; ++pass) {
    // Backwards, passes 0 to 2 are visited as 2, 1, 0 and the events from last to first, so
    // receivers are called in the order playback meets them.
    const long long step = forward ? pass : firstPass + lastPass - pass;
    const float base = static_cast<float>(step) * length;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const ClipEvent& event = forward ? events[i] : events[events.size() - 1 - i];
      if (event.time < 0 || event.time > length) continue;
      if (crossed(base + event.time) && !fire(event)) return;
    }
  }
}

}  // namespace engine
