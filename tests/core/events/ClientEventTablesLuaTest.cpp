// The client event tables used from Lua as a script author would: listening, raising, reading the
// event, wrong arguments, and host listeners and raisers on the other side of the hub.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "core/events/ClientEventHelper.h"
#include "core/events/ClientEventManager.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/Engine.h"
#include "startup/LuaBinder.h"
#include "tests/support/LuaChunks.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

namespace texts = bridge::texts;
using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

// A record of a kind that scripts have no form for.
struct Report {
  int code = 0;
};

// The core started (the hub's failures reach the console through the log manager) and a Lua
// state with every table bound.
class ClientEventTablesTest : public CoreFixture {
 protected:
  // The order matters: the core starts first, then the tables are bound, and only then can the
  // chunk look up its short names in them.
  void SetUp() override {
    CoreFixture::SetUp();
    ClubFramework::LuaBinder::Bind(lua);
    // add records the text of its first argument only, so add(pcall(...)) logs just the success
    // flag. logged joins the entries with commas and empties the list, which lets the next check
    // start from nothing.
    Run(R"(
      H = TessorEngine.ClientEvents.ClientEventHelper
      CE = TessorEngine.ClientEvents.ClientEvent
      D = TessorEngine.ClientEvents.ClientEventManager.EventDelegate
      log = {}
      function add(x) log[#log + 1] = tostring(x) end
      function logged() local s = table.concat(log, ",") log = {} return s end
    )");
  }
  void TearDown() override {
    CoreFixture::TearDown();
    // Resets the hub while the Lua state still exists, since the lua member is destroyed only with
    // the fixture, after TearDown.
    ClientEventManager::ResetForTests();
  }

  void Run(const std::string& code) { lua.DoString(code); }
  std::string Eval(const std::string& expression) { return test_support::LuaEval(lua, expression); }
  std::string ErrorOf(const std::string& code) { return test_support::LuaErrorOf(lua, code); }

  bridge::LuaState lua;
};

TEST_F(ClientEventTablesTest, ScriptsListenRaiseAndReadEvents) {
  // The cases share one Lua state and one hub, and many leave their listeners registered. Each
  // therefore uses event ids of its own, and a new case must pick an unused one.
  struct Case {
    const char* what;
    const char* chunk;  // fills `log` through add
    const char* expected;
  };
  // Some results need a trace. Reading index 4 of four parameters gives nil, while index -1 raises
  // an error, logged as false. In the self-table case f and D(f) count as the same listener and
  // D(f, owner) as another, so three registrations give two calls; removing the owner's leaves
  // "event", and removing f leaves silence.
  const Case cases[] = {
      {"no further argument: no parameters at all",
       "H.RegisterEvent(5001, function(e) add(e:GetLength()) add(e:GetParams()) add(e.eventId) end) H.PushEvent(5001)",
       "0,nil,5001"},
      {"four parameters, nil among them",
       R"(H.RegisterEvent(7, function(e)
            add(e:GetLength())
            for i = 0, 4 do add(e:GetParameter(i)) end
            add(type(e:GetParameter(1)))
            add(pcall(e.GetParameter, e, -1))
            local p = e:GetParams() add(p.Length) add(p[0]) add(p[2])
            params = p
          end)
          H.PushEvent(7, "a", 2, nil, true)
          add(params[1]) add(params[3]))",
       "4,a,2,nil,true,nil,number,false,4,a,nil,2,true"},
      {"one function registered twice is one listener, removed by the same function",
       R"(local f = function() add("f") end
          H.RegisterEvent(8, f) H.RegisterEvent(8, f) H.PushEvent(8)
          H.UnRegisterEvent(8, f) H.PushEvent(8) add("end"))",
       "f,end"},
      {"nil listeners and unknown ids do nothing",
       R"(H.RegisterEvent(9, nil) H.UnRegisterEvent(9, nil) H.UnRegisterEvent(99, function() end)
          H.PushEvent(9) H.PushEvent(98, 1) add("ok"))",
       "ok"},
      {"a listener added during a dispatch runs from the next one",
       R"(H.RegisterEvent(10, function()
            add("first")
            if not added then added = true H.RegisterEvent(10, function() add("late") end) end
          end)
          H.PushEvent(10) add("|") H.PushEvent(10))",
       "first,|,first,late"},
      {"a listener removed during a dispatch is not called in the rest of it",
       R"(local second = function() add("second") end
          H.RegisterEvent(14, function() add("first") H.UnRegisterEvent(14, second) end)
          H.RegisterEvent(14, second)
          H.PushEvent(14) H.PushEvent(14))",
       "first,first"},
      {"a failing listener does not stop the next, and the push returns",
       R"(H.RegisterEvent(11, function() error("boom") end)
          H.RegisterEvent(11, function() add("next") end)
          H.PushEvent(11) add("returned"))",
       "next,returned"},
      {"an event made by New",
       "local e = CE.New() add(e.eventId) add(e:GetLength()) add(e:GetParams()) add(e:GetParameter(0))",
       "-1,0,nil,nil"},
      {"an event kept after the dispatch reads the reset state",
       "H.RegisterEvent(12, function(e) kept = e end) H.PushEvent(12, 1) add(kept.eventId) add(kept:GetLength())",
       "-1,0"},
      {"with and without a self table: two listeners",
       R"(local owner = {name = "owner"}
          local f = function(a) add(type(a) == "table" and a.name or "event") end
          H.RegisterEvent(13, f) H.RegisterEvent(13, D(f, owner)) H.RegisterEvent(13, D(f))
          H.PushEvent(13) add("|")
          H.UnRegisterEvent(13, D(f, owner)) H.PushEvent(13) add("|")
          H.UnRegisterEvent(13, f) H.PushEvent(13))",
       "event,owner,|,event,|"},
      {"holders and objects travel through the hub",
       R"(local t = {} local g = function() end
          H.RegisterEvent(15, function(e) add(e:GetParameter(0) == t) add(e:GetParameter(1) == g)
                                          add(e:GetParameter(2) == CE) end)
          H.PushEvent(15, t, g, CE))",
       "true,true,true"},
  };
  for (const Case& c : cases) {
    // Drops the console output of earlier cases, including the "boom" of the failing listener, so
    // the counts after the loop see only the last case and the extra push.
    console.Clear();
    // Stops at the first chunk that raises an error, since a partly filled log would carry over
    // into the cases that follow.
    ASSERT_EQ(ErrorOf(c.chunk), "") << c.what;
    EXPECT_EQ(Eval("logged()"), c.expected) << c.what;
  }
  // The failing listener was logged by the hub with the id, and nothing else went wrong.
  Run("H.PushEvent(11)");
  // The failing listener of event 11 is still registered, so pushing it again logs one error with
  // the id, and the second listener still adds "next".
  EXPECT_EQ(console.CountContaining("11 --- "), 1u);
  EXPECT_EQ(console.CountContaining("boom"), 1u);
  EXPECT_EQ(Eval("logged()"), "next");
}

TEST_F(ClientEventTablesTest, WrongArgumentsGetTheFrameTexts) {
  // A wrong number of arguments gives the overload text with the count, while a wrong kind in a
  // valid count names the position and both kinds. An explicit nil counts as an argument:
  // GetLength(nil) is a null reference, but GetLength() has no overload for 0, and
  // UnRegisterEvent(1, nil, nil) counts 3.
  struct Case {
    const char* chunk;
    std::string error;
  };
  const std::string delegate = "TessorEngine.ClientEvents.ClientEventManager.EventDelegate";
  const Case cases[] = {
      {"H.PushEvent()", "bad argument #1 to 'PushEvent' (" + texts::Expected("number", "none") + ")"},
      {"H.PushEvent('x')", "bad argument #1 to 'PushEvent' (" + texts::Expected("number", "string") + ")"},
      {"H.RegisterEvent(1)", texts::NoOverload(1)},
      {"H.UnRegisterEvent(1, nil, nil)", texts::NoOverload(3)},
      {"H.RegisterEvent(1, 5)", "bad argument #2 to 'RegisterEvent' (" + texts::Expected(delegate, "number") + ")"},
      {"CE.New(1)", "invalid arguments to ctor method: TessorEngine.ClientEvents.ClientEvent.New"},
      {"H.New(1)", "invalid arguments to ctor method: TessorEngine.ClientEvents.ClientEventHelper.New"},
      {"CE.GetLength(nil)", std::string(texts::kNullReference)},
      {"CE.GetLength()", texts::NoOverload(0)},
      {"CE.GetParams(CE.New(), 1)", texts::NoOverload(2)},
      {"CE.GetLength(H.New())",
       "bad argument #1 to 'GetLength' (" +
           texts::Expected("TessorEngine.ClientEvents.ClientEvent", "TessorEngine.ClientEvents.ClientEventHelper") +
           ")"},
      {"local x = CE.eventId", texts::AttemptToIndex("eventId")},
      {"CE.New().eventId = 3", texts::ReadOnlyVariable("TessorEngine.ClientEvents.ClientEvent", "eventId")},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.chunk), c.error) << c.chunk;
  // A negative index is the host's index failure, as a Lua error.
  EXPECT_EQ(ErrorOf("CE.New():GetParameter(-1)"), "ClientEvent.GetParameter: index was out of range");
  // Vector equality compares order as well as content, so adding, removing or reordering a bound
  // member changes this expectation.
  EXPECT_EQ(bridge::conformance::Names(lua, "TessorEngine.ClientEvents.ClientEvent"),
            (std::vector<std::string>{"__gc", "GetParameter", "GetParams", "GetLength", "New", "__tostring",
                                      "eventId"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "TessorEngine.ClientEvents.ClientEventHelper"),
            (std::vector<std::string>{"__gc", "RegisterEvent", "UnRegisterEvent", "PushEvent", "New", "__tostring"}));
}

// The host on the other side: numbers from Lua arrive as doubles, the kinds the host raises
// arrive in their Lua forms, and a record scripts cannot read travels back unchanged.
TEST_F(ClientEventTablesTest, HostListenersAndRaisersMeetScripts) {
  ClientEventManager* hub = ClientEventManager::GetInstance();
  std::vector<std::string> kinds;
  // The lambda holds a reference to a local vector, so event 20 must not be raised once this test
  // body has returned.
  hub->AddListener(20, ClientEventManager::EventDelegate([&kinds](ClientEvent& event) {
    // An empty std::any stands for nil and is recorded as an empty name, which keeps it apart from
    // the kinds that hold a value.
    for (const std::any& value : *event.GetParams()) kinds.push_back(value.has_value() ? value.type().name() : "");
    EXPECT_EQ(event.GetArg<double>(0), 3.0);
    EXPECT_EQ(event.GetArg<std::string>(1), "s");
  }));
  // The trailing nil is a real sixth parameter, so kinds ends with an empty name and has six
  // entries, not five.
  Run("H.PushEvent(20, 3, 's', true, {}, print, nil)");
  EXPECT_EQ(kinds, (std::vector<std::string>{typeid(double).name(), typeid(std::string).name(), typeid(bool).name(),
                                             typeid(bridge::TableHolder).name(), typeid(bridge::FunctionHolder).name(),
                                             ""}));

  int reportCode = 0;
  // Event 22 is raised by the script from inside its listener for event 21, so this runs in a
  // nested dispatch, and reportCode is set before the outer push returns.
  hub->AddListener(22, ClientEventManager::EventDelegate([&reportCode](ClientEvent& event) {
    reportCode = event.GetArg<Report>(0).code;
  }));
  // The loop logs all eight values first, and only then is index 5 overwritten. That is why the
  // log holds the original 2.5 while the last entry reads 'written'. Indexes 4 and 7, the 64-bit
  // integer and the Report, both have the Lua type userdata.
  Run(R"(H.RegisterEvent(21, function(e)
           for i = 0, e:GetLength() - 1 do add(tostring(e:GetParameter(i))) end
           add(type(e:GetParameter(4))) add(type(e:GetParameter(7)))
           H.PushEvent(22, e:GetParameter(7))
           held = e:GetParams()
           -- The array itself: every call of the delivery gives it, with what a script wrote in it.
           held[5] = 'written'
           add(tostring(rawequal(held, e:GetParams())) .. ':' .. e:GetParams()[5])
         end))");
  // The shift gives 1099511627776, which does not fit in 32 bits. The empty std::any at index 6
  // must arrive as nil and still count towards the length of 8.
  hub->PushImmediateEvent(21, ClientEvent::Args{std::any(std::int32_t{-22530}), std::any(std::uint32_t{7}),
                                                std::any(true), std::any(std::string("SDKLogout")),
                                                std::any(std::int64_t{1} << 40), std::any(2.5f), std::any(),
                                                std::any(Report{42})});
  // The log is compared in fragments: the values before the 64-bit number, the float with the nil
  // after it, the record's text, the two type names and the final entry after the last comma.
  const std::string seen = Eval("logged()");
  EXPECT_EQ(seen.substr(0, seen.find(",1099511627776")), "-22530,7,true,SDKLogout") << seen;
  EXPECT_NE(seen.find(",2.5,nil,"), std::string::npos) << seen;
  EXPECT_NE(seen.find(",nil,System.Object,"), std::string::npos) << seen;
  EXPECT_NE(seen.find("userdata,userdata"), std::string::npos) << seen;
  EXPECT_EQ(seen.substr(seen.rfind(',') + 1), "true:written") << seen;
  // The variable starts at 0, so 42 can come only from the Report that went from the host into Lua
  // and back to the host.
  EXPECT_EQ(reportCode, 42);
  // The array stays readable after the dispatch, when the record has been reset.
  EXPECT_EQ(Eval("held.Length"), "8");
  EXPECT_EQ(Eval("held[3]"), "SDKLogout");
  EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

// The array GetParams gives is the event's parameters themselves: what a script writes there is
// what GetParameter and every later listener, host or script, read in that delivery; what it was
// not written keeps the host's own kind. After the delivery the array is the script's alone.
TEST_F(ClientEventTablesTest, WritesThroughTheParameterArrayReachTheEvent) {
  ClientEventManager* hub = ClientEventManager::GetInstance();
  std::vector<std::string> before;
  std::vector<std::string> after;
  // Reads fixed C++ types, so it also checks kinds: index 1 is a double both as sent and as
  // written by Lua, and index 2, which the script leaves alone, must still be a 32-bit integer.
  // The last field is 1 or 0 for whether index 3 holds a value.
  const auto describe = [](ClientEvent& event) {
    return event.GetArg<std::string>(0) + "|" + std::to_string(event.GetArg<double>(1)) + "|" +
           std::to_string(event.GetArg<std::int32_t>(2)) + "|" + std::to_string(event.GetParameter(3).has_value());
  };
  // Listeners run in the order they were registered, so this one sees the parameters before the
  // script changes them. Both host lambdas refer to locals of this test.
  hub->AddListener(40, ClientEventManager::EventDelegate([&](ClientEvent& event) { before.push_back(describe(event)); }));
  Run(R"(H.RegisterEvent(40, function(e)
           local p = e:GetParams()
           p[0] = 'written' p[1] = 5 p[3] = nil
           add(e:GetParameter(0)) add(e:GetParameter(1)) add(e:GetParameter(2)) add(e:GetParameter(3))
           add(rawequal(p, e:GetParams())) add(e:GetParams()[0])
           held = p
         end)
         H.RegisterEvent(40, function(e) add(e:GetParameter(0)) add(e:GetParams()[1]) end))");
  // Registered after both scripts, so it reads what they left: "written", 5, the untouched 9 and
  // no value at index 3.
  hub->AddListener(40, ClientEventManager::EventDelegate([&](ClientEvent& event) { after.push_back(describe(event)); }));
  // The same constant arguments are pushed twice, and equal results the second time show that the
  // script's writes did not reach the caller's own values.
  const ClientEvent::Args args{std::any(std::string("sent")), std::any(1.0), std::any(std::int32_t{9}),
                               std::any(std::string("gone"))};
  hub->PushImmediateEvent(40, args);
  // The first script listener adds six entries, up to the second "written"; the last two,
  // "written,5", come from the second script listener reading the changed parameters.
  EXPECT_EQ(Eval("logged()"), "written,5,9,nil,true,written,written,5");
  EXPECT_EQ(before, (std::vector<std::string>{"sent|1.000000|9|1"}));
  EXPECT_EQ(after, (std::vector<std::string>{"written|5.000000|9|0"}));

  // A write after the delivery changes the kept array only, not the record's next event.
  Run("held[0] = 'late'");
  // The length is still 4 although index 3 was set to nil, because nil empties an element without
  // shortening the array.
  EXPECT_EQ(Eval("held[0] .. held.Length"), "late4");
  hub->PushImmediateEvent(40, args);
  EXPECT_EQ(Eval("logged()"), "written,5,9,nil,true,written,written,5");
  // The first listener again gets the sent values, so neither the writes of the first delivery nor
  // the later 'late' carry over.
  EXPECT_EQ(before.back(), "sent|1.000000|9|1");
  // With four elements the last valid index is 3. A write just past the end is an error and does
  // not grow the array as it would a Lua table.
  EXPECT_EQ(ErrorOf("held[4] = 1"), "index 4 is out of range (count 4)");
  EXPECT_EQ(ErrorOf("CE.GetParams(nil)"), std::string(texts::kNullReference));
}

// A listener that raises its own event again ends at the VM's depth limit: one Lua error, logged
// by the hub, and the process (and the hub) go on.
TEST_F(ClientEventTablesTest, ARecursiveListenerEndsInALoggedError) {
  // Each push runs inside the listener call before it, so depth counts the nested calls until one
  // of them fails.
  Run(R"(depth = 0
         H.RegisterEvent(30, function(e) depth = depth + 1 H.PushEvent(30, depth) end)
         H.PushEvent(30) add("returned"))");
  EXPECT_EQ(Eval("logged()"), "returned");
  // The bound is loose on purpose: the test needs proof of deep nesting, not the exact depth at
  // which the VM gives up.
  EXPECT_GT(std::stoi(Eval("depth")), 100);
  // One line for the whole recursion: the hub catches the failure in the dispatch where it
  // happens, so the outer listeners return normally and log nothing.
  EXPECT_EQ(console.CountContaining("30 --- "), 1u);
  EXPECT_EQ(console.CountContaining("stack overflow"), 1u);
  // A different id is used because the recursive listener would run again on 30. Receiving 31
  // shows that both the hub and the Lua state still work after the overflow.
  Run("H.UnRegisterEvent(30, nil) H.RegisterEvent(31, function(e) add(e.eventId) end) H.PushEvent(31)");
  EXPECT_EQ(Eval("logged()"), "31");
}

}  // namespace
}  // namespace club::test
