/*
 * Exercises a container that registers managers by name, starts them as coroutines or at once, and
 * shuts them down again. Managers are either components that implement IManager themselves or
 * plain components paired with a wrapper that holds the start and stop callbacks. The test
 * managers write to a shared journal, so the order of starts and stops can be compared, while the
 * captured console proves which refusals were logged. Frames advance only through player.Tick,
 * which makes every wait explicit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/ManagerContainer.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

// What the managers did, in order.
std::vector<std::string>* journal = nullptr;

// Both a component and a manager, so the container can add it without a wrapper. Its entries carry
// the runtime type name, not the name it was registered under: a manager added as "B" still writes
// "PlainManager.Shutdown".
class PlainManager : public engine::MonoBehaviour, public IManager {
 public:
  engine::Task StartUp() override {
    journal->push_back(GetTypeName() + ".StartUp");
    // Makes the body a coroutine although it never waits, so the start-up task is done as soon as
    // it has run.
    co_return;
  }
  void Shutdown() override { journal->push_back(GetTypeName() + ".Shutdown"); }
};

class SlowManager : public PlainManager {
 public:
  // The two waits leave a gap in which the manager is registered but not ready; nothing is
  // journalled until both are over.
  engine::Task StartUp() override {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    journal->push_back("SlowManager.ready");
  }
};

class FailingShutdown : public PlainManager {
 public:
  void Shutdown() override { throw std::runtime_error("shutdown broke"); }
};

// Does not implement IManager, so the container can hold it only through a wrapper.
class WrappedComponent : public engine::MonoBehaviour {};

// Counts StartUp calls on the container itself, which is how the restart test sees that the
// container was started again.
class CountingContainer : public ManagerContainer {
 public:
  int startUps = 0;
  engine::Task StartUp() override {
    ++startUps;
    co_return;
  }
};

engine::Task Nothing() {
  co_return;
}

// Runs container tasks on a component of its own.
class Runner : public engine::MonoBehaviour {};

class ManagerContainerTest : public ::testing::Test {
 protected:
  // Managers reach the journal through a global pointer because the container creates them and
  // they get no reference to the fixture. It is cleared at the end so that it does not point at a
  // dead vector.
  ManagerContainerTest() { journal = &entries; }
  ~ManagerContainerTest() override { journal = nullptr; }

  engine::Task Run(engine::Task task) { return runner->StartCoroutine(std::move(task)); }

  std::vector<std::string> entries;
  // Members are built in declaration order and destroyed in reverse: the player has to exist
  // before the container and the runner make use of the engine, and it outlives both.
  engine::Player player;
  test_support::ConsoleCapture console{false};
  CountingContainer container;
  Runner* runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
};

TEST_F(ManagerContainerTest, RootIsOnePersistentGameManagerObject) {
  ASSERT_NE(container.Root(), nullptr);
  EXPECT_EQ(container.Root()->GetName(), "GameManager");
  EXPECT_EQ(container.Root()->GetScene(), player.GetScenes().GetDontDestroyOnLoadScene());
  CountingContainer second;  // finds the same object
  EXPECT_EQ(second.Root(), container.Root());
}

TEST_F(ManagerContainerTest, DuplicateNamesAreRefusedAndTheFirstStays) {
  engine::Task first = Run(container.AddManager<PlainManager>("LuaManager"));
  engine::Task second = Run(container.AddManager<SlowManager>("LuaManager"));
  EXPECT_TRUE(first.IsDone());
  EXPECT_TRUE(second.IsDone()) << "a refused add ends at once";
  // The two add paths word the refusal differently: this text comes from adding by component type,
  // the one below from adding a ready wrapper. The spelling is part of what is matched.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Aready has manager:LuaManager"), 1u);
  EXPECT_NE(container.GetManager<PlainManager>("LuaManager"), nullptr);
  EXPECT_EQ(container.GetManager<SlowManager>("LuaManager"), nullptr);
  // Still one component, so the refused add left nothing extra of this type on the root;
  // SlowManager derives from PlainManager and would be counted here as well.
  EXPECT_EQ(container.Root()->GetComponents<PlainManager>().size(), 1u);

  auto plain = std::make_shared<ManagerWrapper>();
  Run(container.AddManager("LuaManager", plain));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Already has manager named:LuaManager"), 1u);
}

TEST_F(ManagerContainerTest, UnknownNamesAreLoggedOnEveryLookup) {
  EXPECT_EQ(container.GetManager("LoaderManager"), nullptr);
  EXPECT_EQ(container.GetManager<PlainManager>("LoaderManager"), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                    "GetManager Failed,Manager not Add or StartUp yet : LoaderManager"),
            2u);
  // A failed removal is silent: the error count stays at the two from the lookups above.
  EXPECT_FALSE(container.RemoveManager("LoaderManager", true));
  EXPECT_EQ(console.Count(engine::LogType::Error), 2u);
}

TEST_F(ManagerContainerTest, AManagerIsVisibleWhileItsStartUpRuns) {
  engine::Task add = Run(container.AddManager<SlowManager>("Slow"));
  EXPECT_FALSE(add.IsDone());
  EXPECT_NE(container.GetManager<SlowManager>("Slow"), nullptr);
  // More than the two frames the start-up waits for, so the task has room to finish.
  player.Tick(3);
  EXPECT_TRUE(add.IsDone());
  EXPECT_EQ(entries, std::vector<std::string>{"SlowManager.ready"});
}

TEST_F(ManagerContainerTest, WrappersCarryTheirComponent) {
  auto wrapper = std::make_shared<ManagerWrapper>(&Nothing, nullptr);
  Run(container.AddManager<WrappedComponent>("Wrapped", wrapper, nullptr));
  ASSERT_NE(wrapper->GetComponent(), nullptr);
  // The same name gives two views: the typed lookup returns the component, the untyped one the
  // wrapper registered as its manager.
  EXPECT_EQ(container.GetManager<WrappedComponent>("Wrapped"), wrapper->GetComponent());
  EXPECT_EQ(container.GetManager("Wrapped"), wrapper.get());

  // A wrapper can stand for one component only.
  Run(container.AddManager<WrappedComponent>("Again", wrapper, nullptr));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "wrapper already attach component"), 1u);
  EXPECT_FALSE(container.IsRegistered("Again"));

  // A given component of the right type is used instead of a new one.
  auto* given = engine::GameObject::Create("Given")->AddComponent<WrappedComponent>();
  auto other = std::make_shared<SyncManagerWrapper>();
  container.AddManagerSync<WrappedComponent>("Given", other, given);
  EXPECT_EQ(other->GetComponent(), given);
}

TEST_F(ManagerContainerTest, SyncWrappersStartAtOnceAndCanFindThemselves) {
  // Filled from inside the start-up callback, so a non-null result proves that the component was
  // created and registered before the callback ran.
  WrappedComponent* found = nullptr;
  auto wrapper =
      std::make_shared<SyncManagerWrapper>([&] { found = container.GetManager<WrappedComponent>("Sync"); },
                                           [&] { entries.push_back("sync shutdown"); });
  container.AddManagerSync<WrappedComponent>("Sync", wrapper);
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(found, wrapper->GetComponent());

  auto bare = std::make_shared<SyncManagerWrapper>();
  container.AddManagerSync<WrappedComponent>("Bare", bare);
  EXPECT_NE(bare->GetComponent(), nullptr) << "no start-up callback, still a component";
  // "Sync" and "Bare" each added a component to the root.
  EXPECT_EQ(container.Root()->GetComponents<WrappedComponent>().size(), 2u);

  // Started as a step-wise task, a sync wrapper is a programming error.
  auto misuse = std::make_shared<SyncManagerWrapper>();
  engine::Task task = Run(container.AddManager("Misuse", misuse));
  EXPECT_EQ(task.GetStatus(), engine::TaskStatus::Failed);
  EXPECT_TRUE(console.Contains("Can not aysnc startup a SyncManagerWrapper"));
}

TEST_F(ManagerContainerTest, ShutdownAllGoesOnPastAFailingManager) {
  // The failing manager goes in first, so that the entries of B and C show the shutdown carried on
  // after the exception.
  Run(container.AddManager<FailingShutdown>("A"));
  Run(container.AddManager<PlainManager>("B"));
  auto wrapper = std::make_shared<SyncManagerWrapper>(nullptr, [&] { entries.push_back("C.Shutdown"); });
  container.AddManagerSync<WrappedComponent>("C", wrapper);
  // Drops the start-up entries, leaving only shutdowns to compare.
  entries.clear();

  container.ShutdownAll();
  EXPECT_EQ(entries, (std::vector<std::string>{"PlainManager.Shutdown", "C.Shutdown"}));
  EXPECT_EQ(container.Count(), 0u);
  EXPECT_TRUE(console.Contains("shutdown broke"));
  EXPECT_TRUE(console.Contains("shutdown of A failed"));
  // The registry is empty at once, but the components are only gone from the root after this
  // frame.
  player.Tick(1);  // destroys at the end of the frame
  EXPECT_TRUE(container.Root()->GetComponents<PlainManager>().empty());
  EXPECT_TRUE(container.Root()->GetComponents<WrappedComponent>().empty());
}

TEST_F(ManagerContainerTest, RemoveAndRestart) {
  Run(container.AddManager<PlainManager>("P"));
  entries.clear();
  // With false the manager is removed without its Shutdown being called, so the journal stays
  // empty; "Q" below is removed with true and does write its entry.
  EXPECT_TRUE(container.RemoveManager("P", false));
  EXPECT_TRUE(entries.empty());
  Run(container.AddManager<PlainManager>("Q"));
  EXPECT_TRUE(container.RemoveManager("Q", true));
  EXPECT_EQ(entries, (std::vector<std::string>{"PlainManager.StartUp", "PlainManager.Shutdown"}));

  engine::Task restart = Run(container.ShutdownAllAsync());
  // No tick is needed here: with nothing left to wait for, the task finishes within
  // StartCoroutine.
  EXPECT_TRUE(restart.IsDone());
  EXPECT_EQ(container.startUps, 1);
}

}  // namespace
}  // namespace club::test
