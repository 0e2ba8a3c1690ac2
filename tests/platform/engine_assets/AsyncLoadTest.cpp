// Asynchronous loads: priority order across frames, completion in the completion phase, progress,
// taking the result early, awaiting in a task.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/platform/engine_assets/BundleFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace {
using namespace engine;
using assets_test::SampleBundles;

class AsyncLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    SampleBundles();
    AsyncLoadQueue::Instance().SetStepsPerFrame(1);
  }
  void TearDown() override {
    AsyncLoadQueue::Instance().SetStepsPerFrame(16);
    AssetBundle::UnloadAllAssetBundles(true);
  }

  std::vector<std::string> journal;
  Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(AsyncLoads, LowerPriorityNumbersFirstOneStepPerFrame) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(SampleBundles().out / "common/textures.bundle");
  ASSERT_NE(bundle, nullptr);
  std::vector<std::pair<std::string, std::shared_ptr<AssetBundleRequest>>> requests;
  for (auto [name, priority] : {std::pair{"gold", 5}, {"bg", 1}, {"notes", 3}, {"Gray", 3}}) {
    auto request = bundle->LoadAssetAsync(name);
    request->SetPriority(priority);
    request->AddCompletedHandler([this, n = std::string(name)](AsyncOperation&) {
      journal.push_back(n + "@" + FramePhaseName(player.GetPhase()) + std::to_string(Time::GetFrameCount()));
    });
    requests.emplace_back(name, request);
  }
  EXPECT_FALSE(requests[0].second->IsDone());  // nothing runs inside the call
  EXPECT_EQ(requests[0].second->GetProgress(), 0.0f);
  player.Tick(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"bg@Completions1", "notes@Completions2", "Gray@Completions3",
                                               "gold@Completions4"}));
  for (auto& [name, request] : requests) {
    ASSERT_NE(request->GetAsset(), nullptr) << name;
    EXPECT_EQ(request->GetAsset()->GetName(), name == "Gray" ? "Custom/grayShader" : name);
  }
}

TEST_F(AsyncLoads, APriorityChangedWhileWaitingCountsFromTheNextStep) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(SampleBundles().out / "common/textures.bundle");
  ASSERT_NE(bundle, nullptr);
  std::vector<std::shared_ptr<AssetBundleRequest>> requests;
  for (auto [name, priority] : {std::pair{"gold", 1}, {"bg", 2}, {"notes", 3}, {"Gray", 3}}) {
    auto request = bundle->LoadAssetAsync(name);
    request->SetPriority(priority);
    request->AddCompletedHandler([this, n = std::string(name)](AsyncOperation&) { journal.push_back(n); });
    requests.push_back(request);
  }
  player.Tick(1);
  requests[3]->SetPriority(0);  // last in, now first
  requests[1]->SetPriority(3);  // level with "notes", and started before it: still first of the two
  requests[2]->SetPriority(4);
  requests[2]->SetPriority(3);  // back again: its place among equals is still its start
  player.Tick(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"gold", "Gray", "bg", "notes"}));
  requests[0]->SetPriority(-5);  // done: nothing to reorder
  EXPECT_EQ(AsyncLoadQueue::Instance().GetPendingCount(), 0u);
}

TEST_F(AsyncLoads, TakingTheResultEarlyCompletesAtOnce) {
  auto create = AssetBundle::LoadFromFileAsync(SampleBundles().out / "common/textures.bundle");
  bool completed = false;
  create->AddCompletedHandler([&](AsyncOperation&) { completed = true; });
  AssetBundle* bundle = create->GetAssetBundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(create->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(create->GetProgress(), 1.0f);

  auto all = bundle->LoadAllAssetsAsync();
  all->SetPriority(0);
  auto late = bundle->LoadAssetAsync("gold", TypeRegistry::Instance().Of<Texture2D>());
  late->SetPriority(10);
  player.Tick(2);
  EXPECT_FALSE(all->IsDone());
  EXPECT_GT(all->GetProgress(), 0.0f);
  EXPECT_LT(all->GetProgress(), 1.0f);
  EXPECT_FALSE(late->IsDone());  // the multi-step load keeps the one step of each frame
  EXPECT_NE(late->GetAsset(), nullptr);
  EXPECT_TRUE(late->IsDone());
  EXPECT_EQ(all->GetAllAssets().size(), bundle->GetAllAssetNames().size());
  bool afterwards = false;
  all->AddCompletedHandler([&](AsyncOperation&) { afterwards = true; });
  EXPECT_TRUE(afterwards);  // a handler added to a finished operation runs at once
  EXPECT_EQ(AsyncLoadQueue::Instance().GetPendingCount(), 0u);
}

class Loader : public MonoBehaviour {
 public:
  Task Load(std::filesystem::path path) {
    auto create = AssetBundle::LoadFromFileAsync(path);
    co_await create;
    AssetBundle* bundle = create->GetAssetBundle();
    auto request = bundle->LoadAssetAsync("notes");
    co_await request;
    text = std::string(static_cast<TextAsset*>(request->GetAsset())->GetText());
    frame = Time::GetFrameCount();
  }
  std::string text;
  int frame = 0;
};

TEST_F(AsyncLoads, TasksAwaitOperations) {
  AsyncLoadQueue::Instance().SetStepsPerFrame(16);
  auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
  loader->StartCoroutine(loader->Load(SampleBundles().out / "common/textures.bundle"));
  player.Tick(5);
  EXPECT_EQ(loader->text, "hello bundle");
  EXPECT_GE(loader->frame, 2);
}

TEST_F(AsyncLoads, AnUnloadedBundleEndsItsRequestsEmpty) {
  AssetBundle* bundle = AssetBundle::LoadFromFile(SampleBundles().out / "common/textures.bundle");
  auto request = bundle->LoadAssetAsync("gold");
  bundle->Unload(true);
  player.Tick(1);
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->GetAsset(), nullptr);
}

}  // namespace
