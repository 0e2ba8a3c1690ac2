/*
 * Checks the life cycle of a pooled component: Get hands out an object, Release strips it and
 * parks it as pending, and only FlushReleased makes it available to Get again. The object is
 * reused but its component is not, so state from the last use cannot leak. Clear destroys the root
 * with what is parked under it, and the pool can still be used afterwards.
 */
#include <gtest/gtest.h>

#include "assets/pools/ComponentPool.h"
#include "platform/engine/Engine.h"

namespace club {
namespace {

class Pooled : public engine::MonoBehaviour {
 public:
  int state = 0;
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

class Extra : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

TEST(ComponentPoolTest, ReleasedObjectsWaitForTheFlushAndComeBackStrippedWithAFreshComponent) {
  engine::Player player;
  ComponentPool<Pooled> pool;

  Pooled* first = pool.Get();
  ASSERT_NE(first, nullptr);
  engine::GameObject* object = first->GetGameObject();
  EXPECT_EQ(object->GetName(), "Pooled");
  // Objects are handed out inactive, so activating them is up to the caller.
  EXPECT_FALSE(object->ActiveSelf());
  ASSERT_NE(engine::GameObject::Find("Pooled_Pool"), nullptr);
  EXPECT_EQ(pool.Root()->GetChildCount(), 1u);  // the template "Pooled_t"

  // Component state, an extra component, a child, the name and the position are changed here, to
  // see which of them the release undoes.
  first->state = 7;
  object->AddComponent<Extra>();
  engine::GameObject::Create("child", object);
  object->SetName("in use");
  object->GetTransform()->SetLocalPosition({3, 4, 5});
  pool.Release(first);
  pool.Release(first);  // a second release of the same object parks it once
  EXPECT_EQ(pool.PendingCount(), 1u);
  EXPECT_EQ(object->GetComponent<Extra>(), nullptr);
  EXPECT_EQ(object->GetComponent<Pooled>(), nullptr);
  EXPECT_EQ(object->GetTransform()->GetChildCount(), 1u);  // children stay
  EXPECT_EQ(object->GetName(), "Pooled");
  EXPECT_EQ(object->GetTransform()->GetParent(), pool.Root());
  EXPECT_EQ(object->GetTransform()->GetLocalPosition().x, 0);

  // Not reused before the flush: a new clone is made instead.
  Pooled* second = pool.Get();
  EXPECT_NE(second->GetGameObject(), object);

  pool.FlushReleased();
  Pooled* reused = pool.Get();
  EXPECT_EQ(reused->GetGameObject(), object);
  // The object is the same but the 7 is gone, because its component is a new one.
  EXPECT_EQ(reused->state, 0);
  EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST(ComponentPoolTest, ClearDestroysTheRootAndFlushSkipsDeadPendingObjects) {
  engine::Player player;
  ComponentPool<Pooled> pool;
  Pooled* item = pool.Get();
  engine::GameObject* object = item->GetGameObject();
  pool.Release(item);
  pool.Clear();
  // Release had moved the object under the root, so it dies with it although it was still pending.
  EXPECT_FALSE(engine::IsAlive(object));
  EXPECT_EQ(engine::GameObject::Find("Pooled_Pool"), nullptr);
  pool.FlushReleased();
  EXPECT_EQ(pool.FreeCount(), 0u);
  EXPECT_NE(pool.Get(), nullptr);  // a new root and template
  pool.Release(nullptr);
}

}  // namespace
}  // namespace club
