// The video components of panels over the video-player package: what they open, when the
// surface shows, and the numbers they report to a Lua function.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assets/video/OrvaneAVComponentScript.h"
#include "assets/video/PigVedio.h"
#include "assets/video/RobotVideo.h"
#include "assets/video/VideoComponentTypes.h"
#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "tests/assets/video/PigVideoScene.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

using video::EventType;

// The members stand in an order that matters: they are destroyed in reverse, so the Lua state goes
// first and the temporary folder, which the asset paths point into, goes last.
class VideoComponentsTest : public ::testing::Test {
 protected:
  // The paths point into this test's own folder, and the one clip written there is
  // "video/intro.mp4", so any other name under "streaming" counts as missing.
  VideoComponentsTest() {
    engine::Application::SetStreamingAssetsPath(dir.Path() / "streaming");
    engine::Application::SetPersistentDataPath(dir.Path() / "persistent");
    RegisterVideoComponentTypes();
    // Lua collects the codes in one global table; reports of 3, then 1, then 2 read back as
    // "3,1,2", and an empty table as "".
    lua.DoString("codes = {} function record(code) codes[#codes + 1] = code end "
                 "function joined() return table.concat(codes, ',') end");
    WriteShippedClip(dir.Path() / "streaming");
  }
  // The holder is made from the value on top of the stack before that value is popped, so the
  // stack ends as high as it began.
  bridge::FunctionHolder Record() {
    lua_State* L = lua.GetMain();
    lua.PushGlobal(L, "record");
    bridge::FunctionHolder function = lua.MakeFunction(L, -1);
    lua_pop(L, 1);
    return function;
  }
  std::string Codes() { return lua.CallGlobal<std::string>("joined"); }
  void ClearCodes() { lua.DoString("codes = {}"); }
  // Every event kind the player knows, one after another.
  static void FireAll(video::MediaPlayer* player) {
    // The bound is inclusive, and it relies on FinishedBuffering having the highest value: a kind
    // numbered above it would not be fired.
    for (int kind = 0; kind <= static_cast<int>(EventType::FinishedBuffering); ++kind) {
      player->FireEvent(static_cast<EventType>(kind),
                        kind == static_cast<int>(EventType::Error) ? video::ErrorCode::LoadFailed : video::ErrorCode::None);
    }
  }
  void Frames(int count) { player.Tick(count, 1.0 / 30); }

  test_support::TempDir dir;
  test_support::ConsoleCapture console{false};
  engine::Player player;
  bridge::LuaState lua;
};

// Follows one component from wiring to destruction; the listener count shows when it is attached
// to the player.
TEST_F(VideoComponentsTest, PigVedioOpensAShippedVideoAndShowsTheSurfaceAtTheFirstFrame) {
  const auto [root, media, shown, surface, pig] = MakePigVideoScene();
  // Both references are set while the root is inactive, because activation is when the component
  // subscribes to the player. The count of 1 below depends on this order.
  pig->m_PlayingPlayer = media;
  pig->rawImage = surface;
  root->SetActive(true);
  EXPECT_EQ(media->Events().GetListenerCount(), 1u);

  // The bare name becomes a path below the streaming folder: "intro" gives "video/intro.mp4". The
  // second argument is the loop flag.
  pig->Play("intro", false);
  EXPECT_EQ(media->GetMediaLocation(), video::FileLocation::RelativeToStreamingAssetsFolder);
  EXPECT_EQ(media->GetMediaPath(), "video/intro.mp4");
  EXPECT_EQ(std::filesystem::path(media->GetResolvedPath()), dir.Path() / "streaming/video/intro.mp4");
  EXPECT_FALSE(media->GetLoop());
  // Ready and started are fired by hand to show that neither is enough to reveal the surface; it
  // stays hidden until a frame has been decoded.
  media->FireEvent(EventType::ReadyToPlay);
  media->FireEvent(EventType::Started);
  EXPECT_FALSE(shown->ActiveSelf());
  Frames(1);  // auto-play: the first frame is decoded in this frame's update
  EXPECT_TRUE(shown->ActiveSelf());
  ASSERT_NE(media->GetControl(), nullptr);
  EXPECT_TRUE(media->GetControl()->IsPlaying());
  pig->PlayEnd();

  // The third argument turns auto-play off, so after two frames the clip is open but not playing.
  pig->Play("intro", true, false);
  EXPECT_TRUE(media->GetLoop());
  Frames(2);
  EXPECT_FALSE(media->GetControl()->IsPlaying());

  // Destroying the component has to take its listener off the player, which lives on and would
  // otherwise keep a handler for a dead object.
  engine::DestroyImmediate(pig);
  EXPECT_EQ(media->Events().GetListenerCount(), 0u);
}

// Fires the same events at both components, first without a callback, then with one, and last with
// a released one.
TEST_F(VideoComponentsTest, BothComponentsReportTheirOwnCodesAndNothingWithoutACallback) {
  engine::GameObject* robotObject = engine::GameObject::Create("robot");
  auto* robot = robotObject->AddComponent<RobotVideo>();
  // RobotVideo has no player until its first frame has run, so the assertion below would fail
  // without this tick.
  Frames(1);  // started: it made its own player
  ASSERT_NE(robot->mediaPlayer.Get(), nullptr);
  FireAll(robot->mediaPlayer.Get());  // no callback: ignored

  engine::GameObject* avObject = engine::GameObject::Create("av");
  auto* avMedia = avObject->AddComponent<video::MediaPlayer>();
  auto* av = avObject->AddComponent<OrvaneAVComponentScript>();
  // Unlike RobotVideo, this component takes the player that already sits on its object, and does
  // so as soon as it is added. That is why the player is added first.
  EXPECT_EQ(av->mediaPlayer.Get(), avMedia);
  FireAll(avMedia);
  EXPECT_EQ(Codes(), "");

  // Events in kind order: metadata, ready, started, first frame, finished, closing, error, ...
  const std::map<std::string, std::string> expected = {{"robot", "3,1,2"}, {"av", "1,2,3,4"}};
  // FireAll uses a fixed order, so the string checks the order as well as the codes: the robot
  // reports 3 before 1. Kinds without a code add nothing.
  robot->RegisterCallback(Record());
  FireAll(robot->mediaPlayer.Get());
  EXPECT_EQ(Codes(), expected.at("robot"));
  // Both components record into the same table, so the robot's codes must go before the other
  // component is checked.
  ClearCodes();
  av->RegisterCallback(Record());
  FireAll(avMedia);
  EXPECT_EQ(Codes(), expected.at("av"));

  // A released function is no callback.
  ClearCodes();
  // The component still holds the function after this, so it has to notice for itself that the
  // function was disposed.
  robot->callback->Dispose();
  FireAll(robot->mediaPlayer.Get());
  EXPECT_EQ(Codes(), "");
}

// Covers the calls made before a player exists, then a reset, which must replace the player and
// carry the path, callback and surface over to the new one.
TEST_F(VideoComponentsTest, RobotVideoResetOpensTheNewPathOnAFreshPlayer) {
  engine::GameObject* root = engine::GameObject::Create("robot");
  engine::GameObject* child = engine::GameObject::Create("surface", root);
  auto* surface = child->AddComponent<video::VideoSurface>();
  auto* robot = root->AddComponent<RobotVideo>();
  EXPECT_EQ(robot->GetTimeMs(), 0.0);
  robot->Play();  // no player yet: nothing
  robot->Seek(1);
  // The surface is handed over before there is a player; it is connected once the first frame has
  // made one.
  robot->AddDisplayUgui(child);

  const std::string first = (dir.Path() / "persistent/first.mp4").string();
  // A path set before the first frame is opened by the player which that frame creates.
  robot->SetVideoPath(first);
  Frames(1);
  // Held as a Ref and not as a raw pointer, so that it can be tested after the reset has destroyed
  // the player.
  engine::Ref<video::MediaPlayer> old = robot->mediaPlayer;
  ASSERT_TRUE(old);
  EXPECT_EQ(old->GetResolvedPath(), first);
  EXPECT_EQ(surface->GetMediaPlayer(), old.Get());

  robot->RegisterCallback(Record());
  const std::string second = "file://" + (dir.Path() / "streaming/video/intro.mp4").string();
  robot->SetVideoPath(second);
  // Everything below is checked without a frame in between: the old player is gone and its
  // successor connected by the time this returns.
  robot->ResetMediaPlayer();
  EXPECT_FALSE(old);
  video::MediaPlayer* fresh = robot->mediaPlayer.Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(root->GetComponents<video::MediaPlayer>().size(), 1u);
  EXPECT_EQ(fresh->GetMediaLocation(), video::FileLocation::AbsolutePathOrURL);
  EXPECT_EQ(std::filesystem::path(fresh->GetResolvedPath()), dir.Path() / "streaming/video/intro.mp4");
  EXPECT_TRUE(fresh->GetAutoOpen());
  EXPECT_EQ(robot->displayUGUI.Get(), surface);
  EXPECT_EQ(surface->GetMediaPlayer(), fresh);

  Frames(1);  // opened without auto-play: ready, nothing reported yet
  EXPECT_EQ(Codes(), "");
  robot->Play();
  Frames(2);
  // The callback was registered before the reset, so these codes also show that it now listens to
  // the new player.
  EXPECT_EQ(Codes(), "3,1");
  robot->Seek(4.5f);
  // The time comes back in the unit that Seek takes: 4.5 in, 4.5 out. The value is exact in
  // binary, so the step from float to double loses nothing.
  EXPECT_DOUBLE_EQ(robot->GetTimeMs(), 4.5);

  engine::GameObject* other = engine::GameObject::Create("other");
  auto* otherSurface = engine::GameObject::Create("inner", other)->AddComponent<video::VideoSurface>();
  // The surface sits on a child of the object passed in, so the lookup has to search below it.
  robot->AddDisplayUgui(other);
  EXPECT_EQ(otherSurface->GetMediaPlayer(), fresh);
}

TEST_F(VideoComponentsTest, OrvaneLoadsWithoutPlayingAndResetsWithItsSettings) {
  engine::GameObject* root = engine::GameObject::Create("av");
  auto* media = root->AddComponent<video::MediaPlayer>();
  auto* surface = root->AddComponent<video::VideoSurface>();
  auto* av = root->AddComponent<OrvaneAVComponentScript>();
  // The surface on the same object is picked up when the component is added, which is why it is
  // created before the component.
  EXPECT_EQ(av->displayUGUI.Get(), surface);
  EXPECT_EQ(av->GetTimeMs(), 0.0);

  av->RegisterCallback(Record());
  EXPECT_TRUE(av->LoadVideo(2, "video/intro.mp4", true));
  EXPECT_TRUE(media->GetLoop());
  Frames(3);
  ASSERT_NE(media->GetControl(), nullptr);
  EXPECT_FALSE(media->GetControl()->IsPlaying());
  // Three frames are enough to open the clip, and opening alone reports one code; playing would
  // have added more.
  EXPECT_EQ(Codes(), "1");
  // A location number that is not accepted is turned down through the return value, without an
  // exception.
  EXPECT_FALSE(av->LoadVideo(9, "video/intro.mp4", false));

  EXPECT_TRUE(av->LoadVideo(2, "video/intro.mp4", false));
  av->Play();
  Frames(2);
  av->Seek(3);
  EXPECT_DOUBLE_EQ(av->GetTimeMs(), 3.0);
  // Goes back from 3 to 0 and, with true, leaves the clip paused there.
  av->RePlay(true);
  EXPECT_DOUBLE_EQ(av->GetTimeMs(), 0.0);
  EXPECT_TRUE(media->GetControl()->IsPaused());
  av->Stop();

  av->SetVideoPath("video/intro.mp4");
  av->ResetMediaPlayer();
  video::MediaPlayer* fresh = av->mediaPlayer.Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, media);
  EXPECT_EQ(fresh->GetMediaLocation(), video::FileLocation::RelativeToStreamingAssetsFolder);
  EXPECT_EQ(fresh->GetMediaPath(), "video/intro.mp4");
  EXPECT_FALSE(fresh->GetAutoOpen());
  EXPECT_EQ(fresh->GetFallbackStereoPacking(), video::StereoPacking::TopBottom);
  EXPECT_EQ(fresh->GetPlatformOptions().audioOutput, video::AudioOutput::Engine);
  EXPECT_EQ(surface->GetMediaPlayer(), fresh);

  // A missing file is an error event, which scripts do not see.
  ClearCodes();
  // True means only that the load was started. The missing file shows up later as an event, so the
  // result differs from that of the refused location above.
  EXPECT_TRUE(av->LoadVideo(2, "video/missing.mp4", false, true));
  Frames(2);
  EXPECT_EQ(Codes(), "");
  EXPECT_EQ(av->GetTimeMs(), 0.0);

  // With the player gone, LoadVideo throws, while Play, RePlay and Stop return quietly.
  engine::DestroyImmediate(fresh);
  EXPECT_THROW(av->LoadVideo(2, "video/intro.mp4", false), engine::NullReferenceError);
  av->Play();
  av->RePlay(false);
  av->Stop();
}

TEST_F(VideoComponentsTest, TemplatesCarryTheComponentsWithTheirReferences) {
  engine::GameObject* root = engine::GameObject::Create("panel");
  // An inactive template keeps its component from subscribing, which is why its own player still
  // has no listener at the end.
  root->SetActive(false);
  auto* media = root->AddComponent<video::MediaPlayer>();
  engine::GameObject* shown = engine::GameObject::Create("surface", root);
  auto* surface = shown->AddComponent<video::VideoSurface>();
  auto* pig = root->AddComponent<PigVedio>();
  pig->m_PlayingPlayer = media;
  pig->rawImage = surface;
  auto* robot = root->AddComponent<RobotVideo>();
  robot->videoPath = "/v/a.mp4";
  robot->timeMs = 2.5f;

  // References within the copied tree must lead to the copies: the new component listens to the
  // new player, not to the template's. Plain fields such as the path and the time are copied by
  // value.
  engine::GameObject* copy = engine::Instantiate(root);
  copy->SetActive(true);
  auto* pigCopy = copy->GetComponent<PigVedio>();
  auto* mediaCopy = copy->GetComponent<video::MediaPlayer>();
  ASSERT_NE(pigCopy, nullptr);
  EXPECT_EQ(pigCopy->m_PlayingPlayer.Get(), mediaCopy);
  EXPECT_NE(pigCopy->rawImage.Get(), surface);
  EXPECT_EQ(mediaCopy->Events().GetListenerCount(), 1u);
  EXPECT_EQ(media->Events().GetListenerCount(), 0u);
  EXPECT_EQ(copy->GetComponent<RobotVideo>()->videoPath, "/v/a.mp4");
  EXPECT_EQ(copy->GetComponent<RobotVideo>()->timeMs, 2.5f);
}

}  // namespace
}  // namespace club::test
