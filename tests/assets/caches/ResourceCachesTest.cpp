// The object, particle and audio caches: parked copies per key and their capacity, idle keys, a
// recycled copy coming back without a load, the audio template and the names of audio clips, and
// what a failed load, an empty key and a failing receiver get.
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/assets/InstancesFixture.h"

namespace club::test {
namespace {

using Copies = std::vector<engine::Ref<engine::GameObject>>;

class ResourceCachesTest : public InstancesFixture {
 protected:
  void SetUp() override { StartWithContent(); }

  // Copies of the key delivered to a receiver that takes them.
  template <class Cache>
  Copies Take(Cache* cache, const std::string& key, int count) {
    auto taken = std::make_shared<Copies>();
    for (int i = 0; i < count; ++i) {
      cache->LoadAsync(key, typename Cache::LoadedCallback([taken](const std::string&, engine::GameObject* copy) {
                         taken->emplace_back(copy);
                         return true;
                       }));
    }
    Settle();
    return *taken;
  }
};

TEST_F(ResourceCachesTest, ParkedCopiesAreCappedPerKey) {
  ObjectCache* objects = ObjectCache::Instance();
  ParticleCache* particles = ParticleCache::Instance();
  ASSERT_EQ(objects->Capacity(), 2);
  ASSERT_EQ(particles->Capacity(), 10);

  const Copies dragons = Take(objects, "dragon", 3);
  ASSERT_EQ(dragons.size(), 3u);
  EXPECT_EQ(objects->InUseCount("dragon"), 3);
  for (const auto& copy : dragons) objects->Recycle("dragon", copy.Get());
  Tick();
  EXPECT_EQ(objects->ParkedCount("dragon"), 2);
  EXPECT_TRUE(dragons[0] && dragons[1]);
  EXPECT_FALSE(dragons[2]) << "the third copy over the capacity is destroyed";
  EXPECT_EQ(objects->InUseCount("dragon"), 0);
  EXPECT_EQ(objects->IdleKeys(), std::vector<std::string>{"dragon"});

  const Copies bombs = Take(particles, "bomb", 11);
  ASSERT_EQ(bombs.size(), 11u);
  for (const auto& copy : bombs) particles->Recycle("bomb", copy.Get());
  Tick();
  EXPECT_EQ(particles->ParkedCount("bomb"), 10);
  EXPECT_FALSE(bombs[10]);

  // A larger capacity parks more.
  objects->SetCapacity(3);
  const Copies more = Take(objects, "dragon", 3);
  for (const auto& copy : more) objects->Recycle("dragon", copy.Get());
  EXPECT_EQ(objects->ParkedCount("dragon"), 3);
}

TEST_F(ResourceCachesTest, ARecycledCopyComesBackActiveWithoutALoad) {
  ObjectCache* objects = ObjectCache::Instance();
  const Copies first = Take(objects, "dragon", 1);
  ASSERT_EQ(first.size(), 1u);
  engine::GameObject* copy = first[0].Get();
  EXPECT_EQ(copy->GetName(), "dragon");
  copy->SetLayer(5);
  objects->Recycle("dragon", copy);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(copy->GetTransform()->GetParent(), objects->GetTransform());
  EXPECT_EQ(copy->GetLayer(), engine::LayerMask::NameToLayer("Default"));

  // Delivered inside the call, with nothing queued at the loader.
  engine::GameObject* again = nullptr;
  objects->LoadAsync("dragon", ObjectCache::LoadedCallback([&again](const std::string&, engine::GameObject* c) {
                       again = c;
                       return true;
                     }));
  EXPECT_EQ(again, copy);
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_FALSE(loader->IsBusy());
  EXPECT_EQ(objects->ParkedCount("dragon"), 0);
  EXPECT_TRUE(objects->IdleKeys().empty()) << "a key with a copy in use is not idle";
}

TEST_F(ResourceCachesTest, ClearAllKeepsTheParkedCopiesOfKeysStillInUse) {
  ParticleCache* particles = ParticleCache::Instance();
  const Copies bombs = Take(particles, "bomb", 2);
  const Copies trails = Take(particles, "trail", 1);
  particles->Recycle("bomb", bombs[0].Get());  // one bomb still in use
  particles->Recycle("trail", trails[0].Get());
  ASSERT_EQ(particles->IdleKeys(), std::vector<std::string>{"trail"});

  particles->ClearAll();
  Tick();
  EXPECT_TRUE(bombs[0]) << "parked copy of a key in use";
  EXPECT_EQ(particles->ParkedCount("bomb"), 1);
  EXPECT_FALSE(trails[0]);
  EXPECT_EQ(particles->ParkedCount("trail"), 0);
  EXPECT_TRUE(particles->IdleKeys().empty());
}

// The release at quit: a released cache's parked copies go with it; copies in use stay with their
// receivers.
TEST_F(ResourceCachesTest, ReleasingACacheDestroysItsParkedCopies) {
  ParticleCache* particles = ParticleCache::Instance();
  const Copies bombs = Take(particles, "bomb", 2);
  ASSERT_EQ(bombs.size(), 2u);
  particles->Recycle("bomb", bombs[0].Get());
  ParticleCache::ReleaseSingle();
  Tick();
  EXPECT_FALSE(bombs[0]) << "the parked copy";
  EXPECT_TRUE(bombs[1]) << "the copy in use";
}

TEST_F(ResourceCachesTest, AFailedTemplateEmptyKeyOrFailingReceiverStrandsNothing) {
  struct Case {
    const char* name;
    bool particle;
    std::string key;
    const char* warning;
  };
  for (const Case& c : {Case{"object template missing", false, "missing", "load object failed.missing"},
                        Case{"particle template missing", true, "missing", "load particle failed.missing"},
                        Case{"object empty key", false, "", nullptr},
                        Case{"particle empty key", true, "", nullptr}}) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    engine::GameObject* delivered = engine::GameObject::Create("sentinel");
    auto callback = [&](const std::string& key, engine::GameObject* copy) {
      EXPECT_EQ(key, c.key);
      ++calls;
      delivered = copy;
      return true;
    };
    if (c.particle) {
      ParticleCache::Instance()->LoadAsync(c.key, ParticleCache::LoadedCallback(callback));
    } else {
      ObjectCache::Instance()->LoadAsync(c.key, ObjectCache::LoadedCallback(callback));
    }
    Settle();
    // The receiver always learns of the failure: it gets null once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delivered, nullptr);
    if (c.warning != nullptr) {
      EXPECT_EQ(console.CountContaining(engine::LogType::Warning, c.warning), 1u);
    }
  }

  // A receiver that throws leaves the copy parked under its key, not active with nobody holding it.
  ObjectCache* objects = ObjectCache::Instance();
  engine::Ref<engine::GameObject> thrownAway;
  objects->LoadAsync("dragon", ObjectCache::LoadedCallback([&thrownAway](const std::string&, engine::GameObject* c) -> bool {
                       thrownAway = c;
                       throw std::runtime_error("receiver broke");
                     }));
  Settle();
  ASSERT_TRUE(thrownAway);
  EXPECT_FALSE(thrownAway->ActiveSelf());
  EXPECT_EQ(objects->ParkedCount("dragon"), 1);
  EXPECT_EQ(objects->InUseCount("dragon"), 0);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "receiver broke"), 1u);

  // A receiver that refuses owns the copy; a copy given back with an empty key is destroyed.
  const Copies refused = [&] {
    auto taken = std::make_shared<Copies>();
    objects->LoadAsync("dragon", ObjectCache::LoadedCallback([taken](const std::string&, engine::GameObject* c) {
                         taken->emplace_back(c);
                         return false;
                       }));
    return *taken;
  }();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(objects->InUseCount("dragon"), 0);
  objects->Recycle("", refused[0].Get());
  objects->Recycle("dragon", nullptr);
  Tick();
  EXPECT_FALSE(refused[0]);
}

TEST_F(ResourceCachesTest, AudioTemplateIsTheFirstClipAndCopiesAreNamedByTheCountInUse) {
  AudioCache* audio = AudioCache::Instance();
  std::vector<engine::AudioClip*> clips;
  const AudioLoadedCallback take([&clips](const std::string&, engine::AudioClip* clip) {
    clips.push_back(clip);
    return true;
  });
  audio->LoadAsync("click", nullptr, take);
  Settle();
  ASSERT_EQ(clips.size(), 1u);
  engine::AudioClip* first = clips[0];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, audio->Template("click"));
  EXPECT_EQ(first->GetName(), "_t_click");

  // Later clips are copies of the template, named after the clips in use when they are handed out.
  audio->LoadAsync("click", nullptr, take);
  audio->LoadAsync("click", nullptr, take);
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_NE(clips[1], first);
  EXPECT_EQ(clips[1]->GetName(), "1");
  EXPECT_EQ(clips[2]->GetName(), "2");
  EXPECT_FLOAT_EQ(clips[1]->GetLength(), first->GetLength());
  EXPECT_EQ(audio->InUseCount("click"), 3);

  // A parked clip comes back renamed before the receiver sees it.
  engine::Ref<engine::AudioClip> parked(clips[2]);
  audio->Recycle("click", clips[2]);
  EXPECT_EQ(parked->GetName(), "click");
  std::string seen;
  audio->LoadAsync("click", nullptr, AudioLoadedCallback([&seen](const std::string&, engine::AudioClip* clip) {
                     seen = clip->GetName();
                     return true;
                   }));
  EXPECT_EQ(seen, "2");

  // The template given back stays the template: not destroyed, renamed or parked.
  audio->Recycle("click", first);
  EXPECT_TRUE(engine::IsAlive(first));
  EXPECT_EQ(first->GetName(), "_t_click");
  EXPECT_EQ(audio->Template("click"), first);
  EXPECT_EQ(audio->ParkedCount("click"), 0);
  audio->Recycle("", first);
  EXPECT_TRUE(engine::IsAlive(first));

  // Once idle, ClearKey frees the template and the parked clips.
  audio->Recycle("click", clips[1]);
  audio->Recycle("click", parked.Get());
  ASSERT_EQ(audio->IdleKeys(), std::vector<std::string>{"click"});
  audio->ClearAll();
  EXPECT_FALSE(engine::IsAlive(first));
  EXPECT_FALSE(parked);
  EXPECT_EQ(audio->Template("click"), nullptr);
}

TEST_F(ResourceCachesTest, AudioBadInput) {
  AudioCache* audio = AudioCache::Instance();
  int calls = 0;
  engine::AudioClip* got = nullptr;
  const AudioLoadedCallback count([&](const std::string&, engine::AudioClip* clip) {
    ++calls;
    got = clip;
    return true;
  });
  audio->LoadAsync("", nullptr, count);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);

  // Nothing loads: nothing is delivered.
  audio->LoadAsync("no_such_clip", nullptr, count);
  Settle();
  EXPECT_EQ(calls, 1);

  // A receiver that throws leaves a copy parked; the template is never parked.
  audio->LoadAsync("coin", nullptr, AudioLoadedCallback([](const std::string&, engine::AudioClip*) -> bool {
                     throw std::runtime_error("no speaker");
                   }));
  Settle();
  ASSERT_NE(audio->Template("coin"), nullptr);
  EXPECT_EQ(audio->ParkedCount("coin"), 0);
  audio->LoadAsync("coin", nullptr, AudioLoadedCallback([](const std::string&, engine::AudioClip*) -> bool {
                     throw std::runtime_error("no speaker");
                   }));
  EXPECT_EQ(audio->ParkedCount("coin"), 1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "no speaker"), 2u);
}

}  // namespace
}  // namespace club::test
