// Particle systems as the effect components read them: lifetimes, the count limit, one-shot ends,
// children, the particle list and the stop notice.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/media/Media.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using engine::Particle;
using engine::ParticleSystem;

// Runs particle systems frame by frame and checks how many particles exist and in which state the
// system is. Most tests start from NewSystem, set the main and emission modules, then call Play or
// Emit and let the Player tick. Emit adds particles at once, while rates and bursts need ticks on
// a playing system. Frame steps of 0.25 s and 0.5 s are exact in binary, so births and deaths fall
// on known frames.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // A stopped, empty system that emits only what a test asks for.
  ParticleSystem* NewSystem(engine::GameObject* parent = nullptr) {
    auto* system = engine::GameObject::Create("Fx", parent)->AddComponent<ParticleSystem>();
    // A new system plays as soon as it is added, so it is stopped and emptied first. False leaves
    // child systems alone.
    system->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    system->GetEmission().rateOverTime = 0;
    // Without a shape, particles start at the emitter's origin and fly straight forward, which
    // makes positions predictable.
    system->GetShape().enabled = false;
    return system;
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(ParticleSystemTest, PlaysOnAwakeWithARenderer) {
  auto* system = engine::GameObject::Create("Fx")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(system->IsPlaying());
  // The test adds only the system; its renderer comes with it, and just one of them.
  EXPECT_NE(system->GetRenderer(), nullptr);
  EXPECT_EQ(system->GetGameObject()->GetComponents<engine::ParticleSystemRenderer>().size(), 1u);
  player.Tick(4, 0.25);  // 10 a second
  EXPECT_EQ(system->GetParticleCount(), 10);
}

TEST_F(ParticleSystemTest, ParticlesLiveForTheirStartLifetime) {
  struct Case {
    float lifetime;
    int frames;  // of 0.25 s after the burst
    int alive;
  };
  // A particle is gone in the frame that uses up its lifetime: with 1 s, 3 frames leave 0.25 s and
  // the fourth removes it.
  const Case cases[] = {{1.0f, 0, 5}, {1.0f, 1, 5}, {1.0f, 3, 5}, {1.0f, 4, 0},
                        {0.5f, 1, 5}, {0.5f, 2, 0}, {2.0f, 7, 5}, {2.0f, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lifetime " << c.lifetime << " frames " << c.frames);
    ParticleSystem* system = NewSystem();
    system->GetMain().startLifetime = c.lifetime;
    // The system loops, so the cycle is made longer than the test; otherwise the burst would come
    // again and spoil the count.
    system->GetMain().duration = 100;
    system->GetEmission().bursts = {{0, 5}};
    system->Play();
    // Particles don't age in the frame that emits them, so the remaining lifetime is counted from
    // after this tick.
    player.Tick(1, 0.25);  // the burst
    ASSERT_EQ(system->GetParticleCount(), 5);
    player.Tick(c.frames, 0.25);
    EXPECT_EQ(system->GetParticleCount(), c.alive);
    if (c.alive > 0) {
      const Particle& first = system->GetParticles().front();
      EXPECT_FLOAT_EQ(first.startLifetime, c.lifetime);
      EXPECT_FLOAT_EQ(first.remainingLifetime, c.lifetime - 0.25f * static_cast<float>(c.frames));
    }
  }
}

TEST_F(ParticleSystemTest, CountLimitCapsEmissionAndSetParticles) {
  ParticleSystem* system = NewSystem();
  system->GetMain().maxParticles = 3;
  system->Emit(10);
  EXPECT_EQ(system->GetParticleCount(), 3);
  std::vector<Particle> many(8);
  // A particle without remaining lifetime would not survive, so the list is given some before it
  // is set.
  for (Particle& p : many) p.remainingLifetime = 1;
  system->SetParticles(many);
  EXPECT_EQ(system->GetParticleCount(), 3);
  // The second argument limits how many entries are taken, here 2 of 8, below the cap of 3.
  system->SetParticles(many, 2);
  EXPECT_EQ(system->GetParticleCount(), 2);
  // Lowering the limit stops new particles but does not remove the two already there.
  system->GetMain().maxParticles = 0;
  system->Emit(1);
  EXPECT_EQ(system->GetParticleCount(), 2);
}

TEST_F(ParticleSystemTest, ParticlesMoveBySettableVelocityAndDieWithoutLifetime) {
  ParticleSystem* system = NewSystem();
  system->GetMain().startSpeed = 2;
  system->GetMain().startLifetime = 10;
  system->Emit(2);
  std::vector<Particle> particles(4);
  // The buffer may be larger than needed; the return value says how many entries were filled.
  ASSERT_EQ(system->GetParticles(particles), 2);
  EXPECT_EQ(particles[0].velocity, (engine::Vector3{0, 0, 2}));  // the shape is off: forward
  particles[0].velocity = {1, 0, 0};
  particles[1].remainingLifetime = 0;
  // The edits so far touched only the copied list, and this call hands them to the system.
  system->SetParticles(particles, 2);
  // One second at one unit per second moves the first particle to x = 1. The second had no
  // lifetime left and is gone.
  player.Tick(2, 0.5);
  ASSERT_EQ(system->GetParticleCount(), 1);
  EXPECT_EQ(system->GetParticles()[0].position, (engine::Vector3{1, 0, 0}));
}

TEST_F(ParticleSystemTest, OneShotSystemStopsAfterItsDurationAndLastParticle) {
  struct Receiver : engine::MonoBehaviour, engine::ParticleSystemStoppedReceiver {
    int stops = 0;
    void OnParticleSystemStopped() override { ++stops; }
  };
  ParticleSystem* system = NewSystem();
  auto* receiver = system->GetGameObject()->AddComponent<Receiver>();
  system->GetMain().loop = false;
  system->GetMain().duration = 1;
  system->GetMain().startLifetime = 0.5f;
  system->GetMain().stopAction = engine::ParticleSystemStopAction::Callback;
  // The burst sits late in the cycle so that its particles outlive the emission and the two ends
  // can be told apart.
  system->GetEmission().bursts = {{0.75f, 2}};
  system->Play();
  player.Tick(3, 0.25);
  // Three frames bring the clock to 0.75 s, but a burst belongs to the frame that starts at its
  // time, so nothing is out yet.
  EXPECT_EQ(system->GetParticleCount(), 0);
  player.Tick(1, 0.25);  // the burst at 0.75 and the end of the cycle
  EXPECT_EQ(system->GetParticleCount(), 2);
  EXPECT_TRUE(system->IsPlaying());
  // The 1 s cycle is over and emission has ended, yet the system counts as playing while particles
  // live. They last 0.5 s, two more frames.
  EXPECT_FALSE(system->IsEmitting());
  player.Tick(1, 0.25);
  EXPECT_TRUE(system->IsPlaying());
  player.Tick(1, 0.25);
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_TRUE(system->IsStopped());
  EXPECT_EQ(receiver->stops, 1);
  // Further frames on a stopped system must not send the notice again.
  player.Tick(4, 0.25);
  EXPECT_EQ(receiver->stops, 1);
}

TEST_F(ParticleSystemTest, LoopingSystemRepeatsItsBursts) {
  ParticleSystem* system = NewSystem();
  system->GetMain().duration = 1;
  system->GetMain().startLifetime = 100;
  system->GetEmission().bursts = {{0, 3}};
  system->Play();
  // Twelve frames end at 3 s. The burst due at that moment belongs to the next frame, so 3 x 3 = 9
  // particles exist, and their long lifetime keeps them from dying meanwhile.
  player.Tick(12, 0.25);  // cycles starting at 0, 1 and 2
  EXPECT_EQ(system->GetParticleCount(), 9);
  EXPECT_TRUE(system->IsPlaying());
  system->Stop();
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_EQ(system->GetParticleCount(), 9);  // they live on
  system->Clear();
  EXPECT_EQ(system->GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildrenInactiveIncluded) {
  ParticleSystem* root = NewSystem();
  ParticleSystem* child = NewSystem(root->GetGameObject());
  // This one hangs below the child, so reaching it takes more than a look at direct children.
  ParticleSystem* hidden = NewSystem(child->GetGameObject());
  hidden->GetGameObject()->SetActive(false);
  root->Play();
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_TRUE(hidden->IsPlaying());
  EXPECT_EQ(root->GetChildSystems().size(), 2u);
  // False keeps the stop to the root itself; the plain Stop afterwards takes the children along.
  root->Stop(false);
  EXPECT_TRUE(child->IsPlaying());
  root->Stop();
  EXPECT_FALSE(child->IsPlaying());
  child->Emit(2);
  root->Clear();
  EXPECT_EQ(child->GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, SimulateRestartsAndHoldsUntilPlay) {
  ParticleSystem* system = NewSystem();
  system->GetMain().startLifetime = 10;
  system->GetEmission().rateOverTime = 4;
  system->Play();
  player.Tick(4, 0.25);
  EXPECT_EQ(system->GetParticleCount(), 4);
  // A restart with zero time throws the particles away, rewinds the clock and leaves the system
  // paused, so ticks do nothing until Play.
  system->Simulate(0, true, true);
  EXPECT_EQ(system->GetParticleCount(), 0);
  EXPECT_TRUE(system->IsPaused());
  player.Tick(2, 0.25);
  EXPECT_EQ(system->GetParticleCount(), 0);
  system->Play();
  player.Tick(2, 0.25);
  // 0.5 s at 4 a second gives 2. The clock reads 0.5 as well, counted from the restart and not
  // from the first Play.
  EXPECT_EQ(system->GetParticleCount(), 2);
  EXPECT_FLOAT_EQ(system->GetTime(), 0.5f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStartAtTheEmitter) {
  ParticleSystem* system = NewSystem();
  system->GetTransform()->SetPosition({3, 4, 5});
  system->GetMain().simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // In world space a particle stores its absolute position, so the emitter's place shows up in it.
  // In local space the same birth reads as zero, relative to the emitter.
  system->Emit(1);
  EXPECT_EQ(system->GetParticles()[0].position, (engine::Vector3{3, 4, 5}));
  system->GetMain().simulationSpace = engine::ParticleSystemSimulationSpace::Local;
  system->Emit(1);
  EXPECT_EQ(system->GetParticles()[1].position, (engine::Vector3{0, 0, 0}));
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndCopiesStartEmpty) {
  ParticleSystem* system = NewSystem();
  system->GetMain().startLifetime = 10;
  system->GetMain().startColor = {1, 0, 0, 1};
  system->Emit(3);
  // The copy takes over the settings, such as the start colour, but none of the three live
  // particles.
  engine::GameObject* copy = engine::Instantiate(system->GetGameObject());
  auto* copied = copy->GetComponent<ParticleSystem>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetMain().startColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(copied->GetParticleCount(), 0);
  // Deactivating both clears the particles and stops the system, without waiting for a tick.
  system->GetGameObject()->SetActive(false);
  EXPECT_EQ(system->GetParticleCount(), 0);
  EXPECT_FALSE(system->IsPlaying());
}

}  // namespace
