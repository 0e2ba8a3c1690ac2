/*
 * Checks the callback list and its delegates from the outside: each test fills a list, invokes it
 * and compares both the recorded calls and the remaining count. Recorders append to one shared
 * vector, so the order across several targets can be read from a single sequence. A recorder can
 * also run a hook in the middle of a walk, which is how the tests change the list while it is
 * being invoked. The later tests cover failing, duplicate and blank callbacks, reuse of nodes
 * between lists, and the equality that removal depends on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/loaders/CallbackList.h"
#include "tests/core/LogCapture.h"

namespace club {
namespace {

// A target object whose member functions are the callbacks, as the asset requests use them.
struct Recorder {
    std::string name;
    std::vector<std::string>* calls;
    // Runs after the call has been recorded, so a callback that removes itself, clears the list or
    // throws still shows up in the calls.
    std::function<void()> onCall;

    void Call(int value)
    {
        calls->push_back(name + std::to_string(value));
        if (onCall) {
            onCall();
        }
    }
};

using List = CallbackList<int>;
using Callback = Delegate<void(int)>;

// The recorders keep the address of calls and the list keeps delegates to the recorders, so a
// Fixture must stay where it was built. The constructor leaves k out, so that a test can add it
// during a walk.
struct Fixture {
    std::vector<std::string> calls;
    Recorder f{"f", &calls, {}};
    Recorder g{"g", &calls, {}};
    Recorder h{"h", &calls, {}};
    Recorder k{"k", &calls, {}};
    List list;

    // Builds a new delegate each time. Removal with such a fresh one works because equality looks
    // at target and function, not at the delegate object.
    static Callback Of(Recorder& r) { return Callback(&r, &Recorder::Call); }

    Fixture()
    {
        list.Add(Of(f));
        list.Add(Of(g));
        list.Add(Of(h));
    }
};

TEST(CallbackListTest, ChangesDuringInvoke)
{
    const struct {
        const char* name;
        void (*arrange)(Fixture&);
        std::vector<std::string> calls;
        int countAfter;
    } cases[] = {
        {"in order with one argument", [](Fixture&) {}, {"f1", "g1", "h1"}, 3},
        {"f removes g", [](Fixture& x) { x.f.onCall = [&x] { x.list.Remove(Fixture::Of(x.g)); }; }, {"f1", "h1"}, 2},
        {"f adds k", [](Fixture& x) { x.f.onCall = [&x] { x.list.Add(Fixture::Of(x.k)); }; }, {"f1", "g1", "h1", "k1"}, 4},
        {"f clears", [](Fixture& x) { x.f.onCall = [&x] { x.list.Clear(); }; }, {"f1"}, 0},
        {"g removes itself", [](Fixture& x) { x.g.onCall = [&x] { x.list.Remove(Fixture::Of(x.g)); }; },
         {"f1", "g1", "h1"}, 2},
        {"f clears and adds k", [](Fixture& x) {
             // The walk ends with the clear: k joins the list too late for this Invoke, so only f1
             // is recorded while the count is 1.
             x.f.onCall = [&x] {
                 x.list.Clear();
                 x.list.Add(Fixture::Of(x.k));
             };
         },
         {"f1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture x;
        c.arrange(x);
        x.list.Invoke(1);
        EXPECT_EQ(x.calls, c.calls);
        EXPECT_EQ(x.list.Count(), c.countAfter);
    }
}

TEST(CallbackListTest, AFailingCallbackIsLoggedAndTheOthersRun)
{
    test::LogCapture log;
    Fixture x;
    // The hook throws after "f2" is recorded, so f appears in the calls although it failed.
    x.f.onCall = [] { throw std::runtime_error("boom"); };
    x.list.Invoke(2);
    EXPECT_EQ(x.calls, (std::vector<std::string>{"f2", "g2", "h2"}));
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogHook::Level::Exception);
    EXPECT_NE(lines[0].text.find("boom"), std::string::npos);
}

TEST(CallbackListTest, RemoveTakesTheFirstEqualCallbackOnly)
{
    Fixture x;
    // The list is now f, g, h, g. Removing one g leaves f, h, g, which the call order below tells
    // apart from f, g, h.
    x.list.Add(Fixture::Of(x.g));
    x.list.Remove(Fixture::Of(x.g));
    EXPECT_EQ(x.list.Count(), 3);
    x.list.Invoke(3);
    EXPECT_EQ(x.calls, (std::vector<std::string>{"f3", "h3", "g3"}));

    // Equal means the same function on the same target.
    Recorder other{"g", &x.calls, {}};
    // This recorder has the same name as g but another address, so nothing matches and the count
    // stays 3.
    x.list.Remove(Fixture::Of(other));
    EXPECT_EQ(x.list.Count(), 3);
}

TEST(CallbackListTest, EmptyAndBlankCallbacks)
{
    List never;
    EXPECT_EQ(never.Count(), 0);
    never.Invoke(1);
    never.Remove(Callback{});
    never.Clear();

    List list;
    int called = 0;
    // A blank counts as an entry until the next Invoke skips and drops it: 2 before, 1 after.
    list.Add(Callback{});
    list.Add(Callback([&called](int) { ++called; }));
    EXPECT_EQ(list.Count(), 2);
    list.Invoke(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(list.Count(), 1); // the blank was swept
}

TEST(CallbackListTest, ClearedNodesAreReusedByAnyListOfTheType)
{
    CallbackList<const std::string&> first;
    CallbackList<const std::string&> second;
    int calls = 0;
    const Delegate<void(const std::string&)> count([&calls](const std::string&) { ++calls; });
    for (int i = 0; i < 3; ++i) {
        first.Add(count);
    }
    // Read after the three adds, because adding may itself take spare nodes. Comparing with this
    // value keeps the test independent of nodes left by earlier tests.
    const std::size_t spareBefore = CallbackList<const std::string&>::SpareNodes();
    first.Clear();
    EXPECT_EQ(CallbackList<const std::string&>::SpareNodes(), spareBefore + 3);
    second.Add(count);
    EXPECT_EQ(CallbackList<const std::string&>::SpareNodes(), spareBefore + 2);
    second.Invoke("x");
    EXPECT_EQ(calls, 1);
}

TEST(CallbackListTest, RunningNodeReusedByAnotherListEndsTheWalk)
{
    // The running callback clears its list, and another list takes the freed nodes at once.
    CallbackList<int> list;
    std::vector<int> calls;
    std::vector<std::unique_ptr<CallbackList<int>>> others;
    list.Add(Delegate<void(int)>([&](int v) {
        calls.push_back(v);
        list.Clear();
        // Four lists with two callbacks each ask for eight nodes, more than the two that Clear
        // gave up, so the running node is taken again as well.
        for (int i = 0; i < 4; ++i) {
            auto other = std::make_unique<CallbackList<int>>();
            other->Add(Delegate<void(int)>([&calls](int) { calls.push_back(-1); }));
            other->Add(Delegate<void(int)>([&calls](int) { calls.push_back(-2); }));
            others.push_back(std::move(other));
        }
        others.clear(); // their nodes go back to the store, never freed under the walk
    }));
    list.Add(Delegate<void(int)>([&](int v) { calls.push_back(v * 10); }));
    list.Invoke(7);
    // A 70 would mean the cleared second callback still ran; -1 or -2 would mean the walk had
    // strayed into another list.
    EXPECT_EQ(calls, std::vector<int>{7});
    EXPECT_EQ(list.Count(), 0);
}

TEST(DelegateTest, EqualityByFunctionAndTarget)
{
    std::vector<std::string> calls;
    Recorder a{"a", &calls, {}};
    Recorder b{"b", &calls, {}};
    const Callback lambda([](int) {});
    const Callback copy = lambda;
    const Callback freeFunction(+[](int) {});
    EXPECT_TRUE(Callback(&a, &Recorder::Call) == Callback(&a, &Recorder::Call));
    EXPECT_FALSE(Callback(&a, &Recorder::Call) == Callback(&b, &Recorder::Call));
    EXPECT_TRUE(lambda == copy);
    // Delegates made from lambdas are equal only through copying; two lambdas written alike are
    // still different callbacks.
    EXPECT_FALSE(lambda == Callback([](int) {}));
    EXPECT_TRUE(freeFunction == freeFunction);
    // A blank equals nothing, not even another blank.
    EXPECT_FALSE(Callback{} == Callback{});
    EXPECT_FALSE(static_cast<bool>(Callback{}));
    EXPECT_FALSE(static_cast<bool>(Callback(static_cast<Recorder*>(nullptr), &Recorder::Call)));
}

} // namespace
} // namespace club
