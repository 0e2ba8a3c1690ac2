// The named pools of template copies, their (name, index) handles and vacated slots, and the pools
// by type.
#include <gtest/gtest.h>

#include <string>

#include "assets/pools/ObjectPoolManager.h"
#include "core/log/LogHook.h"
#include "platform/engine/Engine.h"
#include "tests/core/LogCapture.h"

namespace club::test {
namespace {

class ObjectPoolManagerTest : public ::testing::Test {
 protected:
  ObjectPoolManagerTest()
      : manager(engine::GameObject::Create("managers")->AddComponent<ObjectPoolManager>()),
        prefab(engine::GameObject::CreateTemplate("card")) {}

  engine::Player player;
  ObjectPoolManager* manager;
  std::shared_ptr<engine::GameObject> prefab;
  LogCapture log;
};

TEST_F(ObjectPoolManagerTest, SpawnsUsePreloadedCopiesThenGrow) {
  manager->CreatePool("cards", 3, 0, prefab.get());
  engine::Transform* root = manager->PoolRoot();
  EXPECT_EQ(root->GetName(), "ObjectPool");
  EXPECT_EQ(root->GetParent(), manager->GetTransform());
  EXPECT_EQ(root->GetChildCount(), 3u);
  EXPECT_EQ(manager->GetPool("cards")->Count("cards"), 3);
  EXPECT_EQ(manager->GetPool("cards")->Count("other"), 0);

  std::vector<std::int32_t> indexes;
  for (int i = 0; i < 4; ++i) indexes.push_back(manager->Spawn("cards"));
  EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 1, 2, 3}));
  for (std::int32_t index : indexes) EXPECT_TRUE(manager->GetSpawned("cards", index)->ActiveSelf());
  // The fourth is a new copy at the scene root; the parked ones stay under the pool root.
  EXPECT_EQ(manager->GetSpawned("cards", 3)->GetParent(), nullptr);
  EXPECT_EQ(manager->GetSpawned("cards", 0)->GetTransform()->GetParent(), root);
  EXPECT_EQ(manager->GetPool("cards")->Count("cards"), 0);
}

TEST_F(ObjectPoolManagerTest, VacatedSlotsAreReusedWithinTheirOwnPool) {
  manager->CreatePool("a", 0, 0, prefab.get());
  manager->CreatePool("b", 0, 0, prefab.get());
  for (int i = 0; i < 3; ++i) manager->Spawn("a");
  engine::GameObject* one = manager->GetSpawned("a", 1);
  manager->Despawn("a", 1);
  EXPECT_FALSE(one->ActiveSelf());
  EXPECT_EQ(one->GetTransform()->GetParent(), manager->PoolRoot());
  EXPECT_EQ(manager->GetSpawned("a", 1), nullptr);
  EXPECT_EQ(manager->VacatedSlots(), 1);

  // B has no vacated slot of its own: it appends; A's slot stays for A.
  EXPECT_EQ(manager->Spawn("b"), 0);
  EXPECT_EQ(manager->VacatedSlots(), 1);
  EXPECT_EQ(manager->Spawn("a"), 1);
  EXPECT_EQ(manager->GetSpawned("a", 1), one);  // the parked copy again
  EXPECT_EQ(manager->VacatedSlots(), 0);
  EXPECT_EQ(manager->Spawn("a"), 3);
}

TEST_F(ObjectPoolManagerTest, BadHandlesRaiseAndChangeNothing) {
  manager->CreatePool("a", 1, 0, prefab.get());
  manager->Spawn("a");
  manager->Despawn("a", 0);
  EXPECT_THROW(manager->Despawn("a", 0), std::logic_error);
  EXPECT_EQ(manager->VacatedSlots(), 1);
  EXPECT_EQ(manager->GetPool("a")->Count("a"), 1);
  EXPECT_THROW(manager->Despawn("a", 5), std::out_of_range);
  EXPECT_THROW(manager->Despawn("a", -2), std::out_of_range);
  EXPECT_THROW(manager->GetSpawned("a", 1), std::out_of_range);
  EXPECT_EQ(manager->VacatedSlots(), 1);
  // Index -1 and unknown names are no errors.
  EXPECT_EQ(manager->GetSpawned("a", -1), nullptr);
  EXPECT_EQ(manager->GetSpawned("nowhere", 0), nullptr);
  manager->Despawn("a", -1);
  manager->Despawn("nowhere", 0);

  EXPECT_EQ(manager->Spawn("nowhere"), -1);
  EXPECT_TRUE(log.AnyContains("Invalid pool name specified: nowhere"));
  manager->ReturnToPool("nowhere", nullptr);
  EXPECT_TRUE(log.AnyContains("No pool available with name: nowhere"));
  // A template that is gone: the pool cannot grow.
  manager->CreatePool("gone", 0, 0, prefab.get());
  prefab.reset();
  EXPECT_EQ(manager->Spawn("gone"), -1);
  EXPECT_TRUE(log.AnyContains("No object available & cannot grow pool: gone"));
  EXPECT_TRUE(log.AnyContains("No object available in pool. Consider setting fixedSize to false.: gone"));
}

TEST_F(ObjectPoolManagerTest, CreatingAgainForgetsHandlesAndTrimKeepsSome) {
  manager->CreatePool("a", 0, 0, prefab.get());
  manager->Spawn("a");
  manager->Spawn("a");
  manager->Despawn("a", 0);
  manager->CreatePool("a", 3, 0, prefab.get());
  EXPECT_EQ(manager->VacatedSlots(), 0);
  EXPECT_EQ(manager->Spawn("a"), 0);

  TemplatePool* pool = manager->GetPool("a");
  ASSERT_EQ(pool->Count("a"), 2);
  pool->Put(pool->MakeCopy());
  pool->Trim("other", 0);
  EXPECT_EQ(pool->Count("a"), 3);
  pool->Trim("a", 1);
  EXPECT_EQ(pool->Count("a"), 1);
  player.Tick();
  // Under the pool root remain the copy despawned from the first pool of that name, the spawned
  // copy and the one parked copy; the two trimmed ones are gone.
  EXPECT_EQ(manager->PoolRoot()->GetChildCount(), 3u);
}

TEST_F(ObjectPoolManagerTest, PoolsByType) {
  EXPECT_FALSE(manager->Get<int>());
  manager->Release(5);  // no pool: nothing
  int got = 0;
  TypedObjectPool<int>& pool = manager->CreateObjectPool<int>([&](int& v) { got = v; }, nullptr);
  EXPECT_EQ(manager->GetObjectPool<int>(), &pool);
  EXPECT_EQ(manager->GetObjectPool<long>(), nullptr);
  manager->Release(7);
  EXPECT_EQ(manager->Get<int>(), 7);
  EXPECT_EQ(got, 7);
  EXPECT_THROW(manager->Get<int>(), std::logic_error);
}

}  // namespace
}  // namespace club::test
