/*
 * Tests three containers whose behaviour during change is the point. The listener list holds back
 * additions and removals made while it is being walked, and applies them when the walk ends. The
 * sorted list finds items by binary search and drops empty slots it meets on the way. The
 * multi-map keeps a list per key, can cap its length, and leaves it to a policy type to say what
 * is null and what may be destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/containers/ListenerList.h"
#include "core/containers/MultiMap.h"
#include "core/containers/SortedKeyList.h"

namespace club {
namespace {

// ---- ListenerList -------------------------------------------------------------------------------

std::vector<int> Items(ListenerList<int>& list)
{
    // Walks through ForEach itself, so it shows what listeners would be called, in order.
    std::vector<int> items;
    list.ForEach([&](int v) { items.push_back(v); });
    return items;
}

TEST(ListenerListTest, ChangesDuringAWalkWaitForItsEnd)
{
    const struct {
        const char* name;
        std::vector<int> start;
        // During the walk, when listener `at` is called, run this on the list.
        int at;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // list comes in as the argument.
        void (*change)(ListenerList<int>&);
        // What the walk visited, as opposed to what the list holds afterwards. A removed item that
        // has not been reached is skipped at once, while an added one waits for the next walk.
        std::vector<int> called;
        std::vector<int> after;
    } cases[] = {
        {"remove a later one", {1, 2, 3}, 1, [](ListenerList<int>& l) { l.Remove(3); }, {1, 2}, {1, 2}},
        {"remove itself", {1, 2, 3}, 2, [](ListenerList<int>& l) { l.Remove(2); }, {1, 2, 3}, {1, 3}},
        {"add", {1, 2}, 1, [](ListenerList<int>& l) { l.Add(9); }, {1, 2}, {1, 2, 9}},
        {"remove then add a present one", {1, 2, 3}, 1,
         [](ListenerList<int>& l) {
             // The new 2 does not cancel the removal: it is not called in this walk and returns at
             // the end, giving 1, 3, 2.
             l.Remove(2);
             l.Add(2);
         },
         {1, 3}, {1, 3, 2}},
        {"add then remove a new one", {1, 2}, 1,
         [](ListenerList<int>& l) {
             l.Add(9);
             l.Remove(9);
         },
         {1, 2}, {1, 2}},
        {"add only when absent, twice", {1, 2}, 1,
         [](ListenerList<int>& l) {
             for (int i = 0; i < 2; ++i) {
                 // Contains does not see an addition that is still held back, so the test passes
                 // twice and 9 ends up in the list twice.
                 if (!l.Contains(9)) {
                     l.Add(9);
                 }
             }
         },
         {1, 2}, {1, 2, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListenerList<int> list;
        for (const int v : c.start) {
            list.Add(v);
        }
        std::vector<int> called;
        list.ForEach([&](int v) {
            called.push_back(v);
            if (v == c.at) {
                c.change(list);
            }
        });
        EXPECT_EQ(called, c.called);
        EXPECT_EQ(Items(list), c.after);
        EXPECT_EQ(list.Count(), static_cast<int>(c.after.size()));
    }
}

TEST(ListenerListTest, IdleChangesApplyAtOnceAndRemoveTakesTheFirst)
{
    ListenerList<int> list;
    list.Add(1);
    list.Add(2);
    list.Add(1);
    // Only the first 1 goes: 1, 2, 1 becomes 2, 1. Removing the absent 7 does nothing.
    list.Remove(1);
    list.Remove(7);
    EXPECT_EQ(Items(list), (std::vector<int>{2, 1}));
    EXPECT_TRUE(list.Contains(1));
}

TEST(ListenerListTest, AFailingCallbackEndsTheWalkButLeavesNoHeldBackChanges)
{
    ListenerList<int> list;
    list.Add(1);
    list.Add(2);
    std::vector<int> called;
    EXPECT_THROW(list.ForEach([&](int v) {
        called.push_back(v);
        // Both changes are made before the throw and must still take effect: 1, 2 becomes 1, 5. If
        // the list still believed it was being walked, the later 6 would be held back.
        list.Add(5);
        list.Remove(2);
        throw std::runtime_error("listener failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(called, std::vector<int>{1});
    // The changes were applied, and later ones go straight in.
    list.Add(6);
    EXPECT_EQ(Items(list), (std::vector<int>{1, 5, 6}));
}

TEST(ListenerListTest, NestedWalkSeesTheSameItems)
{
    ListenerList<int> list;
    list.Add(1);
    list.Add(2);
    list.Add(3);
    std::vector<int> outer;
    bool nested = false;
    list.ForEach([&](int v) {
        outer.push_back(v);
        // The flag limits the inner walk to one run.
        if (v == 1 && !nested) {
            nested = true;
            list.Remove(1);
            // Removes 2 when it is reached and otherwise asks for 0, which is not in the list and
            // so changes nothing.
            list.ForEach([&](int inner) { list.Remove(inner == 2 ? 2 : 0); });
        }
    });
    // The outer walk goes from 1 straight to 3: a removal made in the inner walk counts for the
    // outer one too.
    EXPECT_EQ(outer, (std::vector<int>{1, 3}));
    EXPECT_EQ(Items(list), std::vector<int>{3});
}

// ---- SortedKeyList ------------------------------------------------------------------------------

struct Keyed : SortedKeyItem {
    Keyed(int k, std::string n) : key(k), name(std::move(n)) {}
    // Negative when this item's key is below the one searched for. Swapping the sign would send
    // the search to the wrong half.
    int CompareKey(int other) const override { return key < other ? -1 : key > other ? 1 : 0; }
    int key;
    std::string name;
};

std::string Names(const SortedKeyList<Keyed>& list)
{
    std::string names;
    for (int i = 0; i < list.Count(); ++i) {
        // An empty slot shows as "_", so "a_b" means a, null, b.
        names += list[i] == nullptr ? "_" : list[i]->name;
    }
    return names;
}

TEST(SortedKeyListTest, InsertsInKeyOrderAndFindsByKey)
{
    Keyed a(10, "a"), b(20, "b"), c(30, "c"), d(20, "d"), e(5, "e");
    SortedKeyList<Keyed> list;
    // Inserted as 20, 10, 30, 5, so the ordered result comes from the list and not from the calls.
    for (Keyed* item : {&b, &a, &c, &e}) {
        EXPECT_TRUE(list.Insert(item->key, item));
    }
    EXPECT_EQ(Names(list), "eabc");
    list.Insert(d.key, &d); // equal key: directly before the one the search met
    EXPECT_EQ(Names(list), "eadbc");

    std::int32_t index = 0;
    EXPECT_EQ(list.FindWithIndex(30, index), &c);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(list.FindWithIndex(25, index), nullptr);
    // A miss resets the index, so the 4 from the previous search cannot be mistaken for a hit.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(list.Find(5), &e);

    EXPECT_TRUE(list.RemoveKey(10));
    EXPECT_FALSE(list.RemoveKey(10));
    // Removes by item rather than by key; a second try finds nothing and returns false.
    EXPECT_TRUE(list.Remove(&c));
    EXPECT_FALSE(list.Remove(&c));
    EXPECT_EQ(Names(list), "edb");
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_FALSE(list.RemoveAt(list.Count()));
    EXPECT_EQ(Names(list), "edb");
    EXPECT_TRUE(list.RemoveAt(0));
    // Two items are left here. Reading or setting outside the range throws, whereas RemoveAt only
    // returns false.
    EXPECT_THROW(list[5], std::out_of_range);
    EXPECT_THROW(list.Set(-1, &a), std::out_of_range);
}

// Lays out slots as given (nullptr for an empty slot), bypassing the searches that drop nulls.
void Fill(SortedKeyList<Keyed>& list, const std::vector<Keyed*>& slots)
{
    // Holds the place of each empty slot while the list grows. Nulls are put in afterwards through
    // Set, because a null inserted early could be dropped by the search of the next Insert. The
    // list must be empty on entry, as the second loop writes from index 0.
    static Keyed filler(0, "f");
    for (Keyed* item : slots) {
        list.Insert(1000, item != nullptr ? item : &filler); // every key is below 1000: appended
    }
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        list.Set(i, slots[static_cast<std::size_t>(i)]);
    }
}

TEST(SortedKeyListTest, SearchesDropTheNullSlotsTheyMeet)
{
    Keyed a(10, "a"), b(20, "b"), c(30, "c");
    // Only nulls on the search path disappear. In a, null, b, null, c a search for 30 drops the
    // second null and leaves "a_bc", while a search for 10 meets neither and leaves "a_b_c". A
    // search that finds nothing still drops what it meets.
    const struct {
        std::vector<Keyed*> slots;
        int key;
        Keyed* found;
        const char* after;
    } cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, 1, nullptr, ""},
        {{&a, nullptr, &b, nullptr, &c}, 30, &c, "a_bc"},
        {{&a, nullptr, &b, nullptr, &c}, 10, &a, "a_b_c"},
        {{nullptr, nullptr, &c}, 30, &c, "_c"},
        {{&a, &b, nullptr}, 40, nullptr, "ab"},
        {{&a, &b, &c, nullptr}, 40, nullptr, "abc"},
    };
    for (const auto& t : cases) {
        SortedKeyList<Keyed> list;
        Fill(list, t.slots);
        // Makes sure that the layout was built with its nulls in place before the search is
        // judged.
        ASSERT_EQ(list.Count(), static_cast<int>(t.slots.size()));
        EXPECT_EQ(list.Find(t.key), t.found) << t.after;
        EXPECT_EQ(Names(list), t.after);
    }
    // Insert searches too, and an item goes in after the nulls are gone.
    SortedKeyList<Keyed> list;
    Fill(list, {&a, nullptr, &c});
    list.Insert(b.key, &b);
    EXPECT_EQ(Names(list), "abc");
}

// ---- MultiMap -----------------------------------------------------------------------------------

struct Thing {
    // The flag marks values that the policy may destroy; destroyed records that it did.
    explicit Thing(bool engineObject) : engine(engineObject) {}
    bool engine;
    bool destroyed = false;
};
using ThingPtr = std::shared_ptr<Thing>;

struct ThingPolicy {
    static bool IsNull(const ThingPtr& value) { return value == nullptr; }
    // Asked about a value that would go over the cap. True means it was destroyed and is not
    // stored; false means it cannot be destroyed, and the map then keeps it in spite of the cap.
    static bool DestroyOverCap(const ThingPtr& value)
    {
        if (!value->engine) {
            return false;
        }
        value->destroyed = true;
        return true;
    }
};

TEST(MultiMapTest, AddDistinctPopAndKeys)
{
    MultiMap<std::string, ThingPtr, ThingPolicy> map;
    const auto x = std::make_shared<Thing>(false);
    // The third argument turns the cap on and the fourth refuses a value already under the key.
    // Add returns the length of that key's list, so repeating x leaves 1 here, while "b" below
    // accepts it twice and reaches 2.
    EXPECT_EQ(map.Add("a", x, false, true), 1);
    EXPECT_EQ(map.Add("a", x, false, true), 1);
    EXPECT_EQ(map.Add("b", x, false, false), 1);
    EXPECT_EQ(map.Add("b", x, false, false), 2);
    EXPECT_EQ(map.Add("c", nullptr, false, false), 0);
    EXPECT_EQ(map.GetList("c", false), nullptr); // a null value creates no key
    EXPECT_EQ(map.TotalCount(), 3);

    EXPECT_EQ(map.Pop("a"), x);
    EXPECT_EQ(map.Count("a"), 0);
    auto keys = map.Keys();
    // Popping the last value of "a" also removed its key.
    EXPECT_EQ(keys, std::vector<std::string>{"b"});
    EXPECT_EQ(map.Pop("a"), nullptr);
    EXPECT_EQ(map.Pop("zzz"), nullptr);
}

TEST(MultiMapTest, GetListIsLiveAndCreatesOnlyWhenAsked)
{
    MultiMap<int, ThingPtr, ThingPolicy> map;
    EXPECT_EQ(map.GetList(1, false), nullptr);
    EXPECT_TRUE(map.Keys().empty());
    auto* list = map.GetList(1, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(map.TotalCount(), 0);
    // A list created on request counts as a key although it holds no values.
    EXPECT_EQ(map.Keys(), std::vector<int>{1});
    // Goes straight into the map's own list, so Count sees it without a call to Add. The cap and
    // the null check are not applied on this path.
    list->push_back(std::make_shared<Thing>(false));
    EXPECT_EQ(map.Count(1), 1);
    for (int k = 2; k < 100; ++k) { // rehashing keeps the list where it is
        map.GetList(k, true);
    }
    EXPECT_EQ(map.GetList(1, false), list);
}

TEST(MultiMapTest, CapDestroysRefusedEngineObjectsOnly)
{
    MultiMap<int, ThingPtr, ThingPolicy> map;
    map.SetCap(2);
    map.Add(1, std::make_shared<Thing>(true), true, false);
    map.Add(1, std::make_shared<Thing>(true), true, false);
    const auto third = std::make_shared<Thing>(true);
    // The list is already at its cap of 2, so the value is destroyed and the unchanged length is
    // returned.
    EXPECT_EQ(map.Add(1, third, true, false), 2);
    EXPECT_TRUE(third->destroyed);
    const auto plain = std::make_shared<Thing>(false);
    // Goes in as the third item, since the policy declines to destroy it.
    EXPECT_EQ(map.Add(1, plain, true, false), 3);
    EXPECT_FALSE(plain->destroyed);
    const auto uncapped = std::make_shared<Thing>(true);
    // With the cap argument false the limit is not applied, and the list grows to 4.
    EXPECT_EQ(map.Add(1, uncapped, false, false), 4);
    EXPECT_FALSE(uncapped->destroyed);
}

TEST(MultiMapTest, RemoveCountsWhatIsLeft)
{
    MultiMap<int, ThingPtr, ThingPolicy> map;
    const auto a = std::make_shared<Thing>(false);
    const auto b = std::make_shared<Thing>(false);
    map.Add(1, a, false, false);
    map.Add(1, b, false, false);
    // An equal-looking but different object is not a match: shared pointers compare by address, so
    // both values stay.
    EXPECT_EQ(map.Remove(1, std::make_shared<Thing>(false)), 2);
    EXPECT_EQ(map.Remove(1, a), 1);
    EXPECT_EQ(map.Remove(2, a), 0);
    // The 0 for a null value does not mean that the key is empty; b is still there and is removed
    // by the next call.
    EXPECT_EQ(map.Remove(1, nullptr), 0);
    EXPECT_EQ(map.Remove(1, b), 0);
    EXPECT_TRUE(map.Keys().empty());
    map.GetList(3, true);
    EXPECT_EQ(map.Remove(3, a), 0); // an empty list is dropped too
    EXPECT_TRUE(map.Keys().empty());
    // Removing a key that does not exist passes without an exception.
    map.RemoveKey(42);
}

} // namespace
} // namespace club
