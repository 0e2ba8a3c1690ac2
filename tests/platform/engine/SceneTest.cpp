/*
 * Exercises scene loading, unloading and object lookup through a live player. Objects are created
 * in whichever scene is current, components write their callbacks into a shared journal, and the
 * tests compare that journal with the exact order expected. Weak references show which objects are
 * gone after a load. Since creation and lookup are static calls that work on the engine's current
 * state, each test makes its player before its first object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/ConsoleCapture.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using engine_test::Recorder;

namespace {

// This type is not registered with the engine, so the template lookups find it by its C++ type,
// while a lookup by the text "Marker" does not.
class Marker : public engine::MonoBehaviour {};

TEST(Scenes, SingleLoadDestroysWhatDoesNotSurvive) {
  // Declared before the player, so it is destroyed after it. A recorder that still gets a callback
  // while the player goes away has a vector to write to.
  std::vector<std::string> journal;
  engine::Player player;
  SceneManager& scenes = player.GetScenes();
  GameObject* plain = GameObject::Create("plain");
  plain->AddComponent<Recorder>(&journal);
  GameObject* plainChild = GameObject::Create("plainChild", plain);
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* keeperChild = GameObject::Create("keeperChild", keeper);
  keeperChild->AddComponent<Recorder>(&journal);
  engine::DontDestroyOnLoad(keeperChild);  // takes its whole root along
  Scene* extra = scenes.CreateScene("Extra");
  scenes.SetActiveScene(extra);
  GameObject* inExtra = GameObject::Create("inExtra");
  inExtra->AddComponent<Recorder>(&journal);
  Ref<GameObject> plainRef = plain, childRef = plainChild, extraRef = inExtra, keeperRef = keeper;

  // Filled from inside the builder, because the state at that moment cannot be seen after the
  // load: the new scene is already active and the old objects are already gone.
  std::vector<std::string> seenWhileBuilding;
  scenes.RegisterSceneBuilder("Lobby", [&](Scene& scene) {
    seenWhileBuilding.push_back(scene.GetName() + (scenes.GetActiveScene() == &scene ? " active" : ""));
    seenWhileBuilding.push_back(plainRef ? "old alive" : "old gone");
    GameObject::Create("LobbyRoot")->AddComponent<Recorder>(&journal);
  });
  std::vector<std::string> loaded;
  scenes.AddSceneLoadedHandler([&](Scene& scene, LoadSceneMode) { loaded.push_back(scene.GetName()); });
  // Drops what the setup has journaled, so that the comparison below covers the load alone.
  journal.clear();

  Scene* lobby = scenes.LoadScene("Lobby");
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(scenes.GetActiveScene(), lobby);
  // The scene that holds the survivors is not counted, although keeper now lives in it.
  EXPECT_EQ(scenes.GetSceneCount(), 1u);
  EXPECT_FALSE(plainRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(extraRef);
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(keeper->GetScene(), scenes.GetDontDestroyOnLoadScene());
  EXPECT_EQ(seenWhileBuilding, (std::vector<std::string>{"Lobby active", "old gone"}));
  // The old scenes are emptied in their order, plain before inExtra, and only then is the new
  // content built. keeperChild has a recorder as well, and its absence from the list shows that it
  // was not touched.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"plain.OnDisable", "plain.OnDestroy", "inExtra.OnDisable",
                                      "inExtra.OnDestroy", "LobbyRoot.Awake", "LobbyRoot.OnEnable"}));
  EXPECT_EQ(loaded, (std::vector<std::string>{"Lobby"}));
  GameObject* lobbyRoot = GameObject::Find("LobbyRoot");
  ASSERT_NE(lobbyRoot, nullptr);
  EXPECT_EQ(lobbyRoot->GetScene(), lobby);

  // Loading it again replaces it with a fresh copy.
  Ref<GameObject> firstLobbyRoot = lobbyRoot;
  ASSERT_NE(scenes.LoadScene("Lobby"), nullptr);
  // The old root being gone and a root of that name being found together prove that the second
  // load built a new object. The raw pointers lobby and lobbyRoot must not be used from here on.
  EXPECT_FALSE(firstLobbyRoot);
  EXPECT_NE(GameObject::Find("LobbyRoot"), nullptr);
  EXPECT_TRUE(keeperRef);
}

TEST(Scenes, AdditiveLoadKeepsTheOthersAndTheActiveScene) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  SceneManager& scenes = player.GetScenes();
  Scene* first = scenes.GetActiveScene();
  Ref<GameObject> old = GameObject::Create("old");
  scenes.RegisterSceneBuilder("Overlay", [](Scene&) { GameObject::Create("overlayRoot"); });
  Scene* overlay = scenes.LoadScene("Overlay", LoadSceneMode::Additive);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(scenes.GetSceneCount(), 2u);
  EXPECT_EQ(scenes.GetActiveScene(), first);
  EXPECT_TRUE(old);
  // The builder's object landed in Overlay although the active scene did not change. While a
  // builder runs, new objects go to the scene being loaded; after it, they go to the active one,
  // as "later" shows.
  ASSERT_EQ(overlay->GetRootCount(), 1u);
  EXPECT_EQ(overlay->GetRootGameObjects()[0]->GetName(), "overlayRoot");
  EXPECT_EQ(GameObject::Create("later")->GetScene(), first);

  // This uses the default mode, which would replace the loaded scenes. The unknown name is refused
  // before anything is unloaded, so the count and the old object stay as they were.
  EXPECT_EQ(scenes.LoadScene("NoSuchScene"), nullptr);
  EXPECT_TRUE(console.Contains("Scene 'NoSuchScene' cannot be loaded"));
  EXPECT_EQ(scenes.GetSceneCount(), 2u);
  EXPECT_TRUE(old);

  // A builder that throws is logged; the scene stays loaded with what it built.
  scenes.RegisterSceneBuilder("Broken", [](Scene&) {
    // Created before the throw, to show that nothing is rolled back: the root count below is 1.
    GameObject::Create("half");
    throw std::runtime_error("builder failed");
  });
  Scene* broken = scenes.LoadScene("Broken", LoadSceneMode::Additive);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->GetRootCount(), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "builder failed"), 1);
}

// Notes its object's OnDisable and OnDestroy, and runs a hook from OnDestroy.
class RootWatcher : public engine::MonoBehaviour {
 public:
  // The journal is borrowed and must outlive the component. The hook may be empty, and is tested
  // for that before the call.
  RootWatcher(std::vector<std::string>* journal, std::function<void()> onDestroy)
      : journal_(journal), onDestroy_(std::move(onDestroy)) {}
  void OnDisable() override { journal_->push_back(GetName() + ".OnDisable"); }
  void OnDestroy() override {
    // The note is written before the hook runs, so the journal order does not depend on what the
    // hook does.
    journal_->push_back(GetName() + ".OnDestroy");
    if (onDestroy_) onDestroy_();
  }

 private:
  std::vector<std::string>* journal_;
  std::function<void()> onDestroy_;
};

// Joins the root names with single spaces, in sibling order, with no space at the start. A scene
// without roots gives an empty string.
std::string RootNames(const Scene& scene) {
  std::string names;
  for (GameObject* root : scene.GetRootGameObjects()) names += (names.empty() ? "" : " ") + root->GetName();
  return names;
}

// Unloading destroys the roots in their order, each one whole before the next, while callbacks
// see only the roots not yet gone, in order, and may reorder them.
TEST(Scenes, UnloadingDestroysTheRootsInOrderAndCallbacksSeeWhatIsLeft) {
  engine::Player player;
  SceneManager& scenes = player.GetScenes();
  Scene* main = scenes.GetActiveScene();
  Scene* extra = scenes.CreateScene("Extra");
  scenes.SetActiveScene(extra);
  constexpr int kRoots = 40;
  std::vector<std::string> journal, seen, expected;
  std::vector<GameObject*> roots;
  for (int i = 0; i < kRoots; ++i) {
    GameObject* root = GameObject::Create("r" + std::to_string(i));
    GameObject::Create("r" + std::to_string(i) + "child", root);
    roots.push_back(root);
    // Only roots get a watcher, so two entries per root are expected, in creation order. The
    // children are there to make each root more than a single object.
    expected.push_back(root->GetName() + ".OnDisable");
    expected.push_back(root->GetName() + ".OnDestroy");
  }
  // The scene to be unloaded should not be the active one, so the first scene takes over again.
  scenes.SetActiveScene(main);
  // Before and after the first half is gone, and a reorder that must not change what goes next.
  const auto look = [&] {
    // A root is still listed during its own OnDestroy, so front() has an element here. In the call
    // from r1 only r0 is gone, which gives "39 r1 38": 39 roots, r1 first, r39 at index 38.
    std::string line = std::to_string(extra->GetRootCount()) + " " + extra->GetRootGameObjects().front()->GetName();
    line += " " + std::to_string(roots[kRoots - 1]->GetTransform()->GetSiblingIndex());
    seen.push_back(line);
  };
  const auto reorder = [&] {
    // Moves the last root to the front in the middle of the unload. Ten roots are left at that
    // point, r30 to r39, and r39 becomes the first of them.
    roots[kRoots - 1]->GetTransform()->SetSiblingIndex(0);
    seen.push_back(RootNames(*extra));
  };
  for (int i = 0; i < kRoots; ++i) {
    std::function<void()> hook;
    // The positions 20 and 21 lie on both sides of the halfway point of 40 roots, and 38 looks
    // again after the reorder made at 30.
    if (i == 1 || i == 20 || i == 21 || i == 38) hook = look;
    if (i == 30) hook = reorder;
    roots[static_cast<std::size_t>(i)]->AddComponent<RootWatcher>(&journal, hook);
  }

  ASSERT_TRUE(scenes.UnloadScene(extra));
  // The journal still ends with r39 although it was moved to the front, so the order of
  // destruction is fixed when the unload starts. The sibling order does change: the look from r38
  // finds "2 r39 0".
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(seen, (std::vector<std::string>{"39 r1 38", "20 r20 19", "19 r21 18",
                                            "r39 r30 r31 r32 r33 r34 r35 r36 r37 r38", "2 r39 0"}));
  EXPECT_EQ(scenes.GetSceneCount(), 1u);
}

TEST(Scenes, FindObjectsByTypeNameAndTypeName) {
  engine::Player player;
  SceneManager& scenes = player.GetScenes();
  GameObject* hiddenRoot = GameObject::Create("hidden");
  hiddenRoot->AddComponent<Marker>();
  hiddenRoot->SetActive(false);
  GameObject* top = GameObject::Create("top");
  GameObject* item = GameObject::Create("item", top);
  auto* marker = item->AddComponent<Marker>();
  GameObject* survivor = GameObject::Create("survivor");
  auto* survivorMarker = survivor->AddComponent<Marker>();
  engine::DontDestroyOnLoad(survivor);
  // Makes another scene active, so the lookups below show that the search follows scene order and
  // does not begin with the active scene.
  scenes.SetActiveScene(scenes.CreateScene("Second"));
  GameObject* second = GameObject::Create("item");

  EXPECT_EQ(engine::FindObjectOfType<Marker>(), marker);
  // With inactive objects included, the hidden root comes first because it was created first in
  // the first scene.
  EXPECT_EQ(engine::FindObjectOfType<Marker>(true), hiddenRoot->GetComponent<Marker>());
  // The survivor's marker comes last, since its scene is searched after the normal ones.
  EXPECT_EQ(engine::FindObjectsOfType<Marker>(), (std::vector<Marker*>{marker, survivorMarker}));
  EXPECT_EQ(engine::FindObjectsOfType<Marker>(true).size(), 3u);

  EXPECT_EQ(GameObject::Find("item"), item) << "scene order, then depth first";
  EXPECT_EQ(GameObject::Find("hidden"), nullptr) << "active objects only";
  EXPECT_EQ(GameObject::Find("top/item"), item);
  EXPECT_EQ(GameObject::Find("/top/item"), item);
  // A leading slash ties the path to a root. The first "item" is a child of top, so only the one
  // in the second scene fits.
  EXPECT_EQ(GameObject::Find("/item"), second);
  EXPECT_EQ(GameObject::Find("survivor"), survivor);
  item->SetActive(false);
  EXPECT_EQ(GameObject::Find("top/item"), nullptr);
  EXPECT_EQ(GameObject::Find("item"), second);

  // By registered type name: simple or full, derived types count.
  auto* rect = top->AddComponent<engine::RectTransform>();
  // The rect transform answers to the name of its base type, and it is what the object now returns
  // as its transform.
  EXPECT_EQ(top->GetComponent("Transform"), rect);
  EXPECT_EQ(top->GetComponent("engine.RectTransform"), rect);
  EXPECT_EQ(item->GetComponent("MonoBehaviour"), marker);
  // The two are the object's transform and its marker. The marker's own name is unknown to the
  // registry, yet it still counts through its registered base types.
  EXPECT_EQ(item->GetComponents("Component").size(), 2u);
  EXPECT_EQ(item->GetComponent("Marker"), nullptr) << "not registered";
  EXPECT_EQ(item->GetComponent("NoSuchType"), nullptr);
}

}  // namespace
