// Coin fly effects: lending and the 3-second reclaim, coin counts, the finish callback, particle
// steering over deterministic frames, the pool's own objects and the test driver.
#include <cmath>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/media/ParticleSystem.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/motion/CoinAnimationCSMonoBehaviour.h"
#include "ui/motion/CoinFlyTestDriver.h"
#include "ui/motion/OrvaneCoinParticleSystem.h"
#include "ui/motion/OrvanePtcMoveScript.h"
#include "ui/lists/QueuedComponentPool.h"

namespace {

using club::CoinAnimationCSMonoBehaviour;
using club::OrvaneCoinParticleSystem;
using club::OrvanePtcMoveScript;
using engine::GameObject;
using engine::Particle;
using engine::ParticleSystem;
using engine::Vector3;

// Quarter seconds are exact in binary, so sums of frames meet a limit without rounding: 2 frames
// make exactly 0.5 s and 12 make exactly 3 s.
constexpr float kFrame = 0.25f;

using ui_components_test::Near;

// GoogleTest builds a new fixture for each test, so loans, parked effects and changed fields do
// not carry over. The members at the bottom have initializers that run before the constructor
// body, which is why the body can already use lenderObject, parking, origin and target.
class CoinFlyTest : public ui_components_test::UiComponentsTest {
 protected:
  CoinFlyTest() {
    // The effect template: three movers and an explosion, kept inactive in the scene.
    GameObject* root = GameObject::Create("CoinFly");
    root->SetActive(false);
    effectTemplate = root->AddComponent<OrvaneCoinParticleSystem>();
    effectTemplate->mOrvanePtcMoveScript01 = Mover(root, "mover1");
    effectTemplate->mOrvanePtcMoveScript02 = Mover(root, "mover2");
    effectTemplate->mOrvanePtcMoveScript03 = Mover(root, "mover3");
    GameObject* bomb = GameObject::Create("bomb", root);
    effectTemplate->m_particleSystem_bomb = bomb->AddComponent<ParticleSystem>();

    // The lender stays inactive until its pool and template are assigned, so it is first enabled
    // with both fields set.
    lenderObject->SetActive(false);
    lender = lenderObject->AddComponent<CoinAnimationCSMonoBehaviour>();
    lender->m_GPool = parking;
    lender->m_GTemplate = effectTemplate;
    lenderObject->SetActive(true);
    // The depths 7 and 9 differ from the -200 the tests expect, so a depth taken over from the
    // origin or the target would show up.
    origin->GetTransform()->SetPosition({30, 40, 7});
    target->GetTransform()->SetPosition({-100, 200, 9});
  }

  // World space lets particle positions be compared with targetPosition directly. Emission is off,
  // so the particles to count are the ones a test puts in.
  static OrvanePtcMoveScript* Mover(GameObject* root, const char* name) {
    GameObject* object = GameObject::Create(name, root);
    auto* system = object->AddComponent<ParticleSystem>();
    system->GetMain().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    system->GetMain().loop = false;
    system->GetMain().playOnAwake = false;
    system->GetEmission().enabled = false;
    return object->AddComponent<OrvanePtcMoveScript>();
  }

  static std::vector<OrvanePtcMoveScript*> Movers(OrvaneCoinParticleSystem* effect) {
    return {effect->mOrvanePtcMoveScript01.Get(), effect->mOrvanePtcMoveScript02.Get(),
            effect->mOrvanePtcMoveScript03.Get()};
  }

  GameObject* parking = GameObject::Create("pool");
  GameObject* lenderObject = GameObject::Create("lender");
  GameObject* origin = GameObject::Create("origin");
  GameObject* target = GameObject::Create("target");
  OrvaneCoinParticleSystem* effectTemplate = nullptr;
  CoinAnimationCSMonoBehaviour* lender = nullptr;
};

TEST_F(CoinFlyTest, CoinCountsScaleAboveTwenty) {
  struct Case {
    int asked, coins;
  };
  // The expected counts are the asked number up to 20, then asked / 10 + 9 in whole numbers,
  // capped at 80. So 21 gives 2 + 9 = 11, fewer than 20 does; 709 gives 79, 710 reaches the cap
  // exactly, and 100000 stays at 80. A negative number passes through CoinCount unchanged, but
  // becomes 0 as a particle limit below.
  for (const Case& c : std::vector<Case>{
           {0, 0}, {20, 20}, {21, 11}, {30, 12}, {200, 29}, {709, 79}, {710, 80}, {100000, 80}, {-3, -3}}) {
    EXPECT_EQ(OrvaneCoinParticleSystem::CoinCount(c.asked), c.coins) << c.asked;
  }
  player.Tick(1, kFrame);
  OrvaneCoinParticleSystem* effect = lender->GetCoinAnimationParticleSystem();
  for (const Case& c : std::vector<Case>{{20, 20}, {21, 11}, {200, 29}, {710, 80}, {-3, 0}}) {
    effect->SetParticleSystem(origin->GetTransform(), target->GetTransform(), c.asked);
    for (OrvanePtcMoveScript* mover : Movers(effect)) {
      EXPECT_EQ(mover->GetParticleSystem()->GetMain().maxParticles, c.coins) << c.asked;
      // The buffer may be larger than the count, since the same effect takes all these counts in
      // turn and an earlier one may have needed more.
      EXPECT_GE(mover->GetBufferSize(), static_cast<std::size_t>(c.coins));
    }
  }
}

TEST_F(CoinFlyTest, SetParticleSystemPlacesTheEffectAndStartsMoversAndExplosion) {
  player.Tick(1, kFrame);
  OrvaneCoinParticleSystem* effect = lender->GetCoinAnimationParticleSystem();
  ASSERT_NE(effect, nullptr);
  EXPECT_NE(effect, effectTemplate);
  EXPECT_TRUE(effect->GetGameObject()->ActiveInHierarchy());
  // The copy's references point into the copy, and enabling hid its emitters.
  for (OrvanePtcMoveScript* mover : Movers(effect)) {
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->GetGameObject()->GetParent(), effect->GetGameObject());
    EXPECT_FALSE(mover->GetGameObject()->ActiveSelf());
  }
  EXPECT_FALSE(effect->m_particleSystem_bomb->GetGameObject()->ActiveSelf());

  EXPECT_EQ(effect->SetParticleSystem(origin->GetTransform(), target->GetTransform(), 200), effect);
  const Vector3 at = effect->GetTransform()->GetPosition();
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 40);
  EXPECT_EQ(effect->GetTransform()->GetLocalPosition().z, -200);
  for (OrvanePtcMoveScript* mover : Movers(effect)) {
    EXPECT_TRUE(mover->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(mover->IsPlaying());
    EXPECT_EQ(mover->delay, effect->explosionTime);
    EXPECT_EQ(mover->targetPosition, (Vector3{-100, 200, -200})) << "the target at the mover's own depth";
  }
  EXPECT_TRUE(effect->m_particleSystem_bomb->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(effect->m_particleSystem_bomb->IsPlaying());

  // Empty movers and no explosion are passed over; no origin leaves the effect where it is.
  effect->mOrvanePtcMoveScript02 = nullptr;
  effect->m_particleSystem_bomb = nullptr;
  // The origin is null here, so the x of 30 checked below is left over from the first call, while
  // the count still changes from 29 to 5.
  effect->SetParticleSystem(nullptr, target->GetTransform(), 5);
  EXPECT_EQ(effect->GetTransform()->GetPosition().x, 30);
  EXPECT_EQ(effect->mOrvanePtcMoveScript01->GetParticleSystem()->GetMain().maxParticles, 5);
}

TEST_F(CoinFlyTest, LentEffectsComeBackParkedAndZeroedThreeSecondsAfterLending) {
  player.Tick(1, kFrame);
  OrvaneCoinParticleSystem* effect = lender->GetCoinAnimationParticleSystem();
  effect->duration = 10;  // its flight outlasts the loan
  int finished = 0;
  // The counter has to stay at 0: taking the effect back at 3 s must not fire the callback as if
  // the flight had finished.
  effect->onFinish = [&finished] { ++finished; };
  effect->SetParticleSystem(origin->GetTransform(), target->GetTransform(), 50);
  EXPECT_EQ(lender->GetLentCount(), 1u);
  // Eleven frames are 2.75 s, one short of the limit; the twelfth makes 3 s and the loan ends in
  // that same frame.
  player.Tick(11, kFrame);
  EXPECT_EQ(lender->GetLentCount(), 1u) << "2.75 s";
  EXPECT_TRUE(effect->GetGameObject()->ActiveSelf());
  player.Tick(1, kFrame);
  EXPECT_EQ(lender->GetLentCount(), 0u) << "3 s";
  EXPECT_FALSE(effect->GetGameObject()->ActiveSelf());
  EXPECT_EQ(effect->GetTransform()->GetParent(), parking->GetTransform());
  EXPECT_EQ(effect->GetTransform()->GetLocalPosition(), (Vector3{0, 0, 0}));
  // Parking zeroes the scale too, so a scale has to be set again before the effect can be seen.
  EXPECT_EQ(effect->GetTransform()->GetLocalScale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(effect->GetTransform()->GetLocalEulerAngles(), (Vector3{0, 0, 0}));
  EXPECT_EQ(lender->GetPool().ParkedCount(), 1u);
  EXPECT_EQ(finished, 0);

  // The next loan wakes the parked effect.
  EXPECT_EQ(lender->GetCoinAnimationParticleSystem(), effect);
  EXPECT_TRUE(effect->GetGameObject()->ActiveSelf());
  EXPECT_EQ(lender->GetPool().ParkedCount(), 0u);
  EXPECT_NE(lender->GetCoinAnimationParticleSystem(), effect) << "a second loan is a new copy";
  EXPECT_EQ(lender->GetLentCount(), 2u);
}

TEST_F(CoinFlyTest, FinishIsCalledOnceAfterTheLastStart) {
  player.Tick(1, kFrame);
  OrvaneCoinParticleSystem* effect = lender->GetCoinAnimationParticleSystem();
  int finished = 0;
  effect->onFinish = [&finished] { ++finished; };
  // This flight would finish at 0.5 s, but the restart at 0.25 s moves the end to 0.75 s, which is
  // the third frame.
  effect->SetParticleSystem(origin->GetTransform(), target->GetTransform(), 10);  // duration 0.5
  player.Tick(1, kFrame);
  effect->SetParticleSystem(origin->GetTransform(), target->GetTransform(), 10);
  player.Tick(1, kFrame);
  EXPECT_EQ(finished, 0) << "0.5 s after the first start: postponed by the second";
  player.Tick(1, kFrame);
  EXPECT_EQ(finished, 1) << "0.5 s after the second start";
  effect->OnFinish();
  player.Tick(4, kFrame);
  EXPECT_EQ(finished, 1) << "called and forgotten";

  // A callback that starts the next flight keeps the callback it set.
  int next = 0;
  // The callback assigns onFinish while it is running. OnFinish therefore has to empty the field
  // before it makes the call; emptying it afterwards would wipe out the inner callback, and the
  // second OnFinish would leave next at 0.
  effect->onFinish = [&] { effect->onFinish = [&next] { ++next; }; };
  effect->OnFinish();
  effect->OnFinish();
  EXPECT_EQ(next, 1);
}

TEST_F(CoinFlyTest, SteeredParticlesReachTheTargetAtTheEndOfTheirLife) {
  player.Tick(1, kFrame);
  OrvaneCoinParticleSystem* effect = lender->GetCoinAnimationParticleSystem();
  effect->SetParticleSystem(origin->GetTransform(), target->GetTransform(), 10);
  OrvanePtcMoveScript* mover = effect->mOrvanePtcMoveScript01.Get();
  ParticleSystem* system = mover->GetParticleSystem();
  const Vector3 aim = mover->targetPosition;
  // Delay 0.5 (the explosion time): a young particle and one that is already steered.
  Particle young;
  young.position = {1, 1, -200};
  young.velocity = {4, 0, 0};
  young.startLifetime = 3;
  // Age is startLifetime minus remainingLifetime: 3 - 2.75 = 0.25 s, still under the delay of 0.5.
  young.remainingLifetime = 2.75f;
  Particle old;
  old.position = {50, -20, -200};
  old.velocity = {0, 9, 0};
  old.startLifetime = 3;
  // Already 1 s old, past the delay, so its own velocity must give way to one that leads to the
  // target. It dies 0.75 s before the young one, which makes its death visible as a count of 1.
  old.remainingLifetime = 2;
  const std::vector<Particle> start = {young, old};
  system->SetParticles(start);

  player.Tick(1, kFrame);
  ASSERT_EQ(system->GetParticleCount(), 2);
  const Particle& flown = system->GetParticles()[0];
  EXPECT_EQ(flown.velocity, (Vector3{4, 0, 0})) << "younger than the delay: its own velocity";
  EXPECT_TRUE(Near(flown.position, {2, 1, -200}));

  Particle last = system->GetParticles()[1];
  // While two particles are alive the old one is at index 1. It has 1.75 s left after the first
  // frame, so it dies seven frames on; the bound of 40 only keeps a failure from looping forever.
  for (int frame = 0; frame < 40 && system->GetParticleCount() == 2; ++frame) {
    last = system->GetParticles()[1];
    // Steering keeps the velocity equal to the remaining way divided by the remaining life, so
    // position plus velocity times remaining life gives the target in each frame.
    EXPECT_TRUE(Near(last.position + last.velocity * last.remainingLifetime, aim, 0.01f))
        << "every frame aimed to arrive when its life ends";
    player.Tick(1, kFrame);
  }
  EXPECT_EQ(system->GetParticleCount(), 1) << "the old one died";
  EXPECT_FLOAT_EQ(last.remainingLifetime, kFrame) << "its last frame alive";
  EXPECT_TRUE(Near(last.position + last.velocity * kFrame, aim, 0.01f)) << "where its last step ends";
}

TEST_F(CoinFlyTest, DestroyedEffectsAreForgottenAndParkedOnesSkipped) {
  player.Tick(1, kFrame);
  OrvaneCoinParticleSystem* destroyed = lender->GetCoinAnimationParticleSystem();
  OrvaneCoinParticleSystem* kept = lender->GetCoinAnimationParticleSystem();
  // This effect goes while it is on loan, so its loan is still open. When the 3 s are up, the loan
  // has to be dropped without using the dead object: no error is logged and only the other effect
  // is parked.
  engine::Destroy(destroyed->GetGameObject());
  player.Tick(12, kFrame);
  EXPECT_EQ(lender->GetLentCount(), 0u);
  EXPECT_EQ(lender->GetPool().ParkedCount(), 1u) << "only the live one was parked";
  EXPECT_EQ(console.Count(engine::LogType::Error), 0u);

  // A parked effect that a scene change took: the next loan makes a fresh copy.
  engine::DestroyImmediate(kept->GetGameObject());
  // The parked effect is dead but was still counted by the pool. The loan has to notice that, drop
  // the entry and copy the template instead, which leaves the parked count at 0.
  OrvaneCoinParticleSystem* fresh = lender->GetCoinAnimationParticleSystem();
  ASSERT_TRUE(engine::IsAlive(fresh));
  EXPECT_TRUE(fresh->GetGameObject()->ActiveSelf());
  EXPECT_EQ(lender->GetPool().ParkedCount(), 0u);
}

TEST_F(CoinFlyTest, APoolWithoutRootOrTemplateMakesItsOwnAndRefusesNothing) {
  club::QueuedComponentPool<OrvaneCoinParticleSystem> pool("OrvaneCoinParticleSystem");
  pool.Release(nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "t is null"), 1u);

  OrvaneCoinParticleSystem* item = pool.Get();
  ASSERT_NE(item, nullptr);
  ASSERT_NE(pool.GetTemplate(), nullptr);
  EXPECT_EQ(pool.GetTemplate()->GetGameObject()->GetName(), "T_OrvaneCoinParticleSystem");
  EXPECT_NE(item, pool.GetTemplate());
  EXPECT_TRUE(item->GetGameObject()->ActiveSelf());

  pool.Release(item);
  // The pool makes its own root as well, under the same name as its template. The root's zero
  // scale leaves whatever is parked below it without size.
  ASSERT_NE(pool.GetRoot(), nullptr);
  EXPECT_EQ(pool.GetRoot()->GetName(), "T_OrvaneCoinParticleSystem");
  EXPECT_EQ(pool.GetRoot()->GetTransform()->GetLocalScale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(item->GetTransform()->GetParent(), pool.GetRoot()->GetTransform());
  EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
  EXPECT_EQ(pool.Get(), item);
}

TEST_F(CoinFlyTest, TheDriverFliesTwoHundredCoinsOnASpacePress) {
  GameObject* driverObject = GameObject::Create("driver");
  // The driver stands away from the world origin, so an effect placed in local instead of world
  // coordinates would end up at x 35, not 30.
  driverObject->GetTransform()->SetPosition({5, 5, 0});
  auto* driver = driverObject->AddComponent<club::CoinFlyTestDriver>();
  driver->mCoinAnimationCsMonoBehaviour = lender;
  driver->m_TOrigin = origin->GetTransform();
  driver->m_TTarget = target->GetTransform();
  player.Tick(2, kFrame);
  EXPECT_EQ(lender->GetLentCount(), 0u);
  engine::Input::FeedKey(engine::KeyCode::Space, true);
  player.Tick(1, kFrame);
  ASSERT_EQ(lender->GetLentCount(), 1u);
  ASSERT_EQ(driverObject->GetTransform()->GetChildCount(), 1u);
  engine::Transform* flown = driverObject->GetTransform()->GetChild(0);
  auto* effect = flown->GetGameObject()->GetComponent<OrvaneCoinParticleSystem>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(flown->GetLocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(flown->GetPosition().x, 30);
  EXPECT_EQ(flown->GetLocalPosition().z, -200);
  EXPECT_EQ(effect->mOrvanePtcMoveScript01->GetParticleSystem()->GetMain().maxParticles, 29);
  // The key is never released, so these frames see it held. They add only 0.5 s, which keeps the
  // first loan open and makes a count of 1 mean that no second one was made.
  player.Tick(2, kFrame);
  EXPECT_EQ(lender->GetLentCount(), 1u) << "held, not pressed again";
}

}  // namespace
