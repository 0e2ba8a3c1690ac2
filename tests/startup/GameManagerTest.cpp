// The game manager's frame tick (frame counter, network, client events), the FPS figure over
// deterministic frames, and the quit: the tick stops and the singletons are released without making
// the ones that were never used.
#include <cmath>

#include "net/socket/NetEnvelope.h"
#include "net/socket/NetManager.h"
#include "tests/startup/StartUpFixture.h"

namespace club::test {
namespace {

using ClubFramework::GameManager;
using ::QVNetwork::NetManager;
using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

constexpr int kProbeMessage = 7700101;
constexpr int kProbeEvent = 7700102;

class GameManagerTest : public StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    game = engine::GameObject::Create("game")->AddComponent<GameManager>();
  }

  // Puts a message into the process-wide network manager's receive queue, as its worker would.
  static void InjectMessage(int id) {
    const NetEnvelope::Bytes body = NetEnvelope::Encode(id, std::nullopt);
    NetManager::funcMessageToBytes.Set([body](std::int32_t) { return body; });
    NetManager::GetInstance()->PostLocalMessage(0);
    NetManager::funcMessageToBytes.Set(&NetEnvelope::LocalNotice);
  }
  // Records "net fps=<FPS>" for the probe message and "event" for the probe client event.
  void Trace() {
    engine::Ref<GameManager> watched(game);
    NetManager::GetInstance()->Register(
        kProbeMessage,
        NetManager::MsgStreamCallbackDelegate([trace = trace, watched](int, int, BitMemStream*) {
          trace->push_back("net fps=" + std::to_string(watched ? watched->GetFPS() : -1));
        }));
    listener =
        ClientEventManager::EventDelegate([trace = trace](ClientEvent&) { trace->push_back("event"); });
    ClientEventManager::GetInstance()->AddListener(kProbeEvent, listener);
  }

  GameManager* game = nullptr;
  std::shared_ptr<std::vector<std::string>> trace = std::make_shared<std::vector<std::string>>();
  ClientEventManager::EventDelegate listener;
};

TEST_F(GameManagerTest, FpsOverDeterministicFrames) {
  struct Step {
    int frames;
    double dt;
    float fps;  // after the step
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      // 62 frames stay below the one-second interval, the 63rd passes it (1.008 s); the 0.008 s
      // left over carry into the next interval.
      {"60 Hz", {{62, 0.016, 0.0f}, {1, 0.016, 62.5f}, {62, 0.016, 62.5f}, {1, 0.016, 63.0f / 1.016f}}},
      // A long frame leaves 1.5 s, so the next frame completes an interval too.
      {"one long frame", {{1, 2.5, 0.4f}, {1, 0.016, 1.0f / 1.516f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DestroyImmediate(game->GetGameObject());
    game = engine::GameObject::Create("game")->AddComponent<GameManager>();
    for (const Step& step : c.steps) {
      player.Tick(step.frames, step.dt);
      EXPECT_NEAR(game->GetFPS(), step.fps, 1e-3f);
    }
  }
}

TEST_F(GameManagerTest, EachFrameCountsThenDrainsTheNetworkThenDeliversClientEvents) {
  Trace();
  player.Tick();  // the first frame starts the component
  InjectMessage(kProbeMessage);
  ClientEventManager::GetInstance()->PushEvent(kProbeEvent, false, 0.0f, std::nullopt);
  ASSERT_TRUE(trace->empty());

  // One frame of 1.5 s: the counter has measured 2 frames in 1.5167 s before the message is
  // handled, and the delayed event comes after the message.
  player.Tick(1, 1.5);
  ASSERT_EQ(trace->size(), 2u);
  EXPECT_EQ((*trace)[0].rfind("net fps=1.318", 0), 0u) << (*trace)[0];
  EXPECT_EQ((*trace)[1], "event");
}

TEST_F(GameManagerTest, TheFirstFrameSetsThePlayerUp) {
  engine::Application::SetTargetFrameRate(30);
  engine::Input::SetMultiTouchEnabled(true);
  engine::Screen::SetSleepTimeout(engine::Screen::kSystemSetting);
  player.Tick();
  EXPECT_EQ(engine::Application::GetTargetFrameRate(), 60);
  EXPECT_FALSE(engine::Input::IsMultiTouchEnabled());
  EXPECT_EQ(engine::Screen::GetSleepTimeout(), engine::Screen::kNeverSleep);
  EXPECT_EQ(game->GetGameObject()->GetScene(), engine::SceneManager::Current()->GetDontDestroyOnLoadScene());
}

TEST_F(GameManagerTest, QuitStopsTheTickAndReleasesOnlyLiveSingletons) {
  Trace();
  player.Tick();
  ParticleManager* particles = ParticleManager::Instance();
  GameConfigManager* config = GameConfigManager::Instance();
  ASSERT_NE(particles, nullptr);
  ASSERT_NE(config, nullptr);
  const engine::Ref<ParticleManager> particlesRef(particles);
  const engine::Ref<GameConfigManager> configRef(config);

  game->OnApplicationQuit();
  EXPECT_TRUE(game->IsQuitting());
  // Live instances are gone; every listed type is released.
  EXPECT_FALSE(particlesRef);
  EXPECT_FALSE(configRef);
  EXPECT_TRUE(ParticleManager::IsReleased());
  EXPECT_TRUE(GameConfigManager::IsReleased());
  EXPECT_TRUE(ClientEventManager::IsReleased());
  EXPECT_TRUE(LogManager::IsReleased());
  EXPECT_TRUE(LoadWebVideoMgr::IsReleased());
  // Types never used were not made on the way.
  for (const char* never :
       {"!_SceneLoadManager", "!_FaceUnityManager", "!_PermissionManager", "!_CinemaLoader",
        "!_ParticleCache", "!_ObjectCache", "!_AudioCache", "!_UIResourceManager", "!_Assets",
        "!_FirebaseManager", "!_IAPManager", "!_AdManager", "!_AgoraManager", "!_LoadWebImageMgr",
        "!_LoadWebVideoMgr",
        "!_PanelManager", "!_AudioMgr", "!_ObjectManager", "!_AssetLoader"}) {
    EXPECT_EQ(engine::GameObject::Find(never), nullptr) << never;
  }
  EXPECT_TRUE(FaceUnityManager::IsReleased());
  EXPECT_TRUE(ClubFramework::PanelManager::IsReleased());
  // The type that is not on the list stays usable.
  EXPECT_FALSE(TdManager::IsReleased());
  console.Clear();
  EXPECT_EQ(FaceUnityManager::GetInstance(), nullptr);
  EXPECT_EQ(console.CountContaining("SingletonMonoBehaviour<FaceUnityManager> is Released."), 1u);
  EXPECT_EQ(engine::GameObject::Find("!_FaceUnityManager"), nullptr);

  // The tick no longer drains the network; a second quit changes nothing.
  InjectMessage(kProbeMessage);
  player.Tick(3);
  EXPECT_TRUE(trace->empty());
  game->OnApplicationQuit();
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "is Released."), 1u);
}

}  // namespace
}  // namespace club::test
