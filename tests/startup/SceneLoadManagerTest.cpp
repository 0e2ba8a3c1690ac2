// The scene switch with its progress count: a built-in scene through the engine's load (held at
// 0.9 until the count reaches 100), the first panel asked of the scripts, and the BI report.
#include <set>

#include "core/events/ClientEventHelper.h"
#include "startup/SceneLoadManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/SceneLoading.h"
#include "services/bi/BIBase.h"
#include "services/bi/BIHelper.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

// The fixture collects what a scene switch shows from outside. OnProgress fills `counters`,
// `frames` and `names` from each progress event, and the function handed to BIBase::Init fills
// `bi`. A test calls LoadScene, then RunUntilReported, and then compares these records with the
// engine's active scene and with the Lua table `calls`.
class SceneLoadManagerTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    // The manager's state, its instance and the instance kept by its MonoBehaviourSingle base are
    // dropped one by one, so that a case does not go on from the count or scene of the case
    // before.
    SceneLoadManager::ResetForTests();
    SceneLoadManager::ReleaseSingle();
    SceneLoadManager::MonoBehaviourSingle::ResetForTests();
    const auto root = dataDir.Path() / "res";
    for (const char* scene : {"City", "Arena"}) {
      std::filesystem::create_directories(root / "Scenes");
      std::ofstream(root / "Scenes" / (std::string(scene) + ".scene"))
          << R"({"kind": "scene", "roots": [{"name": "Ground"}]})";
    }
    engine::Resources::SetRoot(root);
    // ShowPanel here opens nothing: it appends the asked name to `calls`, so a test can read the
    // requests and their order through Result. The script has to be on disk before Start() runs
    // it.
    WriteScript("Main.lua", R"(
      calls = {}
      function Main() end
      function ShowPanel(name) calls[#calls + 1] = name end
    )");
    Start();
    BIBase::ResetForTests();
    BIHelper::ResetForTests();
    // From each BI event the callback keeps the value under "msg_type" and drops the rest, so `bi`
    // holds one text per report that has this key. The value must be a std::string, or any_cast
    // throws.
    BIBase::Init(
        "1.0", "unused",
        [this](std::int32_t, const std::string&, const BIBase::Dictionary& event) {
          for (const auto& [key, value] : event) {
            if (key == "msg_type") bi.push_back(std::any_cast<std::string>(value));
          }
        },
        std::nullopt);
    TessorEngine::ClientEvents::ClientEventHelper::RegisterEvent(SceneLoadManager::ProgressEvent, listener);
  }
  void TearDown() override {
    // The preparation length is static and one case raises it to 150, so it is put back here;
    // otherwise later cases would load as slowly.
    engine::SceneLoadOperation::SetPreparationFrames(1);
    engine::Resources::SetRoot({});
    BIBase::ResetForTests();
    BIHelper::ResetForTests();
    SceneLoadManager::ResetForTests();
    ScriptFixture::TearDown();
  }
  void OnProgress(TessorEngine::ClientEvents::ClientEvent& event) {
    const auto& args = *event.GetParams();
    const int counter = std::any_cast<std::int32_t>(args[0]);
    counters.push_back(counter);
    names.insert(std::any_cast<std::string>(args[1]));
    frames.push_back(engine::Time::GetFrameCount());
    // The panels and the active scene are copied at the very moment the count reaches 100. Read
    // after the run, they could not tell whether the panel request and the activation came before
    // or after that event.
    if (counter == 100) {
      panelsAt100 = Result("table.concat(calls, ' ')");
      const engine::Scene* active = engine::SceneManager::Current()->GetActiveScene();
      activeAt100 = active != nullptr ? active->GetName() : "";
    }
  }
  // Ticks at 60 frames a second until the first BI report or the frame limit; a load that never
  // reports thus ends in failed expectations and not in a hang. The two extra frames let a wrongly
  // repeated report or a late activation show up.
  void RunUntilReported(int frames = 400) {
    for (int i = 0; i < frames && bi.empty(); ++i) player.Tick(1, 1.0 / 60);
    player.Tick(2, 1.0 / 60);
  }

  TessorEngine::ClientEvents::ClientEventManager::EventDelegate listener{this,
                                                                         &SceneLoadManagerTest::OnProgress};
  std::vector<int> counters;
  std::vector<int> frames;
  std::set<std::string> names;
  std::vector<std::string> bi;
  std::string panelsAt100;
  std::string activeAt100;
};

TEST_F(SceneLoadManagerTest, ABuiltInCityCountsWithTheEngineLoadAndAsksForItsFirstPanelAt100) {
  // The engine prepares the scene over 150 frames: the count cannot run ahead of it.
  engine::SceneLoadOperation::SetPreparationFrames(150);
  ASSERT_TRUE(SceneLoadManager::BuiltInScenes().contains("City"));
  SceneLoadManager* manager = SceneLoadManager::Instance();
  const int start = engine::Time::GetFrameCount();
  manager->LoadScene("City");
  RunUntilReported();
  // Exactly 100 events, with event i carrying i + 1: no number is skipped, repeated or sent out of
  // order.
  ASSERT_EQ(counters.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(counters[static_cast<std::size_t>(i)], i + 1);
  EXPECT_EQ(names, std::set<std::string>{"City"});
  // While the engine prepared (progress p after k of 150 frames is 0.9k/150), the counter stayed at
  // or below its percent.
  for (std::size_t i = 0; i < counters.size(); ++i) {
    const int elapsed = frames[i] - start;
    if (elapsed < 150) {
      // With integer division, 75 elapsed frames allow 90 * 75 / 150 + 1 = 46; the added 1 leaves
      // room for the step in progress. Events from frame 150 on are not bound by this.
      EXPECT_LE(counters[i], 90 * elapsed / 150 + 1) << "at frame " << elapsed;
    }
  }
  EXPECT_EQ(panelsAt100, "p_citymainPanel");
  EXPECT_NE(activeAt100, "City");  // activation comes after the count
  EXPECT_EQ(engine::SceneManager::Current()->GetActiveScene()->GetName(), "City");
  EXPECT_EQ(bi, std::vector<std::string>{"loading"});
}

TEST_F(SceneLoadManagerTest, AnotherSceneCountsTo100WithoutAPanelAndTheSceneSetIsReadOnce) {
  ResourcesSetting::AssetLoadMode = ResourcesSetting::LoaderType_AssetBundle;
  // This first call makes the set from the two scene files of SetUp, so it has to come before
  // Late.scene is written.
  ASSERT_TRUE(SceneLoadManager::BuiltInScenes().contains("Arena"));
  // A scene added to the build later is not seen: the set is made once.
  std::ofstream(dataDir.Path() / "res/Scenes/Late.scene") << R"({"kind": "scene", "roots": []})";
  EXPECT_FALSE(SceneLoadManager::BuiltInScenes().contains("Late"));
  SceneLoadManager::Instance()->LoadScene("Arena");
  RunUntilReported();
  ASSERT_EQ(counters.size(), 100u);
  EXPECT_EQ(counters.back(), 100);
  EXPECT_EQ(Result("#calls"), "0");
  EXPECT_EQ(engine::SceneManager::Current()->GetActiveScene()->GetName(), "Arena");
  EXPECT_EQ(bi, std::vector<std::string>{"loading"});
  // Three refusals: a count below 100, an empty scene name, and a scene that has no first panel.
  EXPECT_FALSE(SceneLoadManager::Instance()->OpenFirstPanel(99, "City"));
  EXPECT_FALSE(SceneLoadManager::Instance()->OpenFirstPanel(100, ""));
  EXPECT_FALSE(SceneLoadManager::Instance()->OpenFirstPanel(100, "Arena"));
  SceneLoadManager::Instance()->OpenFirstPanel(100, "LaunchGame");
  // `calls` was still empty before the LaunchGame request, so the exact match also shows that the
  // three refused calls asked the scripts for nothing.
  EXPECT_EQ(Result("table.concat(calls, ' ')"), "p_loginPanel");
}

}  // namespace
}  // namespace club::test
