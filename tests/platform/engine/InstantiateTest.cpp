/*
 * Copies small object trees with Instantiate and checks what arrives in the copy: names, flags,
 * component state, references, placement and the callbacks that run. The helper components differ
 * in how they handle Clone and RemapReferences, which decides whether a copy carries them.
 * Recorders write to a journal that is cleared before a step, so a comparison shows the callbacks
 * of that step alone. What cannot be copied shows as a null result or a left-out component,
 * together with a console message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/platform/engine/MathSupport.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/ConsoleCapture.h"

using engine::GameObject;
using engine::Ref;
using engine_test::Near;

namespace {

// A recorder that copies along.
class Copied : public engine_test::Recorder {
 public:
  using Recorder::Recorder;
  // The static type of *this is Copied here, so a subclass that inherits this override unchanged
  // would still be cloned as a Copied.
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

// State and references to other objects, turned to the copies where they were copied too.
class Linked : public engine::Component {
 public:
  int value = 0;
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  // A reference that is not remapped here would still point into the original tree after copying.
  // Both fields can take the same call, because an object that was not copied comes back
  // unchanged.
  void RemapReferences(const engine::CloneMap& map) override {
    inside = map.Remap(inside);
    outside = map.Remap(outside);
  }
};

// Leaves Clone as the base class has it, which must end in a console message and a copy without
// this component.
class NotCopyable : public engine::Component {};

// Derives from a copyable type without saying how to copy itself.
class ForgotClone : public Linked {};

TEST(Instantiate, CopiesTheTreeWithStateAndKeepsInactivePartsInactive) {
  // Declared before the player and so destroyed after it; recorders alive at shutdown still write
  // to it.
  std::vector<std::string> journal;
  engine::Player player;
  test_support::ConsoleCapture console(false);
  GameObject* original = GameObject::Create("Root");
  GameObject* hidden = GameObject::Create("Hidden", original);
  GameObject* underHidden = GameObject::Create("UnderHidden", hidden);
  GameObject* shown = GameObject::Create("Shown", original);
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  // Hidden goes inactive before UnderHidden gets its recorder, so that recorder has not awoken
  // when the tree is copied.
  hidden->SetActive(false);
  original->SetLayer(5);
  original->SetTag("Player");
  original->AddComponent<Copied>(&journal, "root");
  shown->AddComponent<Copied>(&journal, "shown")->SetEnabled(false);
  underHidden->AddComponent<Copied>(&journal, "underHidden");
  auto* linked = shown->AddComponent<Linked>();
  linked->value = 42;
  // One reference points into the copied tree and one out of it: the copy must change the first
  // and keep the second.
  linked->inside = underHidden;
  linked->outside = elsewhere;
  original->AddComponent<NotCopyable>();
  original->GetTransform()->SetLocalPosition({1, 2, 3});
  // Drops the callbacks of the originals, so that the entries compared below come from the copy.
  journal.clear();

  GameObject* copy = engine::Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Root(Clone)");
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->GetScene(), player.GetScenes().GetActiveScene());
  EXPECT_EQ(copy->GetLayer(), 5);
  EXPECT_EQ(copy->GetTag(), "Player");
  EXPECT_TRUE(Near(copy->GetTransform()->GetPosition(), {1, 2, 3}));
  ASSERT_EQ(copy->GetChildCount(), 2u);
  GameObject* hiddenCopy = copy->GetChild(0);
  GameObject* shownCopy = copy->GetChild(1);
  EXPECT_EQ(hiddenCopy->GetName(), "Hidden") << "only the root is renamed";
  EXPECT_FALSE(hiddenCopy->ActiveSelf());
  GameObject* underHiddenCopy = hiddenCopy->GetChild(0);
  ASSERT_NE(underHiddenCopy, nullptr);
  EXPECT_TRUE(underHiddenCopy->ActiveSelf());
  EXPECT_FALSE(underHiddenCopy->ActiveInHierarchy());

  // Awake/OnEnable ran for the active parts only, once the whole tree was there.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "shown.Awake"}));
  // The disabled flag is copied before callbacks run, hence shown.Awake without an OnEnable in the
  // journal above.
  EXPECT_FALSE(shownCopy->GetComponent<Copied>()->IsEnabled());
  auto* linkedCopy = shownCopy->GetComponent<Linked>();
  ASSERT_NE(linkedCopy, nullptr);
  EXPECT_NE(linkedCopy, linked);
  EXPECT_EQ(linkedCopy->value, 42);
  EXPECT_EQ(linkedCopy->inside, Ref<GameObject>(underHiddenCopy));
  EXPECT_EQ(linkedCopy->outside, Ref<GameObject>(elsewhere));
  EXPECT_EQ(linked->inside, Ref<GameObject>(underHidden)) << "the original is untouched";
  EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
  EXPECT_TRUE(console.Contains("NotCopyable on 'Root' cannot be copied"));

  journal.clear();
  // The copied recorder carries the name and journal of its original, so the entries read
  // underHidden. That Awake comes only now shows it was held back during copying.
  hiddenCopy->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"underHidden.Awake", "underHidden.OnEnable"}));

  // Copying the inactive part on its own: the copy is inactive, nothing awakes.
  journal.clear();
  GameObject* inactiveCopy = engine::Instantiate(hidden);
  EXPECT_FALSE(inactiveCopy->ActiveSelf());
  EXPECT_TRUE(journal.empty());
}

TEST(Instantiate, PlacementForms) {
  engine::Player player;
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetLocalPosition({10, 0, 0});
  parent->GetTransform()->SetLocalScale({2, 2, 2});
  GameObject* original = GameObject::Create("item");
  original->GetTransform()->SetLocalPosition({1, 0, 0});

  GameObject* local = engine::Instantiate(original, parent->GetTransform());
  EXPECT_EQ(local->GetParent(), parent);
  EXPECT_EQ(parent->GetTransform()->GetChild(0), local->GetTransform());
  EXPECT_TRUE(Near(local->GetTransform()->GetLocalPosition(), {1, 0, 0}));
  // The copy keeps its local x of 1, which the parent's offset and scale turn into 10 + 2 * 1 =
  // 12.
  EXPECT_TRUE(Near(local->GetTransform()->GetPosition(), {12, 0, 0}));

  // With true the world placement is kept, so the local values undo the parent's: scale 1 / 2 =
  // 0.5, and x (1 - 10) / 2 = -4.5.
  GameObject* world = engine::Instantiate(original, parent->GetTransform(), true);
  EXPECT_TRUE(Near(world->GetTransform()->GetPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(world->GetTransform()->GetLocalScale(), {0.5f, 0.5f, 0.5f}));

  // Position and rotation count in world space even with a parent; read as local, the position
  // would come out as (10, 10, 0).
  GameObject* placed = engine::Instantiate(original, engine::Vector3{0, 5, 0},
                                           engine::Quaternion::Euler(0, 90, 0), parent->GetTransform());
  EXPECT_TRUE(Near(placed->GetTransform()->GetPosition(), {0, 5, 0}));
  EXPECT_TRUE(engine_test::SameRotation(placed->GetTransform()->GetEulerAngles(), {0, 90, 0}));

  // The component form answers with the copy's component of the same place.
  auto* first = original->AddComponent<Linked>();
  // Two components of one type: answering with the first Linked on the copy would give 1 instead
  // of 2.
  auto* second = original->AddComponent<Linked>();
  second->value = 2;
  first->value = 1;
  Linked* copied = engine::Instantiate(second);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->value, 2);
  EXPECT_EQ(copied->GetGameObject()->GetName(), "item(Clone)");
}

TEST(Instantiate, RefusesWhatCannotBeCopied) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  GameObject* gone = GameObject::Create("gone");
  engine::DestroyImmediate(gone);
  EXPECT_EQ(engine::Instantiate(gone), nullptr);
  // The cast gives the null a type, so that the GameObject form is the one called.
  EXPECT_EQ(engine::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "null or destroyed"), 2);

  GameObject* original = GameObject::Create("original");
  // ForgotClone inherits Linked::Clone, which yields a Linked and not a ForgotClone. The mismatch
  // must drop the component while the object itself is still copied.
  original->AddComponent<ForgotClone>();
  GameObject* copy = engine::Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Linked>(), nullptr) << "a sliced copy is worse than none";
  EXPECT_TRUE(console.Contains("copies itself as Linked"));

  // A rect transform copies as one, with its layout values.
  GameObject* panel = GameObject::Create("panel");
  auto* rect = panel->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({30, 40});
  // The cast gives null if the copy received a plain transform, so the assertion checks the type
  // before the size is read.
  auto* rectCopy = dynamic_cast<engine::RectTransform*>(engine::Instantiate(panel)->GetTransform());
  ASSERT_NE(rectCopy, nullptr);
  EXPECT_TRUE(Near(rectCopy->GetSizeDelta(), {30, 40}));
}

}  // namespace
