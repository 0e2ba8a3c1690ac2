// Object instances: animations before and after the copy arrives, fixed-time and immediate
// switches, the one-pass test, delayed give-back, clearing a type, loaded callbacks, a missing
// template, clips by name, bad input; and the release order at quit.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup/GameManager.h"
#include "tests/assets/InstancesFixture.h"
#include "tests/startup/StartUpSingletons.h"

namespace club::test {
namespace {

using Tessor::Common::ObjectInstance;
using Tessor::Common::ObjectManager;
using Tessor::Common::ObjectType;
using State = ObjectManager::State;

// Fixture for the object tests. A test asks the manager for an instance, which comes back at once
// as an empty shell, then lets Settle() finish the load that attaches the copy or marks the
// instance failed. Tick() and Advance() move frames and game time on, so timers and animations can
// be checked at chosen moments.
class ObjectManagerTest : public InstancesFixture {
 protected:
  // Content has to be started before the manager is fetched; until this has run, manager is null.
  void SetUp() override {
    StartWithContent();
    manager = ObjectManager::Instance();
  }

  // Requests an instance and waits for its load to end, whichever way it ends. With a key that has
  // no template, such as "missing", the result is still a non-null instance, but in the failed
  // state and without a copy. Callers that expect a copy must therefore check ObjectObj() or
  // loadFailed() themselves.
  ObjectInstance* Loaded(ObjectType type = ObjectType::Monster, const std::string& key = "dragon") {
    ObjectInstance* instance = manager->GetObjectInstance(key, type, 0);
    Settle();
    return instance;
  }

  // Borrowed from the singleton; the fixture does not delete it.
  ObjectManager* manager = nullptr;
};

TEST_F(ObjectManagerTest, PlayAnimBeforeTheCopyArrivesThenAfter) {
  ObjectInstance* instance = manager->GetObjectInstance("dragon", ObjectType::Monster, 0);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->IsPlayOver()) << "nothing played yet";
  // False means nothing could be started, yet the name is remembered, as the next check shows.
  // That stored name is what changes the answer of IsPlayOver() below.
  EXPECT_FALSE(instance->PlayAnim("idle"));
  EXPECT_EQ(instance->CurrentAnimationName(), "idle");
  // With a name stored and no animator to ask, there is no answer to give, so the call throws. The
  // same call two checks earlier returned true because no name had been stored then.
  EXPECT_THROW(instance->IsPlayOver(), std::logic_error);
  // Apart from IsPlayOver(), the animation calls answer neutrally while there is no copy: false, 0
  // or null.
  EXPECT_FALSE(instance->Stop());
  EXPECT_EQ(instance->GetAnimationLength(), 0);
  EXPECT_EQ(instance->GetAnimationClipByName("roar"), nullptr);
  EXPECT_EQ(instance->GetAnimatorComponent<engine::MeshRenderer>(), nullptr);

  Settle();
  ASSERT_NE(instance->ObjectObj(), nullptr);
  EXPECT_TRUE(instance->PlayAnim("idle"));
  EXPECT_NO_THROW(instance->IsPlayOver());
  // An unknown state and an empty name are refused with false even though the animator is present,
  // so the result of PlayAnim() says whether a state was really started.
  EXPECT_FALSE(instance->PlayAnim("no_such_state"));
  EXPECT_FALSE(instance->PlayAnim(""));
  EXPECT_TRUE(instance->Stop());
  EXPECT_FLOAT_EQ(instance->GetAnimationLength(), 1.0f);
  EXPECT_EQ(instance->GetAnimatorComponent<engine::MeshRenderer>(), instance->GetRendererCom());
}

TEST_F(ObjectManagerTest, FixedTimeCrossFadesWhileTheOtherFormSwitchesAtOnce) {
  ObjectInstance* instance = Loaded();
  engine::Animator* animator = instance->GetAnimatorCom();
  ASSERT_NE(animator, nullptr);

  // The arguments after the name are the fixed-time flag, the speed and the fade seconds. With the
  // flag false the 0.5 s has no effect on the switch: one frame later "attack" is already the
  // current state and no transition is running. The speed still applies.
  ASSERT_TRUE(instance->PlayAnim("attack", false, 2.0f, 0.5f));
  Tick();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("attack"));
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 2.0f);

  // With the flag true the 0.5 s becomes a real cross-fade, so after one frame "idle" is still the
  // next state and not yet the current one.
  ASSERT_TRUE(instance->PlayAnim("idle", true, 1.0f, 0.5f));
  Tick();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("idle"));
  // The Tick() above has already used up one frame of the fade, so a further 0.5 s is enough to
  // end it.
  Advance(0.5);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

// IsPlayOver() returns true while the state started last is inside its first pass, and false once
// that pass has ended. Code that waits for an animation to finish has to wait for false.
TEST_F(ObjectManagerTest, IsPlayOverHoldsOnlyDuringOnePassOfTheNamedState) {
  const struct {
    const char* state;
    double seconds;
    // "attack" is one pass of 1 s: at 0.5 s half of it has run, giving true, and at 1.125 s it has
    // ended, giving false. "idle" loops and gives false even at 0.5 s.
    bool over;
  } cases[] = {{"attack", 0.5, true}, {"attack", 1.125, false}, {"idle", 0.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.seconds));
    // A new instance for each case keeps the animator state of the case before out of the result.
    ObjectInstance* instance = Loaded();
    ASSERT_TRUE(instance->PlayAnim(c.state));
    Advance(c.seconds);
    EXPECT_EQ(instance->IsPlayOver(), c.over);
  }
}

TEST_F(ObjectManagerTest, AddCacheWithADelayDetachesAtOnceAndGivesBackLater) {
  engine::GameObject* holder = engine::GameObject::Create("holder");
  holder->GetTransform()->SetPosition({5, 0, 0});
  // A Ref turns false when its object is destroyed, so the end of the instance can be tested after
  // the give-back, when a plain pointer would dangle.
  const engine::Ref<ObjectInstance> instance(Loaded());
  // The copy can be held as a plain pointer because it outlives the instance: it is parked in the
  // cache and not destroyed.
  engine::GameObject* copy = instance->ObjectObj();
  instance->SetParent(holder->GetTransform());
  // The holder stands at x = 5 and the local offset is 1, which puts the instance at world x = 6.
  // This is the value that must survive the detaching below.
  instance->SetLocalPostion({1, 0, 0});
  manager->AddCache(instance.Get(), 2.0f);
  EXPECT_EQ(instance->GetTransform()->GetParent(), nullptr);
  EXPECT_FLOAT_EQ(instance->GetTransform()->GetPosition().x, 6.0f) << "world position kept";
  EXPECT_TRUE(instance->IsAutoRemoveArmed());
  // 1.875 s is just short of the 2 s delay; the 0.25 s that follows brings the total to 2.125 s
  // and past it.
  Advance(1.875);
  ASSERT_TRUE(instance);
  Advance(0.25);
  EXPECT_FALSE(instance) << "given back to the pool";
  // Hanging under the cache's own transform is how a parked copy is recognised here, next to the
  // parked count.
  EXPECT_EQ(copy->GetTransform()->GetParent(), ObjectCache::Instance()->GetTransform());
  EXPECT_EQ(ObjectCache::Instance()->ParkedCount("dragon"), 1);
  // The instance has left the manager's lists as well, not just lost its copy.
  EXPECT_EQ(manager->GetObjectCount(ObjectType::Monster, State::State_All), 0);

  // The pooled object comes back with a fresh instance from the next frame on.
  Tick();
  ObjectInstance* reused = Loaded();
  EXPECT_EQ(reused->ObjectObj(), copy) << "the parked copy, without a load";
  // The key has to be filled in on the new instance too, although its copy came from the cache.
  EXPECT_TRUE(reused->m_ObjectKey == "dragon");
}

TEST_F(ObjectManagerTest, ClearTypeDestroysEveryInstanceOfTheTypeWithItsCopy) {
  const engine::Ref<ObjectInstance> first(Loaded());
  // A failed instance stays registered under its type, so it has to be cleared with the loaded
  // ones. It is the second of the two that State_All reports below: one real plus one failed.
  const engine::Ref<ObjectInstance> failed(Loaded(ObjectType::Monster, "missing"));
  const engine::Ref<ObjectInstance> other(Loaded(ObjectType::Other));
  const engine::Ref<engine::GameObject> copy(first->ObjectObj());
  ASSERT_TRUE(failed->loadFailed());
  ASSERT_EQ(manager->GetObjectCount(ObjectType::Monster, State::State_All), 2);
  ASSERT_EQ(manager->GetAll(ObjectType::Monster).size(), 2u);

  manager->ClearType(ObjectType::Monster);
  EXPECT_EQ(manager->GetObjectCount(ObjectType::Monster, State::State_All), 0);
  // A type without instances yields null here and not an empty list, so callers must test the
  // pointer before they use it.
  EXPECT_EQ(manager->GetObjectList(ObjectType::Monster, State::State_Real), nullptr);
  // The lists are empty as soon as ClearType() returns, but the objects themselves are checked a
  // frame later.
  Tick();
  EXPECT_FALSE(first);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(copy) << "destroyed with its instance, not parked";
  // This is the difference from AddCache(): clearing a type throws the copies away, so a later
  // request for "dragon" finds nothing parked.
  EXPECT_EQ(ObjectCache::Instance()->ParkedCount("dragon"), 0);
  EXPECT_TRUE(other);
  EXPECT_EQ(manager->GetObjectCount(ObjectType::Other, State::State_Real), 1);

  manager->ClearAll();
  Tick();
  EXPECT_FALSE(other);
}

TEST_F(ObjectManagerTest, LoadedCallbacksRunOnceInOrderAndAtOnceWhenLoaded) {
  ObjectInstance* instance = manager->GetObjectInstance("dragon", ObjectType::Monster, 0);
  std::vector<std::string> trace;
  // Builds a callback that writes its name to trace, adding " with copy" if the copy was already
  // attached when it ran. The vector is captured by reference and must outlive the callbacks; the
  // name pointer is copied and refers to a string literal.
  auto record = [&trace](const char* name) {
    return ObjectInstance::ObjectLoadedComplete([&trace, name](ObjectInstance* loaded) {
      trace.push_back(std::string(name) + (loaded->ObjectObj() != nullptr ? " with copy" : ""));
    });
  };
  EXPECT_TRUE(instance->AddLoadedCallBack(record("first")));
  // The throwing callback sits between the two recording ones on purpose: "second" can appear in
  // the trace only if the exception is caught for each callback separately.
  EXPECT_TRUE(instance->AddLoadedCallBack(ObjectInstance::ObjectLoadedComplete(
      [](ObjectInstance*) { throw std::runtime_error("script error in a callback"); })));
  EXPECT_TRUE(instance->AddLoadedCallBack(record("second")));
  // A null callback is refused with false and nothing is stored for it.
  EXPECT_FALSE(instance->AddLoadedCallBack(nullptr));
  EXPECT_TRUE(trace.empty());
  Settle();
  EXPECT_EQ(trace, (std::vector<std::string>{"first with copy", "second with copy"}));
  // The exception ends as a single console warning and does not reach the code that drives the
  // load.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "script error in a callback"), 1u);
  EXPECT_NE(instance->ObjectObj(), nullptr) << "a failing callback does not take the copy away";
  EXPECT_EQ(ObjectCache::Instance()->InUseCount("dragon"), 1);
  Tick();
  EXPECT_EQ(trace.size(), 2u) << "each runs once";
  // The copy is already attached, so the callback runs inside this call. The check that follows
  // needs no Settle() or Tick() in between.
  instance->AddLoadedCallBack(record("late"));
  EXPECT_EQ(trace.back(), "late with copy");
}

TEST_F(ObjectManagerTest, LoadObjInstancePlacesTheInstanceAndAMissingTemplateGivesAFailedOne) {
  engine::GameObject* parent = engine::GameObject::Create("parent");
  std::vector<bool> results;
  // Both loads below share this callback, so the number of results tells how many of them
  // reported.
  const System::Action_bool record([&results](bool ok) { results.push_back(ok); });

  // Name, parent and local position are applied before the call returns and can be checked at
  // once. The layer, 6, is checked on the copy and so has to wait for Settle().
  ObjectInstance* good = manager->LoadObjInstance("dragon", parent->GetTransform(), {0, 2, 0}, "hero", record, 6);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->GetGameObject()->GetName(), "hero");
  EXPECT_EQ(good->GetTransform()->GetParent(), parent->GetTransform());
  EXPECT_FLOAT_EQ(good->GetTransform()->GetLocalPosition().y, 2.0f);
  EXPECT_EQ(good->objectType, ObjectType::Unknown);
  ObjectInstance* missing = manager->LoadObjInstance("missing", parent->GetTransform(), {0, 0, 0}, "ghost", record, 0);
  ASSERT_NE(missing, nullptr);
  Settle();
  // One entry for two loads: a failure is not reported as false but not at all. Whoever waits for
  // the callback must also look at loadFailed().
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(good->ObjectObj()->GetLayer(), 6);

  EXPECT_TRUE(missing->loadFailed());
  EXPECT_TRUE(missing->empty());
  EXPECT_EQ(missing->ObjectObj(), nullptr);
  // The failed instance remains counted under its type, next to the real one, until something
  // clears it.
  EXPECT_EQ(manager->GetObjectCount(ObjectType::Unknown, State::State_Failed), 1);
  EXPECT_EQ(manager->GetObjectCount(ObjectType::Unknown, State::State_Real), 1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "load object failed.missing"), 1u);
  Tick(4);
  EXPECT_EQ(results.size(), 1u) << "the failed instance's callback never runs";

  // An empty key throws here, while GetObjectInstance() answers the same input with null.
  EXPECT_THROW(manager->LoadObjInstance("", parent->GetTransform(), {0, 0, 0}, "x", record, 0), std::invalid_argument);
}

TEST_F(ObjectManagerTest, ClipsByNameOrderAndRendererOperations) {
  ObjectInstance* instance = Loaded();
  engine::AnimationClip* roar = instance->GetAnimationClipByName("roar");
  ASSERT_NE(roar, nullptr);
  EXPECT_FLOAT_EQ(roar->GetLength(), 2.0f) << "the later of the two clips of that name";
  EXPECT_EQ(instance->GetAnimationClipByName("none"), nullptr);

  EXPECT_TRUE(instance->SetOrder(12));
  EXPECT_EQ(instance->GetRendererCom()->GetSortingOrder(), 12);
  instance->SetAnimatorEnable(false);
  EXPECT_FALSE(instance->GetAnimatorCom()->IsEnabled());
  // The layer reaches the instance's own object and also the child objects of the copy.
  instance->layer(7);
  EXPECT_EQ(instance->GetGameObject()->GetLayer(), 7);
  EXPECT_EQ(instance->ObjectObj()->GetTransform()->GetChild(0)->GetGameObject()->GetLayer(), 7);
  instance->SetScale(3.0f);
  // A single number scales all axes; z stands for them here.
  EXPECT_FLOAT_EQ(instance->GetTransform()->GetLocalScale().z, 3.0f);
  instance->SetTarget({1, 1, 1});

  // The vector overload sets the world position straight away on the instance's own transform, so
  // it is right even while the copy is still loading.
  ObjectInstance* waiting = manager->GetObjectInstance("dragon", ObjectType::Other, engine::Vector3{4, 5, 6});
  EXPECT_FLOAT_EQ(waiting->GetTransform()->GetPosition().z, 6.0f);
  // Without a copy there is no renderer to order, so the call returns false and logs one warning.
  EXPECT_FALSE(waiting->SetOrder(1));
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "failed to set order ,because the obj is null::"), 1u);
  waiting->LookAtTarget({0, 0, 0}, true);
}

TEST_F(ObjectManagerTest, BadInputIsIgnoredOrRefused) {
  EXPECT_EQ(manager->GetObjectInstance("", ObjectType::Monster, 0), nullptr);
  EXPECT_EQ(manager->GetObjectInstance("", ObjectType::Monster, engine::Vector3{0, 0, 0}), nullptr);
  manager->AddCache(nullptr);
  manager->AddCache(nullptr, 1.0f);
  manager->ClearInstance(nullptr);
  manager->MarkFailed(nullptr);
  manager->Unregister(nullptr);
  // A value outside the enumeration counts as a state without instances.
  EXPECT_EQ(manager->GetObjectCount(ObjectType::Monster, static_cast<State>(7)), 0);
  // State_All is a sum over the separate lists and has no list of its own. GetAll() is the call
  // that collects them.
  EXPECT_EQ(manager->GetObjectList(ObjectType::Monster, State::State_All), nullptr);

  // An instance destroyed behind the manager's back leaves its lists.
  ObjectInstance* instance = Loaded();
  // The instance unregisters during its destruction, so the count is right without a frame in
  // between.
  engine::DestroyImmediate(instance->GetGameObject());
  EXPECT_EQ(manager->GetObjectCount(ObjectType::Monster, State::State_All), 0);
  EXPECT_TRUE(manager->GetAll(ObjectType::Monster).empty());
}

// The quit releases the particle manager before the particle cache and the object manager before
// the object cache: effect copies go back to a cache that is still alive.
class QuitOrderTest : public InstancesFixture {
 protected:
  void SetUp() override { StartWithContent(); }
  // The test itself releases the singletons, so their start-up state is reset afterwards for the
  // tests that follow. This body runs after the test and before the base fixture is destroyed.
  ~QuitOrderTest() override { ResetStartUpSingletons(); }
};

TEST_F(QuitOrderTest, CopiesGoBackToLiveCachesAtQuit) {
  ParticleManager* particles = ParticleManager::Instance();
  ObjectManager* objects = ObjectManager::Instance();
  ParticleInstance* effect = particles->Create("bomb", ParticleType::BombEffect, 0);
  ObjectInstance* object = objects->GetObjectInstance("dragon", ObjectType::Monster, 0);
  Settle();
  // Both copies are watched through Refs because they end differently: the effect copy is parked,
  // the object copy is destroyed.
  const engine::Ref<engine::GameObject> effectCopy(effect->EffectObject());
  const engine::Ref<engine::GameObject> objectCopy(object->ObjectObj());
  ASSERT_TRUE(effectCopy && objectCopy);
  // Fetched while the cache is still there. After the release the pointer serves for comparison
  // and is not dereferenced.
  engine::Transform* particleCacheObject = ParticleCache::Instance()->GetTransform();

  ClubFramework::GameManager::ReleaseSingletons();
  EXPECT_TRUE(ParticleManager::IsReleased());
  EXPECT_TRUE(ParticleCache::IsReleased());
  EXPECT_TRUE(ObjectCache::IsReleased());
  // These checks have to come before the Tick() below: the parked copy still exists right after
  // the release, and its parent and active flag can still be read.
  ASSERT_TRUE(effectCopy);
  EXPECT_EQ(effectCopy->GetTransform()->GetParent(), particleCacheObject) << "parked in the cache before it went";
  EXPECT_FALSE(effectCopy->ActiveSelf());
  Tick();
  EXPECT_FALSE(objectCopy) << "object instances are destroyed with their copies";
  // Looks for an object that would appear if some clean-up step asked for a singleton again and so
  // created it anew.
  EXPECT_EQ(engine::GameObject::Find("!_AudioCache"), nullptr) << "nothing is made at quit";
}

}  // namespace
}  // namespace club::test
