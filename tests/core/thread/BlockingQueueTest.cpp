#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/thread/BlockingQueue.h"

namespace club {
namespace {

using namespace std::chrono_literals;

// Long enough for a thread that should be blocked to have run on.
constexpr auto Settle = 50ms;

bool WaitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 400 && !flag.load(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return flag.load();
}

TEST(BlockingQueueTest, ZeroOrNegativeCapacityIsUnbounded)
{
    for (const int capacity : {0, -5}) {
        BlockingQueue<int> queue(capacity);
        EXPECT_EQ(queue.Capacity(), capacity);
        for (int i = 0; i < 1000; ++i) {
            EXPECT_TRUE(queue.TryEnqueue(i));
            EXPECT_FALSE(queue.IsFull());
        }
        queue.Enqueue(1000); // never waits
        EXPECT_EQ(queue.Count(), 1001);
    }
}

TEST(BlockingQueueTest, FullBoundedQueueRefusesTryEnqueue)
{
    BlockingQueue<std::string> queue(2);
    queue.Enqueue("a");
    EXPECT_FALSE(queue.IsFull());
    queue.Enqueue("b");
    EXPECT_TRUE(queue.IsFull());
    std::string kept = "c";
    EXPECT_FALSE(queue.TryEnqueue(std::move(kept)));
    EXPECT_EQ(kept, "c"); // still the caller's
    EXPECT_EQ(queue.Count(), 2);
    std::string head;
    EXPECT_TRUE(queue.TryPeek(head));
    EXPECT_EQ(head, "a");
    EXPECT_EQ(queue.Count(), 2);
}

TEST(BlockingQueueTest, EnqueueOnAFullQueueWaitsUntilRoomIsMade)
{
    const std::vector<std::pair<const char*, std::function<void(BlockingQueue<int>&)>>> makers = {
        {"Dequeue", [](BlockingQueue<int>& q) { EXPECT_EQ(q.Dequeue(), 1); }},
        {"TryDequeue", [](BlockingQueue<int>& q) {
             int item = 0;
             EXPECT_TRUE(q.TryDequeue(item));
         }},
        {"Clear", [](BlockingQueue<int>& q) { q.Clear(); }},
    };
    for (const auto& [name, makeRoom] : makers) {
        SCOPED_TRACE(name);
        BlockingQueue<int> queue(2);
        queue.Enqueue(1);
        queue.Enqueue(2);
        std::atomic<bool> done{false};
        std::jthread producer([&] {
            queue.Enqueue(3);
            done = true;
        });
        std::this_thread::sleep_for(Settle);
        EXPECT_FALSE(done.load());
        makeRoom(queue);
        EXPECT_TRUE(WaitFor(done));
        producer.join();
        int last = 0;
        while (queue.TryDequeue(last)) {
        }
        EXPECT_EQ(last, 3);
    }
}

TEST(BlockingQueueTest, EmptyQueueTriesReturnAtOnceAndDequeueWaits)
{
    BlockingQueue<int> queue(0);
    int item = 42;
    EXPECT_FALSE(queue.TryDequeue(item));
    EXPECT_FALSE(queue.TryPeek(item));
    EXPECT_EQ(item, 42);

    std::atomic<bool> got{false};
    int received = 0;
    std::jthread consumer([&] {
        received = queue.Dequeue();
        got = true;
    });
    std::this_thread::sleep_for(Settle);
    EXPECT_FALSE(got.load());
    queue.Enqueue(7);
    EXPECT_TRUE(WaitFor(got));
    consumer.join();
    EXPECT_EQ(received, 7);
}

TEST(BlockingQueueTest, FirstInFirstOutWithEmptyItemsAndManyThreads)
{
    BlockingQueue<std::optional<std::string>> lines(0);
    lines.Enqueue("one");
    lines.Enqueue(std::nullopt);
    lines.Enqueue("two");
    EXPECT_EQ(lines.Dequeue(), "one");
    EXPECT_EQ(lines.Dequeue(), std::nullopt);
    EXPECT_EQ(lines.Dequeue(), "two");

    // Four producers through a small bounded queue to two consumers that stop at an end mark.
    BlockingQueue<int> queue(3);
    std::vector<int> seenA;
    std::vector<int> seenB;
    {
        std::jthread consumerA([&] {
            for (int v = queue.Dequeue(); v >= 0; v = queue.Dequeue()) {
                seenA.push_back(v);
            }
        });
        std::jthread consumerB([&] {
            for (int v = queue.Dequeue(); v >= 0; v = queue.Dequeue()) {
                seenB.push_back(v);
            }
        });
        {
            std::vector<std::jthread> producers;
            for (int p = 0; p < 4; ++p) {
                producers.emplace_back([&queue, p] {
                    for (int i = 0; i < 500; ++i) {
                        queue.Enqueue(p * 1000 + i);
                    }
                });
            }
        }
        queue.Enqueue(-1);
        queue.Enqueue(-1);
    }
    std::set<int> all(seenA.begin(), seenA.end());
    all.insert(seenB.begin(), seenB.end());
    EXPECT_EQ(all.size(), 2000u);
    EXPECT_EQ(seenA.size() + seenB.size(), 2000u);
    EXPECT_TRUE(queue.IsEmpty());
}

} // namespace
} // namespace club
