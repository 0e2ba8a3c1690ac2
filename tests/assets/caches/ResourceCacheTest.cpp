// The resource cache base and the typed part caches, loading through loader groups from bundles
// built by the bundle tool (bundle mode) and from built-in resource files (local mode).
#include <stdexcept>

#include "assets/caches/AnimCache.h"
#include "assets/caches/AnimClipCache.h"
#include "assets/caches/BoneCache.h"
#include "assets/caches/MaterialCache.h"
#include "assets/caches/MeshCache.h"
#include "assets/caches/ModelCache.h"
#include "assets/caches/ResourceCache.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/assets/LoaderFixture.h"

namespace club {

// A cache with the base's own template hook, over the bone folder.
class TestPartCache : public ResourceCache<TestPartCache> {
 public:
  // This kind adds no suffix to the key: the item "hat" is item/bone/hat.bundle in bundle mode and
  // Assets/Arts/export/item/bone/hat.prefab in local mode.
  CacheAssetType AssetKind() const override { return Asset_Bone; }
};

namespace test {
namespace {

const char* const kTemplate =
    R"({"kind": "template", "root": {"name": "%s", "components": [], "children": []}})";

// Fills in the object name by replacing the two characters of the placeholder. The name goes into
// the JSON unescaped, so it must not contain quotes or backslashes.
std::string TemplateJson(const std::string& name) {
  std::string text = kTemplate;
  text.replace(text.find("%s"), 2, name);
  return text;
}

// Sets up the caches for one test. They are singletons that outlive a test, so they are reset on
// the way in and out; the destructor body runs before the base fixture is torn down, while the
// loaders and the engine are still there.
class ResourceCacheFixture : public LoaderFixture {
 protected:
  ResourceCacheFixture() { ResetCaches(); }
  ~ResourceCacheFixture() override {
    ResetCaches();
    // The resource root may point into this test's directory, so it is cleared before a later test
    // can read from it.
    engine::Resources::SetRoot({});
  }
  // Lists the caches these tests use. A test that brings in another cache has to add it here, or
  // templates would carry over into the next test.
  static void ResetCaches() {
    TestPartCache::ResetForTests();
    AnimCache::ResetForTests();
    AnimClipCache::ResetForTests();
    BoneCache::ResetForTests();
    MaterialCache::ResetForTests();
    MeshCache::ResetForTests();
    ModelCache::ResetForTests();
  }
  // Has to run before the first load, because the mode decides which path a cache builds for a
  // key. The root matches the res folder that Part writes to.
  void UseLocalMode() {
    ResourcesSetting::AssetLoadMode = ResourcesSetting::LoaderType_Local;
    engine::Resources::SetRoot(dir.Path() / "res");
  }
  // A part template of `item` under the folder of its kind, as a bundle or as a project file.
  void Part(const std::string& kind, const std::string& key, bool local) {
    if (local) {
      WriteFile(dir.Path() / "res/Assets/Arts/export/item" / kind / (key + ".prefab"), TemplateJson(key));
      return;
    }
    const std::string source = "Assets/Arts/export/item/" + kind + "/" + key + ".prefab";
    content.File(source, TemplateJson(key));
    // The bundle is only registered here; BuildBundles has to follow before it can be loaded. The
    // name carries no suffix, which fits the bone and object kinds but not mesh, material or
    // animation.
    content.Bundle("item/" + kind + "/" + key + ".bundle", {source});
  }
  // Ticks until the flag is set (at most 30 frames).
  bool Await(const bool& flag) {
    // The flag is taken by reference because callbacks set it during Tick; a copy would never
    // change. A flag that is already set costs no frame.
    for (int i = 0; i < 30 && !flag; ++i) Tick();
    return flag;
  }
};

// Runs its tests once per load mode: the parameter is true for local project files and false for
// bundles.
class ResourceCacheModes : public ResourceCacheFixture, public ::testing::WithParamInterface<bool> {
 protected:
  bool Local() const { return GetParam(); }
  // Bundles are built once, after the parts are registered. With an empty list the build still
  // runs, which gives the failure test a valid root without the key it asks for.
  void Prepare(const std::vector<std::string>& keys) {
    if (Local()) UseLocalMode();
    for (const std::string& key : keys) Part("bone", key, Local());
    if (!Local()) BuildBundles();
  }
};

TEST_P(ResourceCacheModes, LoadsShareOneGroupPerKeyAndCallBackAfterIt) {
  Prepare({"hat"});
  TestPartCache* cache = TestPartCache::Instance();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->GetGameObject()->GetName(), "TestPartCache");
  std::vector<std::string> calls;
  // An empty key cannot be loaded, so the requester is called back inside the call, before any
  // tick.
  cache->LoadAsync("", Item_Type, [&](const std::string& key) { calls.push_back("empty:" + key); });
  EXPECT_EQ(calls, std::vector<std::string>{"empty:"});

  cache->LoadAsync("hat", Item_Type, [&](const std::string& key) { calls.push_back("a:" + key); });
  // The middle requester throws on purpose: the exception has to end up as a warning, and the
  // third requester must still be called.
  cache->LoadAsync("hat", Item_Type, [&](const std::string& key) {
    calls.push_back("b:" + key);
    throw std::runtime_error("requester of hat broke");
  });
  cache->LoadAsync("hat", Item_Type, [&](const std::string& key) { calls.push_back("c:" + key); });
  auto group = cache->FindRequest("hat");
  ASSERT_NE(group, nullptr);
  // Three requests for one key share a group with a single loader, so the file is loaded once.
  ASSERT_EQ(group->Count(), 1);
  EXPECT_EQ(group->GetLoader(0)->Path,
            Local() ? "Assets/Arts/export/item/bone/hat.prefab" : "item/bone/hat.bundle");
  EXPECT_EQ(group->GetLoader(0)->AssetType, AssetType_Player);
  // Still only the empty-key call: the requests for hat wait for their group and are not answered
  // inside LoadAsync.
  EXPECT_EQ(calls.size(), 1u);
  for (int i = 0; i < 10 && calls.size() < 4; ++i) Tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"empty:", "a:hat", "b:hat", "c:hat"}));
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "requester of hat broke"), 1u);

  // The template: inactive under the cache, named after the key.
  auto* shared = dynamic_cast<engine::GameObject*>(cache->Get("hat", nullptr, false));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetName(), "_t_hat");
  EXPECT_FALSE(shared->ActiveSelf());
  EXPECT_EQ(shared->GetTransform()->GetParent(), cache->Root());
  EXPECT_EQ(cache->Get("hat", nullptr, false), shared);
  auto* owner = engine::GameObject::Create("owner");
  engine::Object* copy1 = cache->Get("hat", owner, true);
  engine::Object* copy2 = cache->Get("hat", owner, true);
  ASSERT_NE(copy1, nullptr);
  EXPECT_NE(copy1, shared);
  EXPECT_NE(copy1, copy2);
  ASSERT_NE(cache->GetOwners("hat"), nullptr);
  // An owner is listed once per copy, so two copies give two entries and one Unregister takes away
  // just one of them.
  EXPECT_EQ(cache->GetOwners("hat")->size(), 2u);
  EXPECT_EQ(cache->Keys(), std::vector<std::string>{"hat"});
  EXPECT_TRUE(cache->Unregister("hat", owner));
  EXPECT_EQ(cache->GetOwners("hat")->size(), 1u);
  EXPECT_FALSE(cache->Unregister("", owner));
  EXPECT_FALSE(cache->Unregister("hat", nullptr));
  EXPECT_EQ(cache->Get("", owner, false), nullptr);
  EXPECT_EQ(cache->Get("unknown", owner, false), nullptr);

  // Add keeps the first template.
  auto* other = engine::GameObject::Create("other");
  cache->Add("hat", other);
  EXPECT_EQ(cache->Get("hat", nullptr, false), shared);
  // An empty key and a null template are both ignored. The null one must not occupy "cap", or the
  // real template added next would be refused as a second one.
  cache->Add("", other);
  cache->Add("cap", nullptr);
  EXPECT_EQ(cache->FindTemplate("cap"), nullptr);
  cache->Add("cap", other);
  EXPECT_EQ(cache->FindTemplate("cap"), other);
  EXPECT_FALSE(other->ActiveSelf());

  // A later load of a loaded key waits on the same finished group.
  bool again = false;
  cache->LoadAsync("hat", Item_Type, [&](const std::string&) { again = true; });
  // The finished group stays registered under its key, so a repeated load adds a callback to it
  // and does not read the file again.
  EXPECT_EQ(cache->FindRequest("hat"), group);
  EXPECT_TRUE(Await(again));
}

// A failed group must not stay registered the way a finished one does, or the key could never load
// after its file appears.
TEST_P(ResourceCacheModes, AFailedKeyIsTriedAgainByTheNextLoad) {
  Prepare({});
  TestPartCache* cache = TestPartCache::Instance();
  bool called = false;
  cache->LoadAsync("scarf", Item_Type, [&](const std::string&) { called = true; });
  // The callback also runs when the load fails, so a requester learns the outcome from Get and not
  // from being called.
  ASSERT_TRUE(Await(called));
  EXPECT_EQ(cache->Get("scarf", nullptr, false), nullptr);
  EXPECT_EQ(cache->FindRequest("scarf"), nullptr);

  // The part is added only now, after the failure. In bundle mode a second build is needed to
  // bring it into the root.
  Part("bone", "scarf", Local());
  if (!Local()) BuildBundles();
  Tick(15, 0.1);  // the failed loader's hold ends
  called = false;
  cache->LoadAsync("scarf", Item_Type, [&](const std::string&) { called = true; });
  ASSERT_TRUE(Await(called));
  EXPECT_NE(cache->Get("scarf", nullptr, false), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothLoadModes, ResourceCacheModes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // These names replace the default numeric suffix in the test names, so
                           // a failure shows its load mode.
                           return std::string(info.param ? "Local" : "Bundles");
                         });

using ResourceCacheTest = ResourceCacheFixture;

TEST_F(ResourceCacheTest, PathsFollowTheKindTheItemTypeAndTheLoadMode) {
  struct Case {
    std::int32_t mode;
    CacheItemType item;
    CacheAssetType kind;
    const char* path;
  };
  // Local paths carry a file extension, while bundle names mark the kind with a suffix: _mesh,
  // _mat, _ani, or none for bones and objects. The www mode builds bundle names too. Type_Count
  // gives an empty prefix, and Asset_Num after an item prefix gives an empty folder, hence the
  // double slash in "item//K.bundle".
  for (const Case& c : {
           Case{ResourcesSetting::LoaderType_Local, Character_Type, Asset_Bone,
                "Assets/Arts/export/character/bone/K.prefab"},
           Case{ResourcesSetting::LoaderType_Local, Item_Type, Asset_Mesh,
                "Assets/Arts/export/item/mesh/K.mesh"},
           Case{ResourcesSetting::LoaderType_Local, GameObject_Type, Asset_Anim,
                "Assets/Arts/export/GameObject/animation/K.overrideController"},
           Case{ResourcesSetting::LoaderType_Local, Item_Type, Asset_Material,
                "Assets/Arts/export/item/material/K.mat"},
           Case{ResourcesSetting::LoaderType_Local, Type_Count, Asset_GameObject, "K.prefab"},
           Case{ResourcesSetting::LoaderType_AssetBundle, Item_Type, Asset_Mesh, "item/mesh/K_mesh.bundle"},
           Case{ResourcesSetting::LoaderType_AssetBundle, Character_Type, Asset_Material,
                "character/material/K_mat.bundle"},
           Case{ResourcesSetting::LoaderType_AssetBundle, GameObject_Type, Asset_GameObject,
                "GameObject/object/K.bundle"},
           Case{ResourcesSetting::LoaderType_www, Item_Type, Asset_Anim, "item/animation/K_ani.bundle"},
           Case{ResourcesSetting::LoaderType_AssetBundle, Item_Type, Asset_Num, "item//K.bundle"},
           Case{ResourcesSetting::LoaderType_AssetBundle, Type_Count, Asset_Num, "K.bundle"},
       }) {
    ResourcesSetting::AssetLoadMode = c.mode;
    EXPECT_EQ(ResourceCachePaths::BuildPaths("K", ResourceCachePaths::PathPrefix(c.item), c.kind),
              std::vector<std::string>{c.path});
  }
}

TEST_F(ResourceCacheTest, TheLocalModeRequestsABoneFromItsProjectFile) {
  UseLocalMode();
  // Written directly because Part places its files under item, while this load asks for a
  // character.
  WriteFile(dir.Path() / "res/Assets/Arts/export/character/bone/K.prefab", TemplateJson("K"));
  BoneCache* cache = BoneCache::Instance();
  bool called = false;
  cache->LoadAsync("K", Character_Type, [&](const std::string&) { called = true; });
  ASSERT_NE(cache->FindRequest("K"), nullptr);
  EXPECT_EQ(cache->FindRequest("K")->GetLoader(0)->Path, "Assets/Arts/export/character/bone/K.prefab");
  ASSERT_TRUE(Await(called));
  auto* bone = dynamic_cast<engine::GameObject*>(cache->Get("K", nullptr, false));
  ASSERT_NE(bone, nullptr);
  // In local mode the bone keeps its own name, without the "_t_" prefix of the base cache; from a
  // bundle it is named "arm(Clone)", as the typed cache test shows.
  EXPECT_EQ(bone->GetName(), "K");
}

TEST_F(ResourceCacheTest, WithoutALoaderManagerTheRequesterIsCalledBackAtOnce) {
  ASSERT_NE(Manager(), nullptr);
  // Asking for the manager first makes sure there was one to shut down. Without it no group can be
  // made, so the callback runs inside LoadAsync and nothing is remembered for the key.
  AppFacade::Instance().ShutdownAll();
  TestPartCache* cache = TestPartCache::Instance();
  bool called = false;
  cache->LoadAsync("hat", Item_Type, [&](const std::string&) { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(cache->GetRequest("hat", "item/"), nullptr);
  EXPECT_EQ(cache->FindRequest("hat"), nullptr);
}

// In this cache Unregister takes back a copy, not an owner: the copy is parked under the key and a
// later Get hands it out again.
TEST_F(ResourceCacheTest, MeshCacheParksCopiesAndRefusesOnesWithoutAName) {
  MeshCache* cache = MeshCache::Instance();
  ASSERT_EQ(ResourceCachePaths::BuildPaths("ring", "item/", Asset_Mesh),
            std::vector<std::string>{"item/mesh/ring_mesh.bundle"});
  auto* copy = engine::GameObject::Create("ring copy");
  // Without a key a parked copy could not be found again, so it is refused; the error text starts
  // with the object's name.
  EXPECT_FALSE(cache->Unregister("", copy));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "ring copyThe element object is empty!!"), 1u);
  EXPECT_FALSE(cache->Unregister("ring", nullptr));

  // Parking renames the copy to its key, switches it off, moves it under the cache's root and sets
  // the Default layer, so nothing of its former use shows while it waits.
  EXPECT_TRUE(cache->Unregister("ring", copy));
  EXPECT_EQ(copy->GetName(), "ring");
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(copy->GetTransform()->GetParent(), cache->Root());
  EXPECT_EQ(copy->GetLayer(), engine::LayerMask::NameToLayer("Default"));
  // Parking the same copy again returns true but stores no second entry. One Get therefore takes
  // it out and the next returns null; a double entry would hand one object to two users.
  EXPECT_TRUE(cache->Unregister("ring", copy));  // parked once
  EXPECT_EQ(cache->Get("ring", nullptr, false), copy);
  EXPECT_EQ(cache->Get("ring", nullptr, false), nullptr);  // no template yet, nothing parked
}

TEST_F(ResourceCacheTest, TypedCachesStoreTheirOwnKinds) {
  content.File("Assets/Arts/export/item/animation/walk.anim", R"({"length": 1.5})");
  content.File("Assets/Arts/export/item/animation/idle.controller",
               R"({"clips": [{"asset": "Assets/Arts/export/item/animation/walk.anim"}]})");
  // The controller refers to walk.anim, so both go into one bundle and no second bundle has to be
  // loaded first.
  content.Bundle("item/animation/idle_ani.bundle", {"Assets/Arts/export/item/animation/idle.controller",
                                                    "Assets/Arts/export/item/animation/walk.anim"});
  content.File("Assets/Arts/export/item/clips/jump.anim", R"({"length": 0.5})");
  content.Bundle("clips/jump.bundle", {"Assets/Arts/export/item/clips/jump.anim"});
  Part("object", "table", false);
  Part("bone", "arm", false);
  BuildBundles();

  bool done = false;
  AnimCache::Instance()->LoadAsync("idle", Item_Type, [&](const std::string&) { done = true; });
  ASSERT_TRUE(Await(done));
  auto* controller =
      dynamic_cast<engine::RuntimeAnimatorController*>(AnimCache::Instance()->FindTemplate("idle"));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetName(), "_t_idle");

  done = false;
  ModelCache::Instance()->LoadAsync("table", Item_Type, [&](const std::string&) { done = true; });
  ASSERT_TRUE(Await(done));
  // The model cache stores a clone of the loaded asset, which the engine's "(Clone)" ending shows,
  // and not an object renamed with "_t_" like the controller above.
  auto* table = ModelCache::Instance()->Get("table", nullptr, false);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetName(), "table(Clone)");

  done = false;
  BoneCache::Instance()->LoadAsync("arm", Item_Type, [&](const std::string&) { done = true; });
  ASSERT_TRUE(Await(done));
  auto* arm = BoneCache::Instance()->Get("arm", nullptr, false);
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->GetName(), "arm(Clone)");

  // A clip cache warns when the main asset is no clip, and stores nothing either way.
  console.Clear();
  // The first bundle holds a clip and the second a bone object, so just one of the two rounds may
  // warn.
  for (const char* path : {"clips/jump.bundle", "item/bone/arm.bundle"}) {
    done = false;
    // The group is built by hand, so its path need not follow the cache's naming rules. The key
    // travels in the list of values at the end, where OnGroupLoaded finds it.
    auto group = LoaderGroup::Create({path}, LoaderGroupCallback([&](LoaderGroup* finished) {
                                       AnimClipCache::Instance()->OnGroupLoaded(finished);
                                       done = true;
                                     }),
                                     false, AssetType_Player, Type_Default, false,
                                     std::vector<std::any>{std::string("jump")});
    ASSERT_TRUE(Await(done));
  }
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "clip instantiate is error!!!"), 1u);
  EXPECT_EQ(AnimClipCache::Instance()->FindTemplate("jump"), nullptr);
}

TEST_F(ResourceCacheTest, MaterialCacheLoadsTheDependenciesBeforeItsMaterial) {
  content.Png("Assets/Arts/dep/skin.png");
  content.Bundle("dep/skin.bundle", {"Assets/Arts/dep/skin.png"});
  content.Png("Assets/Arts/dep/spots.png");
  content.Bundle("dep/spots.bundle", {"Assets/Arts/dep/spots.png"});
  // The material uses skin.png but not spots.png. Since spots.bundle is in the group too, the test
  // shows that dependencies are loaded because the group lists them, not because the material
  // refers to them.
  content.File("Assets/Arts/export/item/material/coat.mat",
               R"({"textures": {"_MainTex": {"asset": "Assets/Arts/dep/skin.png"}}})");
  content.Bundle("item/material/coat_mat.bundle", {"Assets/Arts/export/item/material/coat.mat"});
  BuildBundles();
  bool done = false;
  // The material's bundle comes first and its dependencies after it, so loader 0 is the material
  // and loaders 1 and 2 hold the textures. The group is kept in a variable because it is read
  // after the callback.
  std::shared_ptr<LoaderGroup> group = LoaderGroup::Create(
      {"item/material/coat_mat.bundle", "dep/skin.bundle", "dep/spots.bundle"},
      LoaderGroupCallback([&](LoaderGroup* finished) {
        // Before the material: nothing of the dependencies is loaded yet.
        EXPECT_EQ(finished->GetLoader(1)->MainAsset(), nullptr);
        MaterialCache::Instance()->OnGroupLoaded(finished);
        done = true;
      }),
      false, AssetType_Player, Type_Default, false, std::vector<std::any>{std::string("coat")});
  ASSERT_TRUE(Await(done));
  EXPECT_NE(dynamic_cast<engine::Texture2D*>(group->GetLoader(1)->MainAsset()), nullptr);
  EXPECT_NE(dynamic_cast<engine::Texture2D*>(group->GetLoader(2)->MainAsset()), nullptr);
  auto* material = dynamic_cast<engine::Material*>(MaterialCache::Instance()->FindTemplate("coat"));
  ASSERT_NE(material, nullptr);
  // The same texture object, not an equal one: the material was linked to the dependency that had
  // just been loaded.
  EXPECT_EQ(material->GetMainTexture(), group->GetLoader(1)->MainAsset());
}

}  // namespace
}  // namespace test
}  // namespace club
