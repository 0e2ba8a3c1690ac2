/*
 * Checks how game objects, components and scenes live and die, working through an engine::Player
 * that each test declares first, since the objects it creates join the scenes that player holds.
 * Destroy takes effect only once Tick has ended the frame, whereas DestroyImmediate,
 * RemoveComponent and UnloadScene show their result on the next line. Ref handles and IsAlive
 * report the outcome, and refused operations are read back from a ConsoleCapture declared ahead of
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Base and Derived form a two-step chain for lookups by base type, while Other shares just
// MonoBehaviour with them, so a lookup for Other must not match a Derived.
class Base : public engine::MonoBehaviour {};
class Derived : public Base {};
class Other : public engine::MonoBehaviour {};
// Derives from Component directly, so it stands for a component that a lookup for MonoBehaviour
// does not count.
class Plain : public engine::Component {
 public:
  int value = 7;
};
// Adds nothing to Transform; its distinct type is what lets AddComponent swap it in for the plain
// transform.
class WideTransform : public engine::Transform {};

TEST(Object, RefReadsNullOnceDestroyedWhileAHolderRemains) {
  engine::Player player;
  GameObject* go = GameObject::Create("holder");
  auto* plain = go->AddComponent<Plain>();
  // This shared holder keeps the component's memory in place after destruction. Without it the
  // weak reference could read null merely because the object was freed, and the later read of
  // value would have nothing to read.
  std::shared_ptr<Plain> strong = Ref<Plain>(plain).Lock();  // as a script proxy would hold it
  Ref<Plain> weak = plain;
  Ref<GameObject> object = go;
  ASSERT_TRUE(weak);
  engine::Destroy(go);
  EXPECT_TRUE(weak) << "Destroy waits for the end of the frame";
  // One tick reaches the end of the frame, where the pending destruction is carried out; the
  // object's component dies with it.
  player.Tick(1);
  EXPECT_FALSE(weak);
  EXPECT_TRUE(weak == nullptr);
  EXPECT_EQ(object, nullptr);
  EXPECT_FALSE(engine::IsAlive(strong));
  EXPECT_EQ(weak.Lock(), nullptr);
  EXPECT_EQ(strong->value, 7) << "plain fields stay readable through the strong holder";
  EXPECT_EQ(strong->GetGameObject(), nullptr);
  // The arrow of a dead Ref throws although the strong holder still has the same component in
  // memory, so the check follows the destroyed state and not the lifetime of the C++ object.
  EXPECT_THROW(weak->value, engine::NullReferenceError);
  // Two dead references compare equal, as null does.
  EXPECT_TRUE(weak == Ref<engine::Object>());
}

TEST(Object, InstanceIdsAreUniqueAndNamesAreShared) {
  engine::Player player;
  std::set<int> ids;
  for (int i = 0; i < 5; ++i) {
    GameObject* go = GameObject::Create("n");
    ids.insert(go->GetInstanceID());
    ids.insert(go->AddComponent<Plain>()->GetInstanceID());
  }
  // Five objects and five components give ten ids; the set drops duplicates, so a single clash,
  // even between an object and a component, would leave nine.
  EXPECT_EQ(ids.size(), 10u);
  GameObject* go = GameObject::Create("before");
  auto* plain = go->AddComponent<Plain>();
  // The name is set through a component and read from the object and its transform, which holds
  // only if all of them use one name kept for the whole object.
  plain->SetName("after");
  EXPECT_EQ(go->GetName(), "after");
  EXPECT_EQ(go->GetTransform()->GetName(), "after");
  EXPECT_EQ(plain->GetTypeName(), "Plain");
}

TEST(Object, GetComponentCountsDerivedTypes) {
  engine::Player player;
  GameObject* go = GameObject::Create("a");
  auto* derived = go->AddComponent<Derived>();
  EXPECT_EQ(go->GetComponent<Base>(), derived);
  EXPECT_EQ(go->GetComponent<engine::MonoBehaviour>(), derived);
  EXPECT_EQ(go->GetComponent<Other>(), nullptr);
  EXPECT_NE(go->GetComponent<engine::Transform>(), nullptr);
  auto* other = go->GetOrAddComponent<Other>();
  EXPECT_EQ(go->GetOrAddComponent<Other>(), other);
  // Derived and Other are the two behaviours; the count of three on the next line adds the
  // transform, which is a component but not a MonoBehaviour.
  EXPECT_EQ(go->GetComponents<engine::MonoBehaviour>().size(), 2u);
  EXPECT_EQ(go->GetAllComponents().size(), 3u);
  // The first call finds the component and removes it without waiting for a tick; the second finds
  // nothing and reports false.
  EXPECT_TRUE(go->RemoveComponent<Other>());
  EXPECT_FALSE(go->RemoveComponent<Other>());
  EXPECT_FALSE(engine::IsAlive(other));
  EXPECT_EQ(go->GetComponent<Other>(), nullptr);
}

TEST(Object, LookupsInChildrenAndParents) {
  engine::Player player;
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  auto* atRoot = root->AddComponent<Base>();
  auto* atLeaf = leaf->AddComponent<Derived>();
  EXPECT_EQ(root->GetComponentInChildren<Derived>(), atLeaf);
  EXPECT_EQ(leaf->GetComponentInParent<Base>(), atLeaf) << "the object itself comes first";
  EXPECT_EQ(mid->GetComponentInParent<Base>(), atRoot);
  // Both searches include their starting object and accept derived types: down from root and up
  // from leaf, each meets the Base on root and the Derived on leaf.
  EXPECT_EQ(root->GetComponentsInChildren<Base>().size(), 2u);
  EXPECT_EQ(leaf->GetComponentsInParent<Base>().size(), 2u);
  // Switching off mid makes leaf inactive in the hierarchy although leaf itself was not touched.
  // The default search then skips it, and passing true brings it back.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Derived>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Derived>(true), atLeaf);
  // The path is relative to the transform it is asked of, so it starts at the child's name and
  // leaves out "root".
  EXPECT_EQ(root->GetTransform()->Find("mid/leaf"), leaf->GetTransform());
  EXPECT_EQ(root->GetTransform()->Find("mid/none"), nullptr);
  EXPECT_EQ(leaf->GetTransform()->GetRoot(), root->GetTransform());
}

TEST(Object, HierarchyChangesKeepOwnershipAndActivity) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  engine::Scene* scene = player.GetScenes().GetActiveScene();
  EXPECT_EQ(scene->GetRootCount(), 2u);
  b->GetTransform()->SetParent(a->GetTransform());
  EXPECT_EQ(scene->GetRootCount(), 1u);
  EXPECT_EQ(b->GetParent(), a);
  EXPECT_EQ(b->GetScene(), scene);
  // A cycle is refused and logged.
  a->GetTransform()->SetParent(b->GetTransform());
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_TRUE(console.Contains("cannot become a child of its own subtree"));
  // Moving under an inactive parent deactivates.
  a->SetActive(false);
  GameObject* c = GameObject::Create("c");
  auto* behaviour = c->AddComponent<Base>();
  c->GetTransform()->SetParent(b->GetTransform());
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_FALSE(behaviour->IsActiveAndEnabled());
  // Detaching is enough to reactivate c, because its own active flag was never cleared; it had
  // only been under an inactive ancestor.
  c->GetTransform()->SetParent(nullptr);
  EXPECT_TRUE(c->ActiveInHierarchy());
  // The roots are now a and c, as b sits under a, and a detached object goes to the end: index 1.
  EXPECT_EQ(c->GetTransform()->GetSiblingIndex(), 1u);
  c->GetTransform()->SetSiblingIndex(0);
  EXPECT_EQ(scene->GetRootGameObjects().front(), c);
  // Destroying a parent takes the whole subtree.
  Ref<GameObject> child = b;
  engine::DestroyImmediate(a);
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(scene->GetRootCount(), 1u);
}

TEST(Object, DontDestroyOnLoadSurvivesSceneUnload) {
  engine::Player player;
  engine::SceneManager& scenes = player.GetScenes();
  engine::Scene* first = scenes.GetActiveScene();
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* keeperChild = GameObject::Create("child", keeper);
  GameObject* goner = GameObject::Create("goner");
  engine::DontDestroyOnLoad(keeperChild->GetTransform());  // moves the whole root
  EXPECT_EQ(keeper->GetScene(), scenes.GetDontDestroyOnLoadScene());
  // The second scene must exist and be active before the first is unloaded, because the last
  // remaining scene cannot be unloaded.
  engine::Scene* second = scenes.CreateScene("second");
  ASSERT_TRUE(scenes.SetActiveScene(second));
  Ref<GameObject> gonerRef = goner;
  Ref<GameObject> keeperRef = keeper;
  EXPECT_TRUE(scenes.UnloadScene(first));
  EXPECT_EQ(gonerRef, nullptr);
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(scenes.GetActiveScene(), second);
  test_support::ConsoleCapture console(false);
  // The scene that holds keeper still exists here, yet it does not count as another scene that
  // would allow this one to go.
  EXPECT_FALSE(scenes.UnloadScene(second)) << "the last scene stays";
  EXPECT_EQ(GameObject::Create("new")->GetScene(), second);
}

TEST(Object, RefusedOperationsAreLoggedNotFatal) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  GameObject* go = GameObject::Create("a");
  engine::Destroy(go->GetTransform());
  engine::DestroyImmediate(go->GetTransform());
  // The tick gives a deferred destruction its chance to happen, so the object being alive
  // afterwards shows the request was dropped and not just pending.
  player.Tick(1);
  EXPECT_TRUE(engine::IsAlive(go));
  // One error comes from Destroy and one from DestroyImmediate.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Destroying the transform of 'a'"), 2u);
  EXPECT_EQ(go->AddComponent<engine::Transform>(), nullptr);
  // A derived transform replaces the plain one once.
  engine::Transform* old = go->GetTransform();
  // The child is attached before the swap so that the checks below can show the new transform
  // taking over existing children, with their parent link updated.
  GameObject* child = GameObject::Create("child", go);
  auto* wide = go->AddComponent<WideTransform>();
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(go->GetTransform(), wide);
  EXPECT_FALSE(engine::IsAlive(old));
  EXPECT_EQ(wide->GetChild(0), child->GetTransform());
  EXPECT_EQ(child->GetTransform()->GetParent(), wide);
  EXPECT_EQ(go->AddComponent<WideTransform>(), nullptr);
  engine::DestroyImmediate(go);
  EXPECT_EQ(go->AddComponent<Plain>(), nullptr);
  EXPECT_TRUE(console.Contains("AddComponent: the game object 'a' is destroyed"));
  engine::Destroy(nullptr);
  engine::DestroyImmediate(nullptr);
  EXPECT_THROW(Ref<GameObject>()->GetName(), engine::NullReferenceError);
}

}  // namespace
