// Particle instances: the cap of real effects per type, placeholders, counting by state, playing
// before the effect arrives, the recycle and switch timers, a late effect, and instances whose
// cache or object went away first.
#include <memory>
#include <string>
#include <vector>

#include "tests/assets/InstancesFixture.h"
#include "assets/objects/ObjectSwitcher.h"

namespace club::test {
namespace {

using State = ParticleManager::State;

// Fixture for the particle tests. Create() registers an instance at once, Settle() lets its effect
// arrive or fail, and Advance() runs the timers that switch or recycle it. Destruction is followed
// through engine::Ref, which turns false when the instance is gone.
class ParticleManagerTest : public InstancesFixture {
 protected:
  void SetUp() override {
    StartWithContent();
    manager = ParticleManager::Instance();
  }

  // Waits for the load to end, not for it to succeed: a key without a template still gives a
  // non-null instance, in the failed state.
  ParticleInstance* Loaded(const std::string& key, ParticleType type = ParticleType::BombEffect) {
    ParticleInstance* instance = manager->Create(key, type, 0);
    Settle();
    return instance;
  }

  // Borrowed from the singleton and set in SetUp().
  ParticleManager* manager = nullptr;
};

TEST_F(ParticleManagerTest, BeyondFakeNumRealEffectsAPlaceholderIsHandedOut) {
  // The numbers below, such as the 50 real effects and the total of 54, are built on this limit
  // and have to change with it.
  ASSERT_EQ(manager->FakeNum, 50);
  // The failure comes first to show that it takes no place under the limit: 50 real effects still
  // fit afterwards.
  ParticleInstance* failed = Loaded("missing");
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->IsFailed());
  EXPECT_EQ(manager->Count(ParticleType::BombEffect, State::State_Failed), 1);
  EXPECT_EQ(manager->Count(ParticleType::BombEffect, State::State_Real), 0);

  std::vector<engine::Ref<ParticleInstance>> real;
  for (int i = 0; i < 50; ++i) real.emplace_back(manager->Create("bomb", ParticleType::BombEffect, 0));
  Settle();
  for (const auto& instance : real) ASSERT_NE(instance->EffectObject(), nullptr);
  EXPECT_TRUE(manager->ShouldFake(ParticleType::BombEffect));
  // The limit is kept for each type by itself, so a full BombEffect leaves KiteEffect free.
  EXPECT_FALSE(manager->ShouldFake(ParticleType::KiteEffect));

  std::vector<ParticleInstance*> placeholders;
  for (int i = 0; i < 3; ++i) placeholders.push_back(manager->Create("bomb", ParticleType::BombEffect, 0));
  ParticleInstance* placeholder = placeholders[0];
  EXPECT_TRUE(placeholder->IsPlaceholder());
  // A placeholder counts as loaded although it has no effect object. Code that runs after loading
  // must still test EffectObject() for null.
  EXPECT_TRUE(placeholder->IsLoaded());
  EXPECT_EQ(placeholder->EffectObject(), nullptr);
  int fired = 0;
  EXPECT_TRUE(placeholder->AddLoadedCallback(ParticleInstance::LoadedCallback([&fired](ParticleInstance* loaded) {
    EXPECT_NE(loaded, nullptr);
    ++fired;
  })));
  EXPECT_EQ(fired, 1) << "a placeholder is loaded at once";
  EXPECT_FALSE(placeholder->AddLoadedCallback(nullptr));
  Settle();
  EXPECT_EQ(placeholder->EffectObject(), nullptr) << "a placeholder never loads";

  // 50 real, 3 placeholders and 1 failed make the 54 of State_All.
  EXPECT_EQ(manager->Count(ParticleType::BombEffect, State::State_Real), 50);
  EXPECT_EQ(manager->Count(ParticleType::BombEffect, State::State_Fake), 3);
  EXPECT_EQ(manager->Count(ParticleType::BombEffect, State::State_All), 54);
  const ParticleManager::InstanceList all = manager->GetAll(ParticleType::BombEffect);
  ASSERT_EQ(all.size(), 54u);
  // GetAll() puts the real instances first, then the placeholders, then the failed ones: indexes 0
  // to 49, 50 to 52, and 53. The failed instance is last although it was created first.
  EXPECT_EQ(all[0].Get(), real[0].Get());
  EXPECT_EQ(all[50].Get(), placeholder);
  EXPECT_EQ(all[53].Get(), failed);
  // Null has two causes here: State_All has no list of its own, and KiteEffect has no instances.
  EXPECT_EQ(manager->GetList(ParticleType::BombEffect, State::State_All), nullptr);
  EXPECT_EQ(manager->GetList(ParticleType::KiteEffect, State::State_Real), nullptr);

  // One real effect recycled: the next one is real again.
  manager->Recycle(real[0].Get());
  EXPECT_FALSE(real[0]);
  // The recycling has brought the number of real effects down from 50 to 49, which is below the
  // limit again.
  ParticleInstance* next = manager->Create("bomb", ParticleType::BombEffect, 0);
  EXPECT_FALSE(next->IsPlaceholder());
  Settle();
  EXPECT_NE(next->EffectObject(), nullptr);

  manager->ReleaseType(ParticleType::BombEffect);
  // Placeholders and the failed instance are cleared along with the real ones.
  EXPECT_EQ(manager->Count(ParticleType::BombEffect, State::State_All), 0);
}

TEST_F(ParticleManagerTest, PlayBeforeTheEffectArrivesPlaysItWhenAttached) {
  ParticleInstance* instance = manager->Create("bomb", ParticleType::BombEffect, 3);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetGameObject()->GetName(), "bomb");
  // The instance hangs under the manager's active root from the start, and the effect is attached
  // below the instance later.
  EXPECT_EQ(instance->GetTransform()->GetParent(), manager->ActiveRoot());
  EXPECT_EQ(manager->ActiveRoot()->GetPosition().x, -10000);
  int fired = 0;
  instance->AddLoadedCallback(ParticleInstance::LoadedCallback([&fired](ParticleInstance*) { ++fired; }));
  // There is nothing to play yet. The request is remembered and carried out when the effect is
  // attached, which is why the particle systems are found playing after Settle() without a second
  // call.
  instance->Play();
  EXPECT_EQ(fired, 0);
  Settle();
  EXPECT_EQ(fired, 1);
  engine::GameObject* effect = instance->EffectObject();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetTransform()->GetParent(), instance->GetTransform());
  EXPECT_EQ(effect->GetLayer(), 3);
  // The layer given to Create() has to reach the children of the effect too.
  EXPECT_EQ(effect->GetTransform()->GetChild(0)->GetGameObject()->GetLayer(), 3);
  ASSERT_EQ(instance->ParticleSystems().size(), 2u);
  for (const auto& system : instance->ParticleSystems()) EXPECT_TRUE(system->IsPlaying());
  EXPECT_FLOAT_EQ(instance->GetDuration(), 2.0f);

  instance->Stop();
  for (const auto& system : instance->ParticleSystems()) EXPECT_FALSE(system->IsEmitting());
}

TEST_F(ParticleManagerTest, PlayAndRecycleWaitsForTheDuration) {
  const struct {
    const char* key;
    float duration;
  } cases[] = {{"trail", 5.0f}, {"bomb", 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const engine::Ref<ParticleInstance> instance(Loaded(c.key));
    ASSERT_TRUE(instance);
    EXPECT_FLOAT_EQ(instance->GetDuration(), c.duration);
    // The argument says whether to detach the instance from its parent; the custom case below
    // passes true and ends up without one.
    instance->PlayAndRecycle(false);
    EXPECT_TRUE(instance->IsPlaying());
    // For "trail" this stops at 4.875 s of 5 s, and the next step reaches 5.125 s. For "bomb" the
    // two moments are 1.875 s and 2.125 s.
    Advance(c.duration - 0.125);
    ASSERT_TRUE(instance) << "not yet";
    Advance(0.25);
    EXPECT_FALSE(instance) << "recycled";
    EXPECT_EQ(ParticleCache::Instance()->ParkedCount(c.key), 1) << "its effect went back to the cache";
  }
  // A custom duration wins.
  const engine::Ref<ParticleInstance> custom(Loaded("bomb"));
  // The effect itself lasts 2 s. At the 0.75 s checked below, only the custom 0.5 s can have run
  // out.
  custom->SetCustomDuration(0.5f);
  custom->PlayAndRecycle(true);
  EXPECT_EQ(custom->GetTransform()->GetParent(), nullptr) << "detached";
  Advance(0.75);
  EXPECT_FALSE(custom);
}

TEST_F(ParticleManagerTest, ScheduleFinishWithAndWithoutASwitch) {
  // Without a switch: recycled after 1 s, and the callback runs during the recycling.
  const engine::Ref<ParticleInstance> plain(Loaded("bomb"));
  std::vector<std::string> trace;
  // The two times are the wait before the switch and the wait after it, followed by the detach
  // flag. The callback records whether the instance still exists with its key already emptied,
  // which places the call inside the recycling: after the clearing, before the destruction.
  manager->ScheduleFinish(plain.Get(), 1.0f, 0.0f, false, ParticleInstance::FinishedCallback([&trace, &plain] {
                            trace.push_back(plain && plain->m_ParticleKey.empty() ? "finished, cleared" : "finished");
                          }));
  Advance(0.875);
  EXPECT_TRUE(trace.empty());
  Advance(0.25);
  EXPECT_EQ(trace, std::vector<std::string>{"finished, cleared"});
  EXPECT_FALSE(plain);

  // An effect with a switcher: parked in the cache, so the next instance gets it at once.
  ParticleCache* cache = ParticleCache::Instance();
  engine::GameObject* effect = nullptr;
  // The recycled copy of plain is parked under this key, so the callback runs before LoadAsync()
  // returns. The check that follows relies on this, and so does capturing the local variable by
  // reference.
  cache->LoadAsync("bomb", ParticleCache::LoadedCallback([&effect](const std::string&, engine::GameObject* copy) {
                     effect = copy;
                     return true;
                   }));
  ASSERT_NE(effect, nullptr) << "the recycled copy";
  auto* switcher = effect->AddComponent<ObjectSwitcher>();
  engine::GameObject* stop = effect->GetTransform()->Find("spark")->GetGameObject();
  engine::GameObject* open = engine::GameObject::Create("flash", effect);
  // Stopped and opened objects start in opposite states, so both halves of the switch can be seen.
  open->SetActive(false);
  // The null entry must be passed over when the switch is applied and when it is reset.
  switcher->m_StopList = {stop, nullptr};
  switcher->m_OpenList = {open};
  // The copy goes back with the switcher and the new child still on it, so the next instance of
  // "bomb" receives the altered copy.
  cache->Recycle("bomb", effect);

  const engine::Ref<ParticleInstance> switching(manager->Create("bomb", ParticleType::BombEffect, 0));
  // No Settle() is needed, since a parked copy is attached during Create().
  ASSERT_EQ(switching->EffectObject(), effect);
  EXPECT_EQ(switching->Switcher(), switcher);
  int finished = 0;
  // The switch is due after 1 s and the recycling 0.5 s after that. The steps below stop at 0.875
  // s, 1.125 s and 1.625 s: before the switch, between the two, and after both.
  manager->ScheduleFinish(switching.Get(), 1.0f, 0.5f, false,
                          ParticleInstance::FinishedCallback([&finished] { ++finished; }));
  Advance(0.875);
  EXPECT_TRUE(stop->ActiveSelf());
  EXPECT_FALSE(open->ActiveSelf());
  Advance(0.25);
  EXPECT_FALSE(stop->ActiveSelf()) << "applied after 1 s";
  EXPECT_TRUE(open->ActiveSelf());
  ASSERT_TRUE(switching);
  Advance(0.5);
  EXPECT_FALSE(switching) << "recycled after 1.5 s";
  EXPECT_EQ(finished, 1);
  // The copy will be used again, so it has to go back into the cache with its original active
  // flags.
  EXPECT_TRUE(stop->ActiveSelf()) << "the switcher is reset on clean-up";
  EXPECT_FALSE(open->ActiveSelf());
}

TEST_F(ParticleManagerTest, ALateEffectGoesBackToTheCache) {
  ParticleInstance* instance = manager->Create("bomb", ParticleType::BombEffect, 0);
  // The instance is destroyed while its load is still running, so the effect arrives with nobody
  // to take it.
  manager->Recycle(instance);
  Settle();
  ParticleCache* cache = ParticleCache::Instance();
  EXPECT_EQ(cache->ParkedCount("bomb"), 1);
  // The late copy must not stay booked as in use, since no instance is left to give it back.
  EXPECT_EQ(cache->InUseCount("bomb"), 0);
  EXPECT_EQ(manager->Count(ParticleType::BombEffect, State::State_All), 0);
}

TEST_F(ParticleManagerTest, TransformsAndBadInput) {
  EXPECT_EQ(manager->Create("", ParticleType::BombEffect, 0), nullptr);
  EXPECT_EQ(manager->CreateAt("", ParticleType::BombEffect, {1, 2, 3}), nullptr);
  manager->Recycle(nullptr);
  manager->ScheduleRecycle(nullptr, 1, false);
  manager->ScheduleFinish(nullptr, 1, 1, false, nullptr);
  manager->MarkFailed(nullptr);
  manager->Unregister(nullptr);

  ParticleInstance* instance = manager->CreateAt("bomb", ParticleType::HitChipEffect, {1, 2, 3});
  // The position is set on the instance itself, so it holds before the effect has arrived.
  EXPECT_EQ(instance->GetTransform()->GetPosition().y, 2);
  EXPECT_EQ(instance->Type(), ParticleType::HitChipEffect);
  instance->LookAtTarget({0, 0, 0}, false);  // nothing before the effect arrives

  const engine::Quaternion before = instance->GetTransform()->GetLocalRotation();
  // Exactly three angles are needed. Two, four or none leave the rotation as it was and raise no
  // error.
  for (const std::vector<std::int32_t>& wrong : {std::vector<std::int32_t>{10, 20}, {10, 20, 30, 40}, {}}) {
    instance->SetLocalEuler(wrong);
    EXPECT_EQ(instance->GetTransform()->GetLocalRotation(), before);
  }
  instance->SetLocalEuler({0, 90, 0});
  // The angle is stored as a rotation and converted back, so it is compared with a tolerance.
  EXPECT_NEAR(instance->GetTransform()->GetLocalEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(instance->GetLocalScale().x, 1);
  instance->SetLayer(4);
  EXPECT_EQ(instance->GetGameObject()->GetLayer(), 4);
}

TEST_F(ParticleManagerTest, InstancesDestroyedBehindTheManagerOrAfterTheCacheLeaveNoDanglingEntries) {
  ParticleInstance* doomed = Loaded("bomb", ParticleType::RocketEffect);
  ParticleInstance* kept = Loaded("bomb", ParticleType::RocketEffect);
  ASSERT_EQ(manager->Count(ParticleType::RocketEffect, State::State_Real), 2);
  // The instance takes itself off the list as it is destroyed; no frame is needed before the count
  // is read.
  engine::DestroyImmediate(doomed->GetGameObject());
  EXPECT_EQ(manager->Count(ParticleType::RocketEffect, State::State_Real), 1);

  // Once the cache is released, clearing stops early and unregisters nothing; the lists still
  // never hand out the recycled instance.
  ParticleCache::ReleaseSingle();
  const engine::Ref<ParticleInstance> keptRef(kept);
  // With no cache to take the effect back, recycling must still destroy the instance.
  manager->Recycle(kept);
  EXPECT_FALSE(keptRef);
  EXPECT_EQ(manager->Count(ParticleType::RocketEffect, State::State_Real), 0);
  EXPECT_TRUE(manager->GetAll(ParticleType::RocketEffect).empty());
  Tick();
  // New instances cannot load any more: they fail.
  ParticleInstance* late = manager->Create("bomb", ParticleType::RocketEffect, 0);
  // The failure is known as soon as Create() returns, without Settle(), and the instance is filed
  // under the failed ones.
  EXPECT_TRUE(late->IsFailed());
  EXPECT_EQ(manager->Count(ParticleType::RocketEffect, State::State_Failed), 1);
}

}  // namespace
}  // namespace club::test
