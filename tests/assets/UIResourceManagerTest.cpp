#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assets/ResourcesSetting.h"
#include "assets/UIResourceManager.h"
#include "platform/engine/Time.h"
#include "tests/assets/BundleRootFixture.h"

namespace club::test {
namespace {

nlohmann::json Template(const std::string& name) {
  return {{"kind", "template"},
          {"root", {{"name", name}, {"active", true}, {"components", nlohmann::json::array()},
                    {"children", {{{"name", "Body"}, {"components", nlohmann::json::array()}}}}}}};
}

std::string PanelAsset(const std::string& name) { return "Assets/Arts/ui/panel/" + name + ".prefab"; }

class UIResourceManagerTest : public BundleRootFixture {
 protected:
  struct Delivery {
    std::string name;
    engine::Ref<engine::GameObject> instance;
    int frame;
  };

  UIResourceManagerTest() {
    UIResourceManager::ResetForTests();
    ResourcesSetting::AssetLoadMode = 1;
  }
  ~UIResourceManagerTest() override {
    UIResourceManager::ResetForTests();
    ResourcesSetting::AssetLoadMode = 1;
  }

  // Panels p_a, p_b, p_c in one bundle, p_d in a second.
  void SetUpPanels() {
    std::map<std::string, nlohmann::json> files;
    for (const char* name : {"p_a", "p_b", "p_c", "p_d"}) files[PanelAsset(name)] = Template(name);
    Build({{"ui_panel/panels.bundle", {PanelAsset("p_a"), PanelAsset("p_b"), PanelAsset("p_c")}, {}},
           {"ui_panel/more.bundle", {PanelAsset("p_d")}, {}}},
          true, files);
    loader->AddBundleRoot(MakeRoot());
    manager = UIResourceManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  PanelLoadCallback Record() {
    return PanelLoadCallback([this](const std::string& name, engine::GameObject* instance) {
      delivered.push_back({name, instance, engine::Time::GetFrameCount()});
    });
  }
  void TickUntilDelivered(std::size_t count, int frames = 40) {
    for (int i = 0; i < frames && delivered.size() < count; ++i) player.Tick(1, 0.125);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Delivery& d : delivered) names.push_back(d.name + (d.instance ? "" : ":none"));
    return names;
  }

  UIResourceManager* manager = nullptr;
  std::vector<Delivery> delivered;
};

TEST_F(UIResourceManagerTest, QueuedPanelsArriveOneAtATimeByPriorityOncePerName) {
  SetUpPanels();
  // The first call starts the routine, which takes its request at once.
  manager->LoadPanel("p_d", Record(), 900);
  TickUntilDelivered(1);
  delivered.clear();
  manager->LoadPanel("p_a", Record(), 900);
  manager->LoadPanel("p_b", Record(), 100);
  manager->LoadPanel("p_a", Record(), 900);  // still pending: dropped
  manager->LoadPanel("p_c", Record(), 900);
  EXPECT_TRUE(manager->IsPanelPending("p_a"));
  EXPECT_TRUE(delivered.empty());
  TickUntilDelivered(3);
  player.Tick(3, 0.125);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_b", "p_a", "p_c"}));
  EXPECT_EQ(manager->PendingPanelCount(), 0u);
  for (std::size_t i = 0; i < delivered.size(); ++i) {
    engine::GameObject* panel = delivered[i].instance.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), delivered[i].name);
    EXPECT_EQ(panel->GetParent(), nullptr);
    EXPECT_FALSE(panel->IsTemplate());
    // Bundle mode: copies of the deactivated template start inactive.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_NE(panel->GetTransform()->Find("Body"), nullptr);
    // At least a frame between two deliveries.
    if (i > 0) {
      EXPECT_GT(delivered[i].frame, delivered[i - 1].frame);
    }
  }
  // Delivered: the name can be asked for again and gives a new copy.
  manager->LoadPanel("p_a", Record(), 900);
  TickUntilDelivered(4);
  ASSERT_EQ(delivered.size(), 4u);
  EXPECT_NE(delivered[3].instance.Get(), delivered[1].instance.Get());
}

TEST_F(UIResourceManagerTest, AFailedTemplateReportsNoInstanceAndTheQueueGoesOn) {
  SetUpPanels();
  manager->LoadPanel("p_missing", Record(), 100);
  manager->LoadPanel("p_a", Record(), 900);
  TickUntilDelivered(1);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_missing:none"}));
  EXPECT_EQ(console.CountContaining("load panel failed.Assets/Arts/ui/panel/p_missing"), 1u);
  EXPECT_FALSE(manager->IsPanelPending("p_missing"));
  // The next queued panel went to the loader in the frame of the failure.
  EXPECT_EQ(loader->QueuedCount() + loader->InFlightCount(), 1u);
  TickUntilDelivered(2);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_missing:none", "p_a"}));

  // Nothing is left behind: the name queues again at once, and fails again.
  manager->LoadPanel("p_missing", Record(), 100);
  EXPECT_TRUE(manager->IsPanelPending("p_missing"));
  TickUntilDelivered(3);
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(Names()[2], "p_missing:none");

  // The synchronous road reports the failure too, inside the call.
  manager->LoadPanel("p_missing", Record(), 0);
  ASSERT_EQ(delivered.size(), 4u);
  EXPECT_EQ(Names()[3], "p_missing:none");
}

TEST_F(UIResourceManagerTest, SynchronousLoadsAndCopiesAreNeverMerged) {
  SetUpPanels();
  manager->LoadPanel("p_d", Record(), 900);
  manager->LoadPanel("p_d", Record(), 0);  // at once, beside the queued one
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_d"}));
  EXPECT_TRUE(delivered[0].instance->ActiveSelf());  // the template was not deactivated yet
  TickUntilDelivered(2);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_NE(delivered[0].instance.Get(), delivered[1].instance.Get());

  // Sub-template copies: every call gets its own instance, also while one of the name is pending.
  delivered.clear();
  manager->LoadPanel("p_c", Record(), 900);
  manager->LoadPanelCopy("p_c", Record(), 900);
  manager->LoadPanelCopy("p_c", Record(), 900);
  TickUntilDelivered(3);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_c", "p_c", "p_c"}));
  EXPECT_NE(delivered[1].instance.Get(), delivered[2].instance.Get());
  EXPECT_NE(delivered[0].instance.Get(), delivered[1].instance.Get());
  EXPECT_EQ(manager->PendingPanelCount(), 0u);
}

TEST_F(UIResourceManagerTest, AThrowingCallbackDoesNotStopTheQueue) {
  SetUpPanels();
  manager->LoadPanel("p_a", PanelLoadCallback([](const std::string&, engine::GameObject*) {
                       throw std::runtime_error("script broke");
                     }),
                     900);
  manager->LoadPanel("p_b", Record(), 900);
  TickUntilDelivered(1);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_b"}));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "script broke"), 1u);
  EXPECT_EQ(manager->PendingPanelCount(), 0u);

  // Empty names do nothing at all.
  manager->LoadPanel("", Record(), 900);
  manager->LoadPanel("", Record(), 0);
  player.Tick(3, 0.125);
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(UIResourceManagerTest, CopiesHoldTheTemplateBundle) {
  SetUpPanels();
  manager->LoadPanel("p_d", Record(), 900);
  TickUntilDelivered(1);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(loader->InstanceCount(), 1u);
  engine::DestroyImmediate(delivered[0].instance.Get());
  loader->ClearInvalidObjects();
  EXPECT_EQ(loader->InstanceCount(), 0u);
}

}  // namespace
}  // namespace club::test
