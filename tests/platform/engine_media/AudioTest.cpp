// Audio sources as the sound manager reads them: play, is-playing in game time, volume, pause.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/media/Media.h"
#include "tests/platform/engine_media/MediaAssets.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using engine::AudioListener;
using engine::AudioSource;

// Plays clips of known length on audio sources and checks when the source stops reporting that it
// plays. Time moves only through the Player's ticks, so the end of a clip is exact to the frame.
// Sources hold clips without owning them, which is why the tests keep the clip's shared_ptr in
// scope while it should sound. Time scale, listener volume and listener pause are static state
// shared by the sources, so a test that changes them leaves them at their normal values.
class AudioTest : public ::testing::Test {
 protected:
  // Play-on-awake is switched off so that playing starts only when a test calls Play.
  AudioSource* NewSource() {
    auto* source = engine::GameObject::Create("Sound")->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(AudioTest, IsPlayingEndsAfterTheClipLengthInGameTime) {
  struct Case {
    float length;
    bool loop;
    int frames;  // of 0.25 s after Play
    bool playing;
  };
  // Reaching the length counts as ended: a 1 s clip plays after 3 frames (0.75 s) and not after 4
  // (1 s). A loop is still going after 10 s. A clip of length zero never plays, looping or not, as
  // it has no time to fill.
  const Case cases[] = {
      {1.0f, false, 0, true},  {1.0f, false, 3, true},  {1.0f, false, 4, false},
      {1.0f, false, 9, false}, {0.5f, false, 1, true},  {0.5f, false, 2, false},
      {1.0f, true, 40, true},  {0.0f, false, 0, false}, {0.0f, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " loop " << c.loop << " frames " << c.frames);
    auto clip = media_test::MakeAudioClip("click", c.length);
    AudioSource* source = NewSource();
    source->SetClip(clip.get());
    source->SetLoop(c.loop);
    source->Play();
    player.Tick(c.frames, 0.25);
    EXPECT_EQ(source->IsPlaying(), c.playing);
  }
}

TEST_F(AudioTest, TimeScaleStretchesPlayingTime) {
  auto clip = media_test::MakeAudioClip("music", 1.0f);
  AudioSource* source = NewSource();
  source->SetClip(clip.get());
  source->Play();
  engine::Time::SetTimeScale(0.5f);
  player.Tick(7, 0.25);  // 0.875 s of game time
  EXPECT_TRUE(source->IsPlaying());
  // The eighth frame brings game time to 8 x 0.25 x 0.5 = 1 s, the clip's length.
  player.Tick(1, 0.25);
  EXPECT_FALSE(source->IsPlaying());
  engine::Time::SetTimeScale(1);
}

TEST_F(AudioTest, VolumeIsKeptWithinZeroAndOne) {
  struct Case {
    float in, out;
  };
  // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
  // through; here it has to become silence. Infinity comes last, which leaves the static listener
  // volume at 1.
  const Case cases[] = {{0.4f, 0.4f},
                        {1.5f, 1.0f},
                        {-1.0f, 0.0f},
                        {0.0f, 0.0f},
                        {1.0f, 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  AudioSource* source = NewSource();
  for (const Case& c : cases) {
    source->SetVolume(c.in);
    EXPECT_EQ(source->GetVolume(), c.out) << c.in;
    AudioListener::SetVolume(c.in);
    EXPECT_EQ(AudioListener::GetVolume(), c.out) << c.in;
  }
}

TEST_F(AudioTest, ListenerPauseHoldsEverySource) {
  auto clip = media_test::MakeAudioClip("music", 1.0f);
  AudioSource* source = NewSource();
  source->SetClip(clip.get());
  source->Play();
  player.Tick(2, 0.25);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::GetPause());
  // Five seconds pass under the pause, far more than the clip has left, yet the position stays at
  // 0.5 s. After it, one frame reaches 0.75 s and the second ends the clip at 1 s.
  player.Tick(20, 0.25);
  EXPECT_FLOAT_EQ(source->GetTime(), 0.5f);
  AudioListener::SetPause(false);
  player.Tick(1, 0.25);
  EXPECT_TRUE(source->IsPlaying());
  player.Tick(1, 0.25);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PlayRestartsStopEndsAndANewClipStops) {
  auto first = media_test::MakeAudioClip("a", 1.0f);
  auto second = media_test::MakeAudioClip("b", 1.0f);
  AudioSource* source = NewSource();
  source->SetClip(first.get());
  source->Play();
  player.Tick(3, 0.25);
  source->Play();  // cuts off and starts again
  // The two runs add up to 1.5 s, more than the 1 s clip. Still playing therefore proves that the
  // second Play went back to the start.
  player.Tick(3, 0.25);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->GetClip()->GetName(), "a");
  // Changing the clip stops the source at once and does not carry playing over to the new one.
  source->SetClip(second.get());
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  source->SetClip(nullptr);
  // Without a clip Play has no effect.
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndDisabling) {
  auto clip = media_test::MakeAudioClip("loop", 2.0f);
  engine::GameObject* object = engine::GameObject::Create("Music");
  // The object is inactive while the source is set up, so waking, and with it play-on-awake, waits
  // until the clip and loop flag are in place.
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(clip.get());
  source->SetLoop(true);
  EXPECT_TRUE(source->GetPlayOnAwake());
  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // Disabling ends playing immediately, with no tick in between.
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();  // refused while disabled
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(console.Contains("disabled audio source"));
}

TEST_F(AudioTest, ADestroyedClipEndsPlaying) {
  auto clip = media_test::MakeAudioClip("gone", 5.0f);
  AudioSource* source = NewSource();
  source->SetClip(clip.get());
  source->Play();
  // This destroys the clip under a playing source. The source must notice by itself: no tick runs
  // before the checks.
  clip.reset();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetClip(), nullptr);
}

}  // namespace
