/*
 * Drives the shared event hub directly and through its static helper, and checks who gets called,
 * when, and with what arguments. The fixture binds one handler to a recorder, and tests compare
 * the recorder's list of deliveries with the expected one. Delays run on the deltas given to
 * Update, so no test here waits in real time. Expectations within a test build on listeners and
 * deliveries left by the lines before, so the statements cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/ClientEventHelper.h"
#include "core/events/ClientEventManager.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventHelper;
using TessorEngine::ClientEvents::ClientEventManager;
using Handler = ClientEventManager::EventDelegate;

// Records each delivery as "id:first argument".
class Recorder {
 public:
  void OnEvent(ClientEvent& event) {
    // The entry is a new string, so it stays valid after the event record has gone back to the
    // pool and been reset.
    seen.push_back(std::to_string(event.eventId()) + ":" + event.GetArg<std::string>(0));
  }
  void Throw(ClientEvent&) { throw std::runtime_error("handler broke"); }
  std::vector<std::string> seen;
};

class ClientEventTest : public CoreFixture {
 protected:
  ClientEventManager& hub() { return *ClientEventManager::GetInstance(); }
  // The text is wrapped as std::string because std::any matches exact types: a wrapped const char*
  // would not read back through GetArg<std::string>.
  static ClientEvent::Args Args(std::string text) { return ClientEvent::Args{std::any(std::move(text))}; }
  Recorder recorder;
  // Holds the recorder's address, so it must not be called after the fixture is gone. Reusing this
  // one handler is what lets the hub recognise a repeated registration and find the entry to
  // remove.
  Handler onEvent{&recorder, &Recorder::OnEvent};
};

TEST_F(ClientEventTest, OneEntryPerHandlerAndImmediateDelivery) {
  hub().AddListener(100010, onEvent);
  hub().AddListener(100010, onEvent);
  // An empty handler adds no entry, and the repeat above adds none either, so three calls leave a
  // count of 1.
  hub().AddListener(100010, Handler{});
  EXPECT_EQ(hub().ListenerCount(100010), 1);
  hub().PushImmediateEvent(100010, Args("a"));
  EXPECT_EQ(recorder.seen, std::vector<std::string>{"100010:a"});
  ClientEventHelper::PushEvent(100010, Args("b"));
  EXPECT_EQ(recorder.seen.back(), "100010:b");
  ClientEventHelper::UnRegisterEvent(100010, onEvent);
  // With its last listener removed the id has nobody to call, so the list stays at the two entries
  // "a" and "b".
  ClientEventHelper::PushEvent(100010, std::nullopt);
  EXPECT_EQ(recorder.seen.size(), 2u);
  // The record goes back to the pool, reset.
  EXPECT_EQ(hub().FreeCount(), 1u);
}

// Handlers made from callables are each their own listener, whatever their kind: two different
// lambdas on one id are both called, and a copy is the same listener.
TEST_F(ClientEventTest, HandlersMadeFromDifferentCallablesAreDifferentListeners) {
  std::vector<std::string> calls;
  const Handler first([&calls](ClientEvent&) { calls.push_back("first"); });
  const Handler second([&calls](ClientEvent&) { calls.push_back("second"); });
  const Handler again = first;
  struct Case {
    const Handler& a;
    const Handler& b;
    bool equal;
  };
  for (const Case& c : {Case{first, second, false}, Case{first, again, true}, Case{first, onEvent, false}}) {
    EXPECT_EQ(c.a == c.b, c.equal);
  }
  // The copy counts as a repeat of first, so three registrations give two entries, called in the
  // order they were added.
  for (const Handler& handler : {first, second, again}) hub().AddListener(3004, handler);
  EXPECT_EQ(hub().ListenerCount(3004), 2);
  hub().PushImmediateEvent(3004, std::nullopt);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ClientEventTest, AHandlerThatRemovesItselfIsNotCalledAgain) {
  int calls = 0;
  Handler self;
  // The lambda captures self by reference because self is still empty at this point; a captured
  // copy would give RemoveListener an empty handler.
  self = Handler([&](ClientEvent&) {
    ++calls;
    // Removal has to come before the nested push, or that push would call this lambda again
    // without end.
    hub().RemoveListener(3003, self);
    hub().PushImmediateEvent(3003, std::nullopt);  // nested delivery skips the removed handler
  });
  hub().AddListener(3003, self);
  hub().AddListener(3003, onEvent);
  hub().PushImmediateEvent(3003, std::nullopt);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(hub().ListenerCount(3003), 1);
  hub().PushImmediateEvent(3003, std::nullopt);
  EXPECT_EQ(calls, 1);
}

TEST_F(ClientEventTest, DelayedEventsArriveInTheFrameTheirDelayRunsOut) {
  hub().AddListener(1, onEvent);
  hub().PushEvent(1, false, 0.5f, Args("slow"));
  hub().PushEvent(1, false, 0.2f, Args("fast"));
  // Even a zero delay waits for the next Update, which is why the list is still empty below.
  hub().PushEvent(1, false, 0.0f, Args("next"));
  EXPECT_TRUE(recorder.seen.empty()) << "not inside the raising call";
  // Each row holds the whole history after its frame. The deltas add up to 0.125, 0.25, 0.375 and
  // 0.875, so the 0.2 event arrives in the second frame and the 0.5 event in the fourth.
  const struct {
    float delta;
    std::vector<std::string> seen;
  } frames[] = {
      {0.125f, {"1:next"}},
      {0.125f, {"1:next", "1:fast"}},
      {0.125f, {"1:next", "1:fast"}},
      {0.5f, {"1:next", "1:fast", "1:slow"}},
  };
  for (const auto& frame : frames) {
    hub().Update(frame.delta);
    EXPECT_EQ(recorder.seen, frame.seen);
  }
  EXPECT_EQ(hub().DelayedCount(), 0u);
  // Two that run out in the same frame come in queue order.
  hub().PushEvent(1, false, 0.3f, Args("x"));
  // The shorter delay is queued second on purpose: both run out within the 1.0 frame, and "x"
  // still comes first, so the delay does not decide the order.
  hub().PushEvent(1, false, 0.1f, Args("y"));
  hub().Update(1.0f);
  EXPECT_EQ(recorder.seen.back(), "1:y");
  EXPECT_EQ(recorder.seen[recorder.seen.size() - 2], "1:x");
}

TEST_F(ClientEventTest, ArgumentsReadAsTheirTypeOrTheDefault) {
  ClientEvent event;
  event.Set(3015, 0.0f, ClientEvent::Args{std::any(42), std::any(std::string("scene"))});
  EXPECT_EQ(event.GetLength(), 2);
  // One past the end gives an empty value, while a negative index throws.
  EXPECT_FALSE(event.GetParameter(2).has_value());
  EXPECT_EQ(std::any_cast<int>(event.GetParameter(0)), 42);
  EXPECT_THROW(event.GetParameter(-1), std::out_of_range);
  EXPECT_EQ(event.GetArg<int>(0), 42);
  EXPECT_EQ(event.GetArg<int>(1), 0);
  EXPECT_EQ(event.GetArg<std::string>(1), "scene");
  EXPECT_FALSE(event.GetArg<bool>(5));
  int value = -1;
  // A failed read still writes to the output: value goes from -1 to the default 0, so callers
  // cannot keep a fallback in it.
  EXPECT_FALSE(event.TryGetArg(1, value));
  EXPECT_EQ(value, 0);
  event.Reset();
  EXPECT_EQ(event.eventId(), -1);
  EXPECT_FALSE(event.GetParams().has_value());
  EXPECT_EQ(event.GetLength(), 0);
}

TEST_F(ClientEventTest, AThrowingHandlerIsLoggedOnceAndTheOthersRun) {
  // The thrower is registered first, so the delivery to onEvent shows that the loop goes on after
  // the exception.
  Handler thrower{&recorder, &Recorder::Throw};
  hub().AddListener(7, thrower);
  hub().AddListener(7, onEvent);
  hub().PushImmediateEvent(7, Args("z"));
  EXPECT_EQ(recorder.seen, std::vector<std::string>{"7:z"});
  const auto lines = console.CountContaining("7 --- 0x");
  EXPECT_EQ(lines, 1u);
  EXPECT_EQ(console.CountContaining(" --- NULL --- runtime_error: handler broke"), 1u);
}

TEST_F(ClientEventTest, AnOptionalIdWithoutValueOnlyWarns) {
  hub().AddListener(5001, onEvent);
  hub().PushImmediateEvent(std::optional<std::int32_t>{}, std::nullopt);
  EXPECT_TRUE(recorder.seen.empty());
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning,
                                    "ClientEventManager.PushImmediateEvent eventId has no value "),
            1u);
  // The switch is static and outlives the test, so it is turned back on right after the silent
  // call. The count staying at 1 shows that the second push logged nothing.
  ClientEventManager::OutLog = false;
  hub().PushImmediateEvent(std::optional<std::int32_t>{}, std::nullopt);
  ClientEventManager::OutLog = true;
  EXPECT_EQ(console.CountContaining("eventId has no value"), 1u);
}

TEST_F(ClientEventTest, TheHelperDoesNothingOnceTheHubIsReleased) {
  ClientEventHelper::RegisterEvent(9, onEvent);
  ClientEventManager::ReleaseSingle();
  // Neither helper call may bring the hub back: IsReleased still holds after both.
  ClientEventHelper::PushEvent(9, Args("late"));
  ClientEventHelper::RegisterEvent(9, onEvent);
  EXPECT_TRUE(recorder.seen.empty());
  EXPECT_TRUE(ClientEventManager::IsReleased());
}

}  // namespace
}  // namespace club::test
