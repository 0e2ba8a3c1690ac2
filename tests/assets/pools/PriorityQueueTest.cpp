/*
 * Replays short scripts of enqueues and dequeues against a string queue and compares the joined
 * items with one expected string, so a single table row checks a whole ordering. A separate test
 * covers the empty queue: both ways of taking an item must throw, and clearing must leave nothing
 * behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/pools/PriorityQueue.h"

namespace club {
namespace {

using Step = std::pair<int, std::string>; // priority and item; priority 999 means "dequeue here"
constexpr int Take = 999;

std::string DequeueOrder(const std::vector<Step>& steps)
{
    PriorityQueue<std::string> queue;
    std::string out;
    for (const auto& [priority, item] : steps) {
        // The item of a Take step is ignored, and 999 cannot serve as a real priority in a row. In
        // "lower number queued later" the Take yields a, then -1 puts c ahead of the waiting b:
        // "acb".
        if (priority == Take) {
            out += queue.Dequeue();
        } else {
            queue.Enqueue(priority, item);
        }
    }
    while (!queue.IsEmpty()) {
        out += queue.Dequeue();
    }
    return out;
}

TEST(PriorityQueueTest, LowestNumberFirstEqualNumbersInOrder)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* order;
    } cases[] = {
        {"mixed", {{5, "a"}, {1, "b"}, {5, "c"}, {1, "d"}}, "bdac"},
        {"negatives", {{1, "y"}, {0, "x"}, {-3, "z"}}, "zxy"},
        {"emptied level reused", {{5, "a"}, {Take, ""}, {3, "b"}, {5, "c"}}, "abc"},
        {"same item twice", {{2, "a"}, {2, "a"}, {1, "b"}}, "baa"},
        {"lower number queued later", {{10, "a"}, {10, "b"}, {Take, ""}, {-1, "c"}}, "acb"},
        {"extremes", {{2147483647, "max"}, {-2147483647 - 1, "min"}}, "minmax"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DequeueOrder(c.steps), c.order) << c.name;
    }
}

TEST(PriorityQueueTest, PeekIsEmptyClearAndTheEmptyError)
{
    PriorityQueue<std::string> queue;
    EXPECT_TRUE(queue.IsEmpty());
    // The unary plus turns each lambda into a plain function pointer, since the braced list needs
    // one common element type.
    for (const auto& take : {+[](PriorityQueue<std::string>& q) { q.Dequeue(); },
                             +[](PriorityQueue<std::string>& q) { q.Peek(); }}) {
        try {
            take(queue);
            ADD_FAILURE() << "took from an empty queue";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "priority queue is empty.");
        }
    }

    queue.Enqueue(2, "a");
    EXPECT_EQ(queue.Peek(), "a");
    EXPECT_EQ(queue.Peek(), "a");
    EXPECT_EQ(queue.Dequeue(), "a");
    EXPECT_TRUE(queue.IsEmpty()); // the emptied level is dropped here

    queue.Enqueue(1, "a");
    queue.Enqueue(7, "b");
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_THROW(queue.Dequeue(), std::logic_error);
}

} // namespace
} // namespace club
