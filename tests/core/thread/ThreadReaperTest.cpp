// Worker threads stopped cooperatively, timed waits on their finished flag, and the reaper that
// joins the ones that outlived their owner's time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "core/thread/ThreadReaper.h"
#include "core/thread/WorkerThread.h"
#include "tests/core/LogCapture.h"

namespace club {
namespace {

using namespace std::chrono_literals;

// A gate that a thread waits at until the test opens it.
struct Gate {
  void Open() {
    {
      const std::lock_guard lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return open; });
  }
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
};

TEST(WorkerThreadTest, StopsCooperativelyAndJoinsWhenFinished) {
  WorkerThread worker("stoppable", [](std::stop_token stop) {
    while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
  });
  EXPECT_FALSE(worker.WaitFinished(20ms));
  worker.RequestStop();
  EXPECT_TRUE(worker.WaitFinished(2000ms));
  EXPECT_TRUE(worker.Release());
  EXPECT_FALSE(worker.Started());
  EXPECT_TRUE(worker.Finished());
}

TEST(WorkerThreadTest, AFailingBodyIsLoggedAndFinishes) {
  test::LogCapture log;
  WorkerThread worker("failing", [](std::stop_token) { throw std::runtime_error("boom"); });
  EXPECT_TRUE(worker.WaitFinished(2000ms));
  EXPECT_TRUE(log.AnyContains("thread failing failed: boom"));
}

TEST(ThreadReaperTest, KeepsThreadsThatOutliveTheirOwnerUntilTheyEnd) {
  ThreadReaper& reaper = ThreadReaper::Instance();
  reaper.JoinAll();
  Gate gate;
  {
    // Ignores its stop request until the gate opens, like a thread blocked in a system call.
    WorkerThread stuck("stuck", [&gate](std::stop_token) { gate.Wait(); });
    EXPECT_FALSE(stuck.WaitFinished(10ms));
    EXPECT_FALSE(stuck.Release());
  }
  EXPECT_EQ(reaper.Count(), 1u);
  EXPECT_EQ(reaper.Reap(), 0u);
  gate.Open();
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  std::size_t reaped = 0;
  while (reaped == 0 && std::chrono::steady_clock::now() < deadline) {
    reaped = reaper.Reap();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(reaped, 1u);
  EXPECT_EQ(reaper.Count(), 0u);
}

}  // namespace
}  // namespace club
