/*
 * Checks the reuse order of four pools and how each treats an object released twice in a row.
 * RecyclePool hands back the oldest object first and ignores the repeat, while the others work as
 * stacks: TypedObjectPool logs a warning and skips it, StackPool and ListPool throw.
 * TypedObjectPool never makes objects itself, so an empty one throws on Get where the others
 * create.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/pools/ListPool.h"
#include "assets/pools/RecyclePool.h"
#include "assets/pools/StackPool.h"
#include "assets/pools/TypedObjectPool.h"
#include "tests/core/LogCapture.h"

namespace club {
namespace {

// Counts its resets, so a test can tell whether a repeated release was ignored or reset the object
// again.
struct Request : IRecyclable {
    int resets = 0;
    std::string path;
    void Reset() override
    {
        ++resets;
        path.clear();
    }
};

TEST(RecyclePoolTest, OldestParkedFirstThenNew)
{
    RecyclePool<Request> pool;
    auto a = pool.Get();
    auto b = pool.Get();
    a->path = "x";
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(a->path, "");
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), b);
    const auto fresh = pool.Get();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
}

TEST(RecyclePoolTest, DoubleReleaseResetsAndParksOnce)
{
    RecyclePool<Request> pool;
    auto a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    pool.Release(nullptr);
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(pool.ParkedCount(), 1u);
    EXPECT_EQ(pool.Get(), a);
    // A second entry for the same object would make this Get return it to a second user.
    EXPECT_NE(pool.Get(), a);
}

struct Counts {
    int gets = 0;
    int releases = 0;
};

TEST(TypedObjectPoolTest, EmptyGetFailsAndAnImmediateDoubleReleaseIsWarnedAndSkipped)
{
    test::LogCapture log;
    Counts counts;
    TypedObjectPool<std::shared_ptr<int>> pool([&](std::shared_ptr<int>&) { ++counts.gets; },
                                               [&](std::shared_ptr<int>&) { ++counts.releases; });
    // The get callback does not run when there is nothing to hand out.
    EXPECT_THROW(pool.Get(), std::logic_error);
    EXPECT_EQ(counts.gets, 0);

    const auto a = std::make_shared<int>(1);
    const auto b = std::make_shared<int>(2);
    // This pool creates nothing, so the total is set by hand. After one accepted release, 2 in all
    // less 1 inactive gives 1 active.
    pool.CountAll = 2;
    pool.Release(a);
    EXPECT_TRUE(log.Lines().empty());
    pool.Release(a);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogHook::Level::Warning);
    EXPECT_EQ(lines[0].text, "Internal error. Trying to destroy object that is already released to pool.");
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(counts.releases, 1);

    pool.Release(b);
    pool.Release(a); // only the top is compared: a, b, a passes
    EXPECT_EQ(pool.CountInactive(), 3);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(counts.gets, 3);
    EXPECT_THROW(pool.Get(), std::logic_error);
}

TEST(StackPoolTest, ImmediateDoubleReleaseFailsOthersPass)
{
    Counts counts;
    StackPool<std::string> pool([&](std::string&) { ++counts.gets; }, [&](std::string&) { ++counts.releases; });
    auto a = pool.Get();
    auto b = pool.Get();
    EXPECT_EQ(pool.CountAll, 2);
    pool.Release(a);
    pool.Release(b);
    // The top is b, so the repeated a goes unnoticed; the next release finds a on top and throws.
    EXPECT_NO_THROW(pool.Release(a));
    EXPECT_EQ(pool.CountInactive(), 3);
    try {
        pool.Release(a);
        ADD_FAILURE() << "second release accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Internal error. Trying to destroy object that is already released to pool.");
    }
    EXPECT_EQ(pool.CountInactive(), 3);
    // The refused release neither parks the object nor runs the callback.
    EXPECT_EQ(counts.releases, 3);
    EXPECT_EQ(pool.Get(), a);
    // Two objects were created and, after this Get, two entries remain parked: 2 - 2 = 0.
    EXPECT_EQ(pool.CountActive(), 0);
}

TEST(StackPoolTest, ClearForgetsParkedObjects)
{
    StackPool<std::string> pool(nullptr, nullptr);
    const auto a = pool.Get();
    pool.Release(a);
    pool.Clear();
    EXPECT_EQ(pool.CountAll, 0);
    const auto next = pool.Get();
    // The test still holds a, so a new object cannot have its address.
    EXPECT_NE(next, a);
    EXPECT_EQ(pool.CountAll, 1);
}

TEST(ListPoolTest, ReleasedListComesBackEmptyAsTheSameObject)
{
    auto list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    // Clearing a vector keeps its capacity, so the push_back below fits in the same storage.
    const auto* storage = list->data();
    const auto* same = list.get();
    ListPool<int>::Release(list);
    EXPECT_TRUE(list->empty());
    EXPECT_THROW(ListPool<int>::Release(list), std::logic_error);
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again.get(), same);
    EXPECT_TRUE(again->empty());
    again->push_back(4);
    EXPECT_EQ(again->data(), storage); // the storage stayed
    ListPool<int>::Release(again);
}

} // namespace
} // namespace club
