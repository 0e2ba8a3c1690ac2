/*
 * Steps a media player through engine frames of a quarter second and compares the events it
 * raises, each tagged with its frame number, against exact lists. Opening only accepts the
 * request: its outcome, good or bad, arrives as events in a later frame, while closing and events
 * fired by hand reach listeners inside the call. The clips are dummy text files whose length and
 * size come from a JSON sidecar, so no real video data is needed. Each test gets a fresh fixture
 * with its own temporary folder, log and frame count.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/video/MediaPlayer.h"
#include "platform/video/VideoTypes.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace {

using video::ErrorCode;
using video::EventType;
using video::FileLocation;
using video::MediaPlayer;

// The parent folders come first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed at the end of the statement and can be read as soon
// as this returns; an existing file is replaced.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A player on a fresh engine, a streaming folder with "video/clip.mp4" (1 s by its sidecar), and
// a log of the events with the frame they arrived in.
class MediaPlayerTest : public ::testing::Test {
 protected:
  MediaPlayerTest() : console(false) {
    video::RegisterVideoTypes();
    // These folders are set through static calls, so each test points them at its own temporary
    // directory before a path is resolved.
    engine::Application::SetStreamingAssetsPath(dir.Path() / "streaming");
    engine::Application::SetPersistentDataPath(dir.Path() / "persistent");
    engine::Application::SetDataPath(dir.Path() / "data");
    WriteFile(dir.Path() / "streaming/video/clip.mp4", "not really a video");
    // The sidecar's name is the clip's full name plus ".json". One second makes four frames of
    // 0.25 s, which the expected frame numbers in the tests rest on.
    WriteFile(dir.Path() / "streaming/video/clip.mp4.json",
              R"({"duration": 1.0, "width": 640, "height": 360})");
    object = engine::GameObject::Create("video");
    media = object->AddComponent<MediaPlayer>();
    // With auto-open off the player opens nothing by itself in its first frame, so the log holds
    // only what a test asked for.
    media->SetAutoOpen(false);
    Listen(media);
  }

  // Adds a listener that writes into the shared log, so a test can attach it to a second player
  // too. It captures the fixture and reads the frame counter when the event arrives, not when it
  // is attached.
  void Listen(MediaPlayer* target) {
    target->Events().AddListener([this](MediaPlayer*, EventType type, ErrorCode error) {
      // An error code is appended only when there is one: code 100 in frame 1 gives "1 Error/100",
      // a plain event gives "1 Started". An event raised between runs carries the number of the
      // last finished frame.
      std::string line = std::to_string(frames) + " " + video::EventTypeName(type);
      if (error != ErrorCode::None) line += "/" + std::to_string(static_cast<int>(error));
      log.push_back(line);
    });
  }

  // The counter goes up before the tick, so events raised inside the first tick are tagged 1. A
  // step of 0.25 is exact in binary, which keeps the summed play times exact as well.
  void Run(int count) {
    for (int i = 0; i < count; ++i) {
      ++frames;
      player.Tick(1, 0.25);
    }
  }

  // Hands over the log and leaves it empty, so the next expectation covers only the events since
  // this call.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  using Lines = std::vector<std::string>;

  // Declared before the engine player and therefore destroyed after it, so the files outlast the
  // engine.
  test_support::TempDir dir;
  engine::Player player;
  test_support::ConsoleCapture console;
  engine::GameObject* object = nullptr;
  MediaPlayer* media = nullptr;
  std::vector<std::string> log;
  int frames = 0;
};

// Follows one clip through its whole life: opened, ready, started, finished and started again.
TEST_F(MediaPlayerTest, OpenAndPlayToTheEnd) {
  EXPECT_TRUE(media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/clip.mp4", true));
  ASSERT_NE(media->GetControl(), nullptr);
  EXPECT_FALSE(media->GetControl()->IsReady());
  EXPECT_TRUE(Take().empty());  // nothing arrives inside the call
  Run(1);
  EXPECT_EQ(Take(), (Lines{"1 MetaDataReady", "1 ReadyToPlay", "1 Started", "1 FirstFrameReady"}));
  EXPECT_DOUBLE_EQ(media->GetControl()->GetDuration(), 1.0);
  EXPECT_EQ(media->GetClipInfo().width, 640);
  // The frame that starts play does not advance it, so the time is still 0.0 after one frame.
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 0.0);
  Run(3);
  EXPECT_TRUE(Take().empty());
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 0.75);
  // The fourth advance reaches 1.0 s: frame 1 started at 0.0, frames 2 to 4 gave 0.75, and frame 5
  // ends the clip.
  Run(1);
  EXPECT_EQ(Take(), (Lines{"5 FinishedPlaying"}));
  EXPECT_TRUE(media->GetControl()->IsFinished());
  EXPECT_FALSE(media->GetControl()->IsPlaying());
  Run(4);
  EXPECT_TRUE(Take().empty());

  // Playing a finished clip starts it over; the first frame was reported already.
  media->Play();
  Run(1);
  EXPECT_EQ(Take(), (Lines{"10 Started"}));
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 0.0);
}

TEST_F(MediaPlayerTest, OpenWithoutAutoPlayWaitsForPlay) {
  // The location is given as a number here; 2 is the streaming assets folder, as the path table
  // further down shows.
  EXPECT_TRUE(media->OpenMedia(2, "video/clip.mp4", false));
  Run(2);
  EXPECT_EQ(Take(), (Lines{"1 MetaDataReady", "1 ReadyToPlay"}));
  EXPECT_TRUE(media->GetControl()->IsPaused());
  media->Play();
  Run(1);
  // The first frame is reported with the first play, not with readiness, so it is tagged 3
  // although the clip was ready in frame 1.
  EXPECT_EQ(Take(), (Lines{"3 Started", "3 FirstFrameReady"}));
}

TEST_F(MediaPlayerTest, LoopingClipWrapsWithoutFinishing) {
  media->SetLoop(true);
  media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/clip.mp4");
  Run(1);
  Take();
  Run(13);  // 3.25 s of play
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(media->GetControl()->IsPlaying());
  // Thirteen advances of 0.25 s give 3.25 s, which is three whole passes of the one-second clip
  // and 0.25 s of the fourth.
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 0.25);
  EXPECT_TRUE(media->GetControl()->IsLooping());
  // Switching the loop off lets the current pass finish.
  media->SetLoop(false);
  // The pass goes on from 0.25 s, so three more frames reach 1.0 s; 1 + 13 + 3 makes that frame
  // 17.
  Run(3);
  EXPECT_EQ(Take(), (Lines{"17 FinishedPlaying"}));
}

TEST_F(MediaPlayerTest, MissingFileIsAnError) {
  // The call succeeds even though the file does not exist: true only means that the path was
  // accepted. The failure comes as an event in the next frame, once, and leaves the player without
  // a control.
  EXPECT_TRUE(media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/nothing.mp4"));
  Run(3);
  EXPECT_EQ(Take(), (Lines{"1 Error/100"}));
  EXPECT_EQ(media->GetControl(), nullptr);
  EXPECT_TRUE(console.Contains("cannot open"));
  media->Play();  // nothing to play
  Run(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(MediaPlayerTest, StopHaltsWhereItIs) {
  media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/clip.mp4");
  Run(3);
  Take();
  media->Stop();
  Run(8);
  EXPECT_TRUE(Take().empty());  // no finish while stopped
  // Frame 1 started play and frames 2 and 3 advanced it, so it halts at 0.5 s; the eight stopped
  // frames add nothing.
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 0.5);
  media->Play();
  Run(3);
  // Frame 12 starts play again without advancing, frame 13 reaches 0.75 s and frame 14 the end.
  EXPECT_EQ(Take(), (Lines{"12 Started", "14 FinishedPlaying"}));

  // Rewind with pause stays at the start; without, a playing clip plays on.
  media->Rewind(true);
  Run(2);
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 0.0);
  media->Play();
  Run(2);
  media->Rewind(false);
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 0.0);
  Run(1);
  // The clip was still playing when it was rewound, so no new start frame is needed and the very
  // next frame advances it.
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 0.25);
  media->GetControl()->SeekFast(7.5);
  EXPECT_DOUBLE_EQ(media->GetControl()->GetCurrentTime(), 1.0);  // held within the clip
}

TEST_F(MediaPlayerTest, ClosingAndReopeningDropsTheOldMediasEvents) {
  // A listener that closes the media when it is ready: the rest of that update's events are dropped.
  int closer = media->Events().AddListener([](MediaPlayer* p, EventType type, ErrorCode) {
    if (type == EventType::ReadyToPlay) p->CloseMedia();
  });
  media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/clip.mp4");
  Run(2);
  EXPECT_EQ(Take(), (Lines{"1 MetaDataReady", "1 ReadyToPlay", "1 Closing"}));
  EXPECT_EQ(media->GetControl(), nullptr);
  EXPECT_TRUE(media->Events().RemoveListener(closer));
  EXPECT_FALSE(media->Events().RemoveListener(closer));

  media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/clip.mp4");
  Run(1);
  Take();
  EXPECT_TRUE(media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/clip.mp4", false));
  // Opening over open media closes the old one within the call, so the event still carries frame
  // 3. The new media's events wait for frame 4.
  EXPECT_EQ(Take(), (Lines{"3 Closing"}));
  Run(1);
  EXPECT_EQ(Take(), (Lines{"4 MetaDataReady", "4 ReadyToPlay"}));
}

TEST_F(MediaPlayerTest, EventsFiredByHandReachListenersAtOnce) {
  int removeMe = 0;
  // The lambda captures the id by reference because AddListener returns it only after the lambda
  // exists; the id is set before an event can fire. Removing a listener during its own call must
  // not disturb those after it.
  removeMe = media->Events().AddListener([&](MediaPlayer*, EventType, ErrorCode) {
    log.push_back("once");
    media->Events().RemoveListener(removeMe);
  });
  media->Events().AddListener(
      [](MediaPlayer*, EventType, ErrorCode) { throw std::runtime_error("listener failed"); });
  media->FireEvent(EventType::Error, ErrorCode::DecodeFailed);
  media->FireEvent(EventType::Stalled);
  EXPECT_EQ(Take(), (Lines{"0 Error/200", "once", "0 Stalled"}));
  // One report for each of the two events: a throwing listener is logged and neither removed nor
  // allowed to break FireEvent.
  EXPECT_EQ(console.CountContaining("listener failed"), 2u);
  // The fixture's listener and the throwing one remain.
  EXPECT_EQ(media->Events().GetListenerCount(), 2u);
}

TEST_F(MediaPlayerTest, PathKindsResolveAgainstTheAppFolders) {
  const std::string root = dir.Path().string();
  const struct {
    int location;
    std::string path;
    std::string expected;
  } cases[] = {
      {0, "/abs/movie.mp4", "/abs/movie.mp4"},
      {0, "https://example.invalid/a.mp4", "https://example.invalid/a.mp4"},
      {0, "file:///abs/movie.mp4", "/abs/movie.mp4"},
      {1, "a.mp4", root + "/a.mp4"},
      {2, "video/a.mp4", root + "/streaming/video/a.mp4"},
      {3, "a.mp4", root + "/data/a.mp4"},
      {4, "cache/a.mp4", root + "/persistent/cache/a.mp4"},
  };
  // Location 0 keeps web addresses as they are and strips the scheme from file URLs. Location 1
  // resolves to the parent of the data folder, so "a.mp4" lands directly in the root, while 2, 3
  // and 4 use the streaming, data and persistent folders.
  for (const auto& c : cases) {
    EXPECT_EQ(MediaPlayer::ResolvePath(static_cast<FileLocation>(c.location), c.path), c.expected) << c.path;
  }
  // Unlike a missing file, a location number outside 0 to 4 or an empty path is refused by the
  // call itself, and no control is made.
  EXPECT_FALSE(media->OpenMedia(5, "a.mp4"));
  EXPECT_FALSE(media->OpenMedia(-1, "a.mp4"));
  EXPECT_FALSE(media->OpenMedia(FileLocation::AbsolutePathOrURL, ""));
  EXPECT_EQ(media->GetControl(), nullptr);

  // An absolute path of a file in the persistent folder (as the web video cache leaves them).
  WriteFile(dir.Path() / "persistent/abc.mp4", "x");
  EXPECT_TRUE(media->OpenMedia(0, (dir.Path() / "persistent/abc.mp4").string(), true));
  Run(1);
  EXPECT_EQ(Take().size(), 4u);
  // This clip has no sidecar, which is no error: it opens with the default length.
  EXPECT_DOUBLE_EQ(media->GetControl()->GetDuration(), video::ClipInfo::kDefaultDurationSeconds);
}

TEST_F(MediaPlayerTest, BadSidecarGivesTheDefaultLength) {
  const struct {
    const char* text;
  } cases[] = {{"{"},
               {R"({"duration": -2})"},
               {R"({"duration": "3"})"},
               {R"([1])"},
               {R"({"duration": 1, "width": -4})"}};
  // The cases are cut-off JSON, a negative length, a length given as text, an array in place of an
  // object, and a good length beside a bad width. The last one shows that a single bad field
  // discards the whole sidecar.
  for (const auto& c : cases) {
    WriteFile(dir.Path() / "streaming/bad.mp4", "x");
    WriteFile(dir.Path() / "streaming/bad.mp4.json", c.text);
    std::string problem;
    const video::ClipInfo info = video::ClipInfo::Read(dir.Path() / "streaming/bad.mp4", &problem);
    EXPECT_DOUBLE_EQ(info.durationSeconds, video::ClipInfo::kDefaultDurationSeconds) << c.text;
    EXPECT_FALSE(info.fromSidecar);
    EXPECT_FALSE(problem.empty()) << c.text;
  }
  // The files of the last case are still on disk. A bad sidecar does not stop the clip from
  // opening and playing; it only leaves a message naming the file.
  media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "bad.mp4");
  Run(1);
  EXPECT_EQ(Take().size(), 4u);
  EXPECT_TRUE(console.Contains("bad.mp4.json"));
}

TEST_F(MediaPlayerTest, AutoOpenAtStartAndCopies) {
  engine::GameObject* other = engine::GameObject::Create("auto");
  // The object is inactive while the component is added and set up, so the player does not start
  // before its path, loop flag and listener are in place.
  other->SetActive(false);
  auto* autoPlayer = other->AddComponent<MediaPlayer>();
  autoPlayer->SetMediaPath(FileLocation::RelativeToStreamingAssetsFolder, "video/clip.mp4");
  autoPlayer->SetLoop(true);
  autoPlayer->SetFallbackStereoPacking(video::StereoPacking::TopBottom);
  autoPlayer->GetPlatformOptions().audioOutput = video::AudioOutput::Engine;
  Listen(autoPlayer);
  other->SetActive(true);
  Run(1);  // Start opens, the animation phase of the same frame loads
  EXPECT_EQ(Take(), (Lines{"1 MetaDataReady", "1 ReadyToPlay", "1 Started", "1 FirstFrameReady"}));

  engine::GameObject* copy = engine::Instantiate(other);
  auto* copied = copy->GetComponent<MediaPlayer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->GetLoop());
  EXPECT_EQ(copied->GetMediaPath(), "video/clip.mp4");
  EXPECT_EQ(copied->GetFallbackStereoPacking(), video::StereoPacking::TopBottom);
  EXPECT_EQ(copied->GetPlatformOptions().audioOutput, video::AudioOutput::Engine);
  // A copy takes over the settings but neither the opened media nor the listeners, so it does not
  // write into the log.
  EXPECT_EQ(copied->GetControl(), nullptr);
  EXPECT_EQ(copied->Events().GetListenerCount(), 0u);

  // A disabled player does not advance.
  autoPlayer->SetEnabled(false);
  Run(8);
  EXPECT_DOUBLE_EQ(autoPlayer->GetControl()->GetCurrentTime(), 0.0);
  engine::DestroyImmediate(other);
  Run(1);
}

}  // namespace

namespace {

// Writes a player's fields to JSON and reads them into another player through the registered
// entry, without a whole template around them.
TEST_F(MediaPlayerTest, TemplateFieldsRoundTrip) {
  const engine::ComponentFields::Entry* entry = engine::ComponentFields::Find("video.MediaPlayer");
  ASSERT_NE(entry, nullptr);
  media->SetMediaPath(FileLocation::RelativeToPersistentDataFolder, "a.mp4");
  media->SetLoop(true);
  media->SetFallbackStereoPacking(video::StereoPacking::LeftRight);
  engine::TemplateWriter writer(*object);
  nlohmann::json fields = nlohmann::json::object();
  entry->write(*media, fields, writer);
  // Enumerations are stored as their numbers, so renumbering them would change the meaning of
  // templates already written.
  EXPECT_EQ(fields["location"], 4);
  EXPECT_EQ(fields["stereoPacking"], 2);

  engine::GameObject* other = engine::GameObject::Create("other");
  auto* copy = other->AddComponent<MediaPlayer>();
  // The reader needs a resolver, but these fields refer to no assets, so one that finds nothing
  // will do.
  struct NoAssets : engine::AssetResolver {
    std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override {
      return nullptr;
    }
  } none;
  engine::TemplateReader reader(none);
  entry->read(*copy, fields, reader);
  EXPECT_EQ(copy->GetMediaPath(), "a.mp4");
  EXPECT_EQ(copy->GetMediaLocation(), FileLocation::RelativeToPersistentDataFolder);
  EXPECT_TRUE(copy->GetLoop());
  fields["location"] = 9;
  // A number outside the known locations is rejected with an exception instead of being cast to
  // the enumeration.
  EXPECT_THROW(entry->read(*copy, fields, reader), std::invalid_argument);
}

}  // namespace
