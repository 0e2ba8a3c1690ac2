// The web caches' and the video components' script tables used from Lua as a script author would,
// against a loopback server: when callbacks run, what a failed load tells scripts, the cache names,
// the report codes, and the misuse errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "assets/web/LoadWebImageMgr.h"
#include "assets/video/LoadWebVideoMgr.h"
#include "assets/video/OrvaneAVComponentScript.h"
#include "assets/video/PigVedio.h"
#include "assets/video/RobotVideo.h"
#include "assets/video/VideoComponentTypes.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/Texts.h"
#include "startup/LuaBinder.h"
#include "tests/assets/video/PigVideoScene.h"
#include "tests/assets/web/WebCacheFixture.h"
#include "tests/support/LuaChunks.h"

namespace club::test {
namespace {

namespace texts = bridge::texts;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Each test gets its own Lua state with the tables bound, and C++ and script look at the same
// managers. Scripts record callbacks with note, and the C++ side reads them back through joined()
// and #log.
class MediaTablesLuaTest : public WebCacheFixture {
 protected:
  MediaTablesLuaTest() {
    LoadWebImageMgr::ResetForTests();
    LoadWebVideoMgr::ResetForTests();
    engine::SystemInfo::SetSystemMemorySize(2048);
    engine::Application::SetStreamingAssetsPath(dir.Path() / "streaming");
    RegisterVideoComponentTypes();
    ClubFramework::LuaBinder::Bind(lua);
    // note stores tostring(x), so a nil argument is recorded as the word nil and still counts as
    // an entry. Comparing #log as well as the joined text therefore separates no call from a call
    // with an empty string.
    Run("log = {} function note(x) log[#log + 1] = tostring(x) end function joined() return table.concat(log, ',') end");
  }
  ~MediaTablesLuaTest() override {
    // The destructor body runs before the members are destroyed, so the managers are reset while
    // the Lua state below still exists. Script functions they may still hold must not outlive that
    // state.
    LoadWebImageMgr::ResetForTests();
    LoadWebVideoMgr::ResetForTests();
  }

  void Run(const std::string& code) { lua.DoString(code); }
  std::string Eval(const std::string& expression) { return test_support::LuaEval(lua, expression); }
  std::string ErrorOf(const std::string& code) { return test_support::LuaErrorOf(lua, code); }
  void ExpectRows(const Rows& rows) {
    for (const auto& [expression, expected] : rows) EXPECT_EQ(Eval(expression), expected) << expression;
  }
  // An expected text has to match the whole message. Code that raises no error gives an empty
  // string, which some tests use to check that a call is accepted.
  void ExpectErrors(const Rows& rows) {
    for (const auto& [code, expected] : rows) EXPECT_EQ(ErrorOf(code), expected) << code;
  }
  template <class T>
  void SetGlobal(const char* name, T* object) {
    // lua_setglobal pops the value it stores, so the object pushed here leaves the stack as it
    // was.
    lua.PushObject(lua.GetMain(), object);
    lua_setglobal(lua.GetMain(), name);
  }
  // The value is put between single quotes without escaping, so it must hold no quote, backslash
  // or line break.
  void SetString(const char* name, const std::string& value) { Run(std::string(name) + " = '" + value + "'"); }
  static LoadWebImageMgr* Manager() { return LoadWebImageMgr::Instance(); }
  bool LuaTrue(const std::string& expression) { return Eval(expression) == "true"; }

  // The cache name as the system's own tool computes it from the URL's bytes.
  static std::string Md5Sum(const std::string& text) {
    const std::string command = "printf '%s' '" + text + "' | md5sum";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    char buffer[64] = {};
    // The first 32 characters of the output are the digest in hex; the rest of the line is not
    // wanted. If the tool cannot be started the result is empty, which the length check in the
    // video test catches.
    const std::size_t read = std::fread(buffer, 1, 32, pipe);
    pclose(pipe);
    return std::string(buffer, read);
  }

  bridge::LuaState lua;
};

TEST_F(MediaTablesLuaTest, LoadImageAnswersWaitingFunctionsOnceWithOneTextureAndCachedUrlsAtOnce) {
  SetString("url", ServePng("/img/a.png", 5, 4));
  // The same function waiting twice for one URL is answered once, so three calls lead to the two
  // notes "a,b". They also share one request to the server and one texture.
  Run(R"(
    M = LoadWebImageMgr.GetInstance()
    function a(t) note('a') ta = t end
    function b(t) note('b') tb = t end
    M:LoadImage(url, a)
    M:LoadImage(url, a)
    M:LoadImage(url, b)
  )");
  EXPECT_EQ(Eval("joined()"), "");
  ASSERT_TRUE(TickUntil([&] { return Eval("#log") == "2"; }));
  // A few more frames give a surplus answer the chance to show up before the log is compared.
  Frames(3);
  ExpectRows({{"joined()", "a,b"}, {"ta ~= nil and ta == tb", "true"}, {"M == LoadWebImageMgr.Instance", "true"}});
  EXPECT_EQ(server.Requests("/img/a.png"), 1);
  // Cached: the function runs before LoadImage returns.
  Run("M:LoadImage(url, function(t) same = (t == ta) end) before = same");
  EXPECT_EQ(Eval("before"), "true");
  // The use count follows the answers, not the calls: one each for a and b and one for the cached
  // request make 3, although LoadImage was called four times.
  EXPECT_EQ(Manager()->GetCache().at(Eval("url")).GetUseCount(), 3);
  Run("M:ReleaseImage(ta) M:ReleaseImage(ta) M:ReleaseImage(ta)");
  // Three releases match the three uses. The entry stays in the cache at 0, since at() would throw
  // if it had been removed.
  EXPECT_EQ(Manager()->GetCache().at(Eval("url")).GetUseCount(), 0);
  const int frames = Manager()->GetFrameCounter();
  Run("M:ReleaseAll() M:LateUpdate()");
  EXPECT_EQ(Manager()->GetFrameCounter(), frames + 1);
}

// A script waiting for an image is always answered: with no texture when the load failed (every
// function waiting for the URL, once), as a failed video download is answered with no name; the
// next request loads it again.
TEST_F(MediaTablesLuaTest, AFailedImageIsAnsweredWithNoTextureAndALaterLoadOnceItSucceeds) {
  SetString("url", server.Url("/img/late.png"));
  // The server answers this URL successfully, but three bytes do not form an image, so the failure
  // comes from decoding and not from the request.
  SetString("broken", Serve("/img/broken.png", {1, 2, 3}));
  Run(R"(
    M = LoadWebImageMgr.GetInstance()
    function a(t) note('a:' .. (t == nil and 'nil' or 'texture')) end
    function b(t) note('b:' .. (t == nil and 'nil' or 'texture')) end
  )");
  struct Case {
    const char* what;
    // Holds the name of a Lua global, not an address. It is pasted into the script as a variable
    // and read through Eval where C++ needs its value.
    const char* url;
    const char* answers;
  };
  for (const Case& c : {Case{"a missing image", "url", "a:nil,b:nil"}, Case{"bytes that are no image", "broken", "a:nil,b:nil"}}) {
    Run(std::string("log = {} M:LoadImage(") + c.url + ", a) M:LoadImage(" + c.url + ", a) M:LoadImage(" + c.url + ", b)");
    EXPECT_EQ(Eval("joined()"), "") << c.what;
    // Waits for the load to end rather than for the answers. If an answer were missing, the
    // comparison below would report it by name instead of the wait running out.
    ASSERT_TRUE(TickUntil([&] { return !Manager()->IsLoading(Eval(c.url)); })) << c.what;
    Frames(2);
    ExpectRows({{"joined()", c.answers}, {std::string("M:ExistsFile(") + c.url + ")", "false"}});
  }
  // The address that failed before now has an image. A texture here shows that the failure was not
  // remembered and that the URL is requested again.
  ServePng("/img/late.png");
  Run("log = {} M:LoadImage(url, a)");
  ASSERT_TRUE(TickUntil([&] { return Eval("#log") == "1"; }));
  ExpectRows({{"joined()", "a:texture"}, {"M:ExistsFile(url)", "true"}, {"LoadWebImageMgr.S_ExistsFile(url)", "true"}});
}

TEST_F(MediaTablesLuaTest, PreLoadingFillsTheDiskCacheAndNilUrlsAreRefusedOrIgnoredAsEachMemberSays) {
  SetString("first", ServePng("/img/p1.png"));
  SetString("second", ServePng("/img/p2.png"));
  Run("M = LoadWebImageMgr.GetInstance()");
  ExpectRows({{"M:ExistsFile(first)", "false"}, {"LoadWebImageMgr.S_ExistsFile(second)", "false"}});
  // A nil list is accepted silently by both the instance and the static form, unlike the nil URLs
  // further down, which raise an error.
  EXPECT_EQ(ErrorOf("M:PreLoadImage(nil) LoadWebImageMgr.S_PreLoadImage(nil)"), "");
  Run("M:PreLoadImage({first}) LoadWebImageMgr.S_PreLoadImage({second})");
  ASSERT_TRUE(TickUntil([&] { return LuaTrue("M:ExistsFile(first) and M:ExistsFile(second)"); }));
  // Filling the disk cache takes no texture into memory.
  EXPECT_TRUE(Manager()->GetCache().empty());

  Run("M:RreLoadImageToDic(nil) M:RreLoadImageToDic('') LoadWebImageMgr.S_RreLoadImageToDic(nil)");
  EXPECT_TRUE(Manager()->GetCache().empty());
  EXPECT_FALSE(Manager()->IsLoading(""));
  // This variant does take the texture into memory, but nobody has asked to use it, so its entry
  // starts with a use count of 0.
  Run("M:RreLoadImageToDic(first)");
  ASSERT_TRUE(TickUntil([&] { return !Manager()->GetCache().empty() && !Manager()->IsLoading(Eval("first")); }));
  EXPECT_EQ(Manager()->GetCache().at(Eval("first")).GetUseCount(), 0);

  Run("V = LoadWebVideoMgr.GetInstance()");
  // The number given to NoOverload includes the object before the colon: M:LoadImage(first) passes
  // two arguments and M:ExistsFile(first, 1) three. Calls written with a dot and nil in the
  // object's place get the null reference text instead.
  ExpectErrors({{"M:LoadImage(nil, note)", "LoadImage: the url is nil"},
                {"M:ExistsFile(nil)", "ExistsFile: the url is nil"},
                {"LoadWebImageMgr.S_ExistsFile(nil)", "S_ExistsFile: the url is nil"},
                {"V:LoadVideo(nil, note)", "LoadVideo: the url is nil"},
                {"LoadWebVideoMgr.S_LoadVideo(nil, note)", "S_LoadVideo: the url is nil"},
                {"M:LoadImage(first)", texts::NoOverload(2)},
                {"M:ExistsFile(first, 1)", texts::NoOverload(3)},
                {"LoadWebImageMgr.LoadImage(nil, first, note)", std::string(texts::kNullReference)},
                {"V:LoadVideo(first)", texts::NoOverload(2)},
                {"LoadWebVideoMgr.LoadVideo(nil, first, note)", std::string(texts::kNullReference)}});
  EXPECT_EQ(ErrorOf("M:LoadImage(first, 5)"),
            "bad argument #3 to 'LoadImage' (System.Action_Texture2D expected, got number)");
  EXPECT_EQ(ErrorOf("M:PreLoadImage(5)"),
            "bad argument #2 to 'PreLoadImage' (string[] expected, got number)");
  EXPECT_EQ(ErrorOf("V:LoadVideo(first, {})"),
            "bad argument #3 to 'LoadVideo' (System.Action_string expected, got table)");
  // None of the refused calls above may have run note on its way to the error.
  EXPECT_EQ(Eval("joined()"), "");
}

TEST_F(MediaTablesLuaTest, LoadVideoHandsTheUrlsMd5NameOnceWrittenAndASecondCallWaitsForTheSameDownload) {
  SetString("url", Serve("/v/clip.mp4", {1, 2, 3, 4}));
  // Computed by a tool outside the code under test, so the check does not depend on the program's
  // own hashing.
  const std::string name = Md5Sum(Eval("url"));
  ASSERT_EQ(name.size(), 32u);
  Run(R"(
    V = LoadWebVideoMgr.GetInstance()
    V:LoadVideo(url, function(n) note('1:' .. n) end)
    LoadWebVideoMgr.S_LoadVideo(url, function(n) note('2:' .. n) end)
  )");
  EXPECT_EQ(Eval("joined()"), "");
  ASSERT_TRUE(TickUntil([&] { return Eval("#log") == "2"; }));
  EXPECT_EQ(Eval("joined()"), "1:" + name + ",2:" + name);
  EXPECT_EQ(server.Requests("/v/clip.mp4"), 1);
  EXPECT_TRUE(std::filesystem::exists(Persistent() / (name + ".mp4")));
  // On disk: answered before LoadVideo returns.
  Run("V:LoadVideo(url, function(n) now = n end) before = now");
  EXPECT_EQ(Eval("before"), name);

  // A failed download answers with no name; the next request downloads again.
  SetString("missing", server.Url("/v/missing.mp4"));
  Run("log = {} V:LoadVideo(missing, note)");
  // The download is watched instead of the log, so that a callback which never comes shows up in
  // the comparison and not as a timeout.
  ASSERT_TRUE(TickUntil([&] { return !LoadWebVideoMgr::Instance()->IsDownloading(Eval("missing")); }));
  Frames(2);
  // "1:" stands for one answer with an empty text. No answer would read "0:", and a nil name would
  // read "1:nil".
  EXPECT_EQ(Eval("#log .. ':' .. joined()"), "1:");
  Serve("/v/missing.mp4", {9});
  Run("log = {} V:LoadVideo(missing, note)");
  ASSERT_TRUE(TickUntil([&] { return Eval("#log") == "1"; }));
  EXPECT_EQ(Eval("joined()"), Md5Sum(Eval("missing")));
}

TEST_F(MediaTablesLuaTest, AVideoThatCannotBeWrittenIsAnsweredWithNoName) {
  // 64 KiB is far above the limit of 1024 bytes set below, so the download itself succeeds and the
  // failure comes while the file is written.
  SetString("url", Serve("/v/big.mp4", std::vector<std::uint8_t>(64 * 1024, 7)));
  {
    // The limit ends with this block. The repeated request further down must run outside it, or it
    // would fail in the same way.
    FileSizeLimit limit(1024);
    Run("LoadWebVideoMgr.S_LoadVideo(url, note)");
    ASSERT_TRUE(TickUntil([&] { return !LoadWebVideoMgr::Instance()->IsDownloading(Eval("url")); }));
    Frames(2);
  }
  EXPECT_EQ(Eval("#log .. ':' .. joined()"), "1:");
  // A partly written file must not remain, because a file on disk under this name is taken as a
  // finished download and answered at once.
  EXPECT_FALSE(std::filesystem::exists(LoadWebVideoMgr::FilePath(Eval("url"))));
  // Once the disk has room the next request stores it and hands the name.
  Run("log = {} LoadWebVideoMgr.S_LoadVideo(url, note)");
  ASSERT_TRUE(TickUntil([&] { return Eval("#log") == "1"; }));
  EXPECT_EQ(Eval("joined()"), Md5Sum(Eval("url")));
}

// The video components over the player package; scripts reach the enumerations in "video".
class VideoTablesLuaTest : public MediaTablesLuaTest {
 protected:
  VideoTablesLuaTest() {
    // The base constructor has already pointed the streaming folder at this path, so the clip
    // lands where the components look for it.
    WriteShippedClip(dir.Path() / "streaming");
  }
  // Every event kind, the error with its code, through the table's OnVideoEvent.
  void FireAllFromLua(const std::string& component) {
    // Kinds are passed through IntToEnum because OnVideoEvent refuses a plain number. They run
    // upwards from 0 to 14, so the order of the noted codes follows the order of the event kinds.
    Run("for kind = 0, 14 do local err = kind == 6 and video.ErrorCode.LoadFailed or video.ErrorCode.None " +
        component + ":OnVideoEvent(" + component + ".mediaPlayer, video.EventType.IntToEnum(kind), err) end");
  }
};

TEST_F(VideoTablesLuaTest, PigVedioPlaysAShippedVideoAndShowsItsSurfaceAtTheFirstFrame) {
  const auto [root, media, shown, surface, pig] = MakePigVideoScene();
  root->SetActive(true);
  SetGlobal("pig", pig);
  SetGlobal("media", media);
  SetGlobal("surface", surface);
  Run("pig.m_PlayingPlayer = media pig.rawImage = surface");
  EXPECT_EQ(pig->m_PlayingPlayer.Get(), media);
  ExpectRows({{"pig.rawImage == surface", "true"}, {"pig.m_PlayingPlayer == media", "true"}});

  // The short name is expanded to "video/intro.mp4" below the streaming folder, and the second
  // argument turns looping on.
  Run("pig:Play('intro', true)");
  EXPECT_EQ(media->GetMediaLocation(), video::FileLocation::RelativeToStreamingAssetsFolder);
  EXPECT_EQ(media->GetMediaPath(), "video/intro.mp4");
  EXPECT_EQ(std::filesystem::path(media->GetResolvedPath()), dir.Path() / "streaming/video/intro.mp4");
  EXPECT_TRUE(media->GetLoop());
  // Neither the start of playback nor PlayEnd makes the surface visible. Only the first ready
  // frame does.
  Run("pig:OnVideoEvent(media, video.EventType.Started, video.ErrorCode.None) pig:PlayEnd()");
  EXPECT_FALSE(shown->ActiveSelf());
  Run("pig:OnVideoEvent(media, video.EventType.FirstFrameReady, video.ErrorCode.None)");
  EXPECT_TRUE(shown->ActiveSelf());

  ExpectErrors({{"pig:Play('intro')", texts::NoOverload(2)},
                {"pig:Play('intro', nil)", "bad argument #3 to 'Play' (boolean expected, got nil)"},
                {"pig:OnVideoEvent(media, nil, video.ErrorCode.None)", std::string(texts::kNullReference)},
                {"pig:OnVideoEvent(media, video.EventType.Started, nil)", std::string(texts::kNullReference)},
                {"PigVedio.Play(nil, 'intro', true)", std::string(texts::kNullReference)}});
  EXPECT_EQ(ErrorOf("pig:OnVideoEvent(media, 3, video.ErrorCode.None)"),
            "bad argument #3 to 'OnVideoEvent' (video.EventType expected, got number)");
}

TEST_F(VideoTablesLuaTest, RobotVideoReportsThreeEventsOnlyToAFunctionAndGivesNoTimeBeforeAReadyPlayer) {
  engine::GameObject* object = engine::GameObject::Create("robot");
  auto* robot = object->AddComponent<RobotVideo>();
  SetGlobal("robot", robot);
  // Read before the first frame, when the component has no player yet. The time is then 0 and not
  // an error.
  ExpectRows({{"robot:GetTimeMs()", "0"}, {"robot.videoPath", "nil"}, {"robot.callback", "nil"}});
  Frames(1);  // started without a player: it made its own
  ASSERT_NE(robot->mediaPlayer.Get(), nullptr);
  ExpectRows({{"robot:GetTimeMs()", "0"}, {"robot.mediaPlayer ~= nil", "true"}});
  // With a nil callback the events have nobody to go to. The empty log after the whole series
  // shows that they are dropped without an error.
  Run("robot:RegisterCallback(nil) robot:Play() robot:Seek(2)");
  FireAllFromLua("robot");
  EXPECT_EQ(Eval("joined()"), "");

  Run("robot:RegisterCallback(note)");
  FireAllFromLua("robot");
  // Out of the fifteen events three are reported. The codes come out as 3, 1, 2 because they are
  // noted in the order of the kinds, not of the codes.
  EXPECT_EQ(Eval("joined()"), "3,1,2");
  Run("log = {} robot.callback = nil");
  // Fired by the player itself rather than through the table, so this also covers the route from
  // the component's own player. With the callback cleared, it must stay silent.
  robot->mediaPlayer->FireEvent(video::EventType::Started);
  EXPECT_EQ(Eval("joined()"), "");

  // A real file from an absolute path: time passes once it plays.
  const std::string path = (dir.Path() / "streaming/video/intro.mp4").string();
  // The callback is set before the player is reset and started, so the first event of the new
  // playback is noted; log[1] below must be its code 3.
  Run("robot:SetVideoPath('" + path + "') robot.callback = note robot:ResetMediaPlayer() robot:Play()");
  EXPECT_EQ(Eval("robot.videoPath"), path);
  Frames(30);
  EXPECT_EQ(Eval("robot:GetTimeMs() > 0"), "true");
  EXPECT_EQ(Eval("log[1]"), "3");
  Run("robot.timeMs = 1.1");
  // Lua keeps 1.1 as a double while the field is a float, so the comparison has to allow for the
  // rounding.
  EXPECT_FLOAT_EQ(robot->timeMs, 1.1f);
  EXPECT_EQ(ErrorOf("robot:Seek('x')"), "bad argument #2 to 'Seek' (number expected, got string)");
  // Leaving the argument out is an error, yet passing nil explicitly, as in the next line, is
  // accepted.
  EXPECT_EQ(ErrorOf("robot:AddDisplayUgui()"), texts::NoOverload(1));
  Run("robot:AddDisplayUgui(nil)");
}

TEST_F(VideoTablesLuaTest, TheAVComponentReportsFourCodesAndTakesFourOrFiveArgumentsToLoad) {
  engine::GameObject* object = engine::GameObject::Create("av");
  // The component is never told about this player. It picks up the one on its own object, which
  // lets the test read the effects directly from media.
  auto* media = object->AddComponent<video::MediaPlayer>();
  auto* av = object->AddComponent<OrvaneAVComponentScript>();
  SetGlobal("av", av);
  FireAllFromLua("av");
  Run("av:RegisterCallback(note)");
  FireAllFromLua("av");
  EXPECT_EQ(Eval("joined()"), "1,2,3,4");

  Run("log = {}");
  // With a single false the clip is loaded but neither loops nor plays, and only code 1 is
  // reported. With true, true further down it does both.
  EXPECT_EQ(Eval("av:LoadVideo(2, 'video/intro.mp4', false)"), "true");
  EXPECT_FALSE(media->GetLoop());
  Frames(2);
  ASSERT_NE(media->GetControl(), nullptr);
  EXPECT_FALSE(media->GetControl()->IsPlaying());
  EXPECT_EQ(Eval("joined()"), "1");
  EXPECT_EQ(Eval("av:LoadVideo(2, 'video/intro.mp4', true, true)"), "true");
  EXPECT_TRUE(media->GetLoop());
  Frames(2);
  EXPECT_TRUE(media->GetControl()->IsPlaying());
  EXPECT_EQ(Eval("av:GetTimeMs() > 0"), "true");
  Run("av:Stop() av:RePlay(true) av:Seek(0)");
  // A refused load answers false. An error is raised only for wrong arguments or a component
  // without a player, as checked below.
  EXPECT_EQ(Eval("av:LoadVideo(9, 'x', false)"), "false");

  const std::string invalid = texts::InvalidArguments("OrvaneAVComponentScript", "LoadVideo");
  // Counting the object itself, four or five arguments are valid, so these two calls with three
  // and six fail. The message is the general one for this method, not the overload text used by
  // the other tables.
  ExpectErrors({{"av:LoadVideo(2, 'video/intro.mp4')", invalid},
                {"av:LoadVideo(2, 'video/intro.mp4', true, true, true)", invalid},
                {"av:LoadVideo(2, 'video/intro.mp4', nil)", "bad argument #4 to 'LoadVideo' (boolean expected, got nil)"},
                {"av:LoadVideo(2, 'video/intro.mp4', true, 1)", "bad argument #5 to 'LoadVideo' (boolean expected, got number)"}});
  // Without a player: loading is refused, the rest does nothing.
  Run("av.mediaPlayer = nil");
  EXPECT_EQ(ErrorOf("av:Play() av:Stop() av:RePlay(false) av:Seek(1)"), "");
  EXPECT_EQ(Eval("av:GetTimeMs()"), "0");
  EXPECT_EQ(ErrorOf("av:LoadVideo(2, 'video/intro.mp4', false)"),
            "OrvaneAVComponentScript has no media player");
  Run("av:SetVideoPath('video/intro.mp4') av:ResetMediaPlayer()");
  // After the player was set to nil above, resetting gives the component one again, and the path
  // set just before is kept.
  EXPECT_NE(av->mediaPlayer.Get(), nullptr);
  EXPECT_EQ(Eval("av.videoPath"), "video/intro.mp4");
}

// Variables read and written on the class table have no object: the frame's nil-object error
// names each. A destroyed component's fields still read (the proxy holds them), its members fail.
TEST_F(VideoTablesLuaTest, EveryVariableWithoutAnObjectRaisesItsOwnName) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> variables = {
      {"PigVedio", {"m_PlayingPlayer", "rawImage"}},
      {"RobotVideo", {"mediaPlayer", "displayUGUI", "timeMs", "callback", "videoPath"}},
      {"OrvaneAVComponentScript", {"displayUGUI", "mediaPlayer", "callback", "videoPath"}}};
  for (const auto& [table, names] : variables) {
    for (const std::string& name : names) {
      const std::string text = "attempt to index " + name + " on a nil value";
      EXPECT_EQ(ErrorOf("local x = " + table + "." + name), text) << table;
      // Writing is checked as well as reading, and even assigning nil must raise the same text,
      // because the table has no object to store it in.
      EXPECT_EQ(ErrorOf(table + "." + name + " = nil"), text) << table;
    }
  }
  engine::GameObject* object = engine::GameObject::Create("video");
  SetGlobal("robot", object->AddComponent<RobotVideo>());
  SetGlobal("av", object->AddComponent<OrvaneAVComponentScript>());
  // Both components sit on the one object, so destroying it invalidates both script globals while
  // Lua still holds them.
  engine::DestroyImmediate(object);
  EXPECT_EQ(ErrorOf("robot:Play()"), texts::kDestroyedObject);
  EXPECT_EQ(ErrorOf("av:GetTimeMs()"), texts::kDestroyedObject);
  // Reading a field here gives the nil-object text with the field's name, whereas the method calls
  // above give the text for a destroyed object.
  EXPECT_EQ(ErrorOf("local x = robot.videoPath"), "attempt to index videoPath on a nil value");
}

}  // namespace
}  // namespace club::test
