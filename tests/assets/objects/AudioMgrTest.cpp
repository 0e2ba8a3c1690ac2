#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/media/AudioSource.h"
#include "tests/assets/AssetsFixture.h"

namespace club::test {

namespace {

class AudioMgrTest : public AssetsFixture {
 protected:
  void SetUp() override {
    BuildContent();
    Start();
    audio = AudioMgr::Instance();
  }

  std::string ClipOn(int source) const {
    engine::AudioClip* clip = audio->EffectSource(source)->GetClip();
    return clip != nullptr ? clip->GetName() : "";
  }

  AudioMgr* audio = nullptr;
};

}  // namespace

// Six effects play on sources 2, 3, 4, 5, 1, 2; the sixth cuts off what the second source played.
TEST_F(AudioMgrTest, EffectsTakeTheFiveSourcesInTurn) {
  ASSERT_NE(audio->GetGameObject()->GetComponent<engine::AudioListener>(), nullptr);
  const std::vector<std::string> names = {"click", "coin", "deal", "win", "lose", "flip"};
  const std::vector<int> expectedSource = {1, 2, 3, 4, 0, 1};
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    audio->PlayEffSound(names[i]);
    Tick(3);
    const int source = expectedSource[i];
    EXPECT_EQ(audio->LastSourceIndex(), source);
    EXPECT_EQ(ClipOn(source), names[i]);
    EXPECT_TRUE(audio->EffectSource(source)->IsPlaying());
    EXPECT_FLOAT_EQ(audio->EffectSource(source)->GetVolume(), 0.4f);
    EXPECT_FALSE(audio->EffectSource(source)->GetLoop());
  }
  EXPECT_EQ(ClipOn(1), "flip");
  EXPECT_EQ(audio->ClipCache().size(), 6u);

  // A cached effect plays again without a load and counts the use.
  audio->PlayEffSound("coin");
  EXPECT_EQ(ClipOn(2), "coin");
  EXPECT_EQ(audio->ClipCache().at("coin").useCount, 2);

  // Stops go by the clip's own name; an unknown name stops nothing.
  audio->StopEffSound("nothing");
  EXPECT_TRUE(audio->EffectSource(2)->IsPlaying());
  audio->StopEffSound("coin");
  EXPECT_FALSE(audio->EffectSource(2)->IsPlaying());
  EXPECT_TRUE(audio->EffectSource(1)->IsPlaying());
  audio->StopAllEffSound();
  for (int i = 0; i < AudioMgr::EffectSourceCount; ++i) EXPECT_FALSE(audio->EffectSource(i)->IsPlaying());

  // A clip that cannot be had is cached without a clip and only warned about from then on.
  audio->PlayEffSound("none");
  Tick(3);
  audio->PlayEffSound("none");
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "The clip file was not found!"), 2u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "path not valid:Assets/Arts/audio/none"), 1u);
}

// One looping track: the same name leaves it playing, another replaces it, a missing one keeps it.
TEST_F(AudioMgrTest, MusicLoopsOnItsOwnSource) {
  engine::AudioSource* music = audio->MusicSource();
  ASSERT_NE(music, nullptr);
  audio->PlayBgMusic("bgm");
  Tick(3);
  ASSERT_NE(music->GetClip(), nullptr);
  EXPECT_EQ(music->GetClip()->GetName(), "bgm");
  EXPECT_TRUE(music->GetLoop());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->GetVolume(), 1.0f);

  Tick(8);
  const float into = music->GetTime();
  EXPECT_GT(into, 0.5f);
  audio->PlayBgMusic("bgm");
  Tick(3);
  EXPECT_GT(music->GetTime(), into);  // not restarted

  // Past the clip's length it still plays.
  Tick(300);
  EXPECT_TRUE(music->IsPlaying());

  audio->PlayBgMusic("none");
  Tick(3);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "The music file named none not found!"), 1u);
  EXPECT_EQ(music->GetClip()->GetName(), "bgm");
  EXPECT_TRUE(music->IsPlaying());

  audio->PlayBgMusic("bgm_room");
  Tick(3);
  EXPECT_EQ(music->GetClip()->GetName(), "bgm_room");
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_LT(music->GetTime(), 1.0f);

  audio->StopBgAudio();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(music->GetClip(), nullptr);
}

// The volume is kept within 0..1; silence pauses all audio and refuses effects until a volume
// above 0 comes back.
TEST_F(AudioMgrTest, VolumeChangesAreClampedAndSilenceSwitchesSoundOff) {
  struct Case {
    float volume;
    float expected;
    bool soundOn;
  };
  const std::vector<Case> cases = {{1.5f, 1.0f, true},
                                   {-1.0f, 0.0f, false},
                                   {0.5f, 0.5f, true},
                                   {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
                                   {0.25f, 0.25f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    audio->ChangeAudioVolume(c.volume);
    EXPECT_FLOAT_EQ(audio->EffectVolume(), c.expected);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), c.expected);
    EXPECT_FLOAT_EQ(audio->MusicSource()->GetVolume(), c.expected);
    EXPECT_EQ(audio->SoundOn(), c.soundOn);
    EXPECT_EQ(engine::AudioListener::GetPause(), !c.soundOn);
  }

  // Switched off: an effect neither loads nor plays.
  audio->ChangeAudioVolume(0);
  audio->PlayEffSound("click");
  Tick(3);
  EXPECT_TRUE(audio->ClipCache().empty());
  EXPECT_EQ(audio->LastSourceIndex(), 0);
  audio->ChangeAudioVolume(0.5f);
  audio->PlayEffSound("click");
  Tick(3);
  EXPECT_TRUE(audio->EffectSource(1)->IsPlaying());
  EXPECT_FLOAT_EQ(audio->EffectSource(1)->GetVolume(), 0.5f);

  // Switching the effects off stops those that sound.
  audio->SoundOn(false);
  EXPECT_FALSE(audio->EffectSource(1)->IsPlaying());
}

// In a call room effects are 0.2 louder, but never past full volume.
TEST_F(AudioMgrTest, InRoomEffectsAreBoostedWithinFullVolume) {
  bool inRoom = true;
  AudioMgr::InCallRoom = [&inRoom] { return inRoom; };
  struct Case {
    float volume;
    bool inRoom;
    float expected;
  };
  const std::vector<Case> cases = {{0.4f, true, 0.6f}, {1.0f, true, 1.0f}, {0.9f, true, 1.0f}, {0.9f, false, 0.9f}};
  int source = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    audio->ChangeAudioVolume(c.volume);
    inRoom = c.inRoom;
    audio->PlayEffSound("click");
    Tick(3);
    EXPECT_FLOAT_EQ(audio->EffectSource(source)->GetVolume(), c.expected);
    source = (source + 1) % AudioMgr::EffectSourceCount;
  }
}

// With 100 cached entries a 101st is added without trimming; the 102nd first drops every entry
// used once (and, while that leaves more than 100, every entry used twice, and so on).
TEST_F(AudioMgrTest, TheClipCacheDropsTheLeastUsedWholeCountsAtATime) {
  const auto name = [](int i) { return i == 0 ? std::string("click") : "missing_" + std::to_string(i); };
  // One real clip; failed loads are cached too (without a clip), which fills the cache quickly.
  for (int i = 0; i < 101; ++i) audio->PlayEffSound(name(i));
  Settle();
  ASSERT_EQ(audio->ClipCache().size(), 101u);
  engine::GameObject* owner = audio->ClipCache().at("click").owner.Get();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->GetName(), "SoundAudioSource");
  const AssetRefPtr click = loader->FindAssetRef(audio->ClipCache().at("click").clip.Get());
  ASSERT_NE(click, nullptr);
  ASSERT_NE(loader->InstanceRefs(owner), nullptr);
  EXPECT_TRUE(loader->InstanceRefs(owner)->Contains(click));
  // 0..49 used once, 50..99 twice, 100 three times.
  for (int i = 50; i < 101; ++i) audio->PlayEffSound(name(i));
  audio->PlayEffSound(name(100));

  audio->PlayEffSound(name(101));
  Settle();
  EXPECT_EQ(audio->ClipCache().size(), 52u);
  EXPECT_EQ(audio->ClipCache().count(name(0)), 0u);
  EXPECT_EQ(audio->ClipCache().count(name(50)), 1u);
  EXPECT_EQ(audio->ClipCache().at(name(101)).useCount, 1);
  // The dropped clip is let go by the object that loaded it.
  EXPECT_FALSE(loader->InstanceRefs(owner)->Contains(click));

  // Fill to 101 with used-once entries again: the next trim drops them and nothing used more.
  for (int i = 102; i < 151; ++i) audio->PlayEffSound(name(i));
  Settle();
  ASSERT_EQ(audio->ClipCache().size(), 101u);
  audio->PlayEffSound(name(151));
  Settle();
  EXPECT_EQ(audio->ClipCache().size(), 52u);
  EXPECT_EQ(audio->ClipCache().count(name(101)), 0u);
  EXPECT_EQ(audio->ClipCache().at(name(100)).useCount, 3);
}

}  // namespace club::test
