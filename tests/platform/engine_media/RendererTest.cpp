// Renderers: sorting, per-renderer material copies, skinned bones through copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/media/Media.h"
#include "tests/platform/engine_media/MediaAssets.h"
#include "tests/support/ConsoleCapture.h"

namespace {

// Members are built in declaration order, so the player exists before shared_ is made and is
// destroyed after it.
class RendererTest : public ::testing::Test {
 protected:
  // The body runs once every member is built, so shared_ is ready. The value 2 is what the copies
  // must carry over and what the original must still hold after a copy is changed.
  RendererTest() { shared_->SetFloat("_Glow", 2); }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  std::shared_ptr<engine::Material> shared_ = media_test::MakeMaterial("Glow");
};

TEST_F(RendererTest, MaterialAccessGivesEachRendererItsOwnCopy) {
  struct Case {
    const char* what;
    bool copyA, copyB;  // GetMaterial (true) or GetSharedMaterial (false)
    bool sameObject;    // do A and B see one material?
  };
  // One copying renderer is enough to make the pointers differ, because B still holds shared_.
  // When both copy, the two instances must also differ from each other.
  const Case cases[] = {{"both shared", false, false, true},
                        {"A copies", true, false, false},
                        {"both copy", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::SpriteRenderer>();
    a->SetSharedMaterial(shared_.get());
    b->SetSharedMaterial(shared_.get());
    engine::Material* seenA = c.copyA ? a->GetMaterial() : a->GetSharedMaterial();
    engine::Material* seenB = c.copyB ? b->GetMaterial() : b->GetSharedMaterial();
    EXPECT_EQ(seenA == seenB, c.sameObject);
    // Asking for the shared material hands back the assigned object itself; asking for the own
    // material must hand back something else.
    EXPECT_EQ(seenA == shared_.get(), !c.copyA);
    if (c.copyA) {
      EXPECT_EQ(seenA->GetName(), "Glow (Instance)");
      EXPECT_TRUE(a->OwnsMaterial(seenA));
      EXPECT_EQ(a->GetMaterial(), seenA);  // made once
      // The copy takes over the slot, so the shared getter now returns the copy too and no longer
      // shared_.
      EXPECT_EQ(a->GetSharedMaterial(), seenA);
      EXPECT_FLOAT_EQ(seenA->GetFloat("_Glow"), 2.0f);  // the values come along
      // The queue is read before the copy is changed, so the test needs no knowledge of the
      // material's default queue.
      const int queue = shared_->GetRenderQueue();
      seenA->SetRenderQueue(3100);
      seenA->SetFloat("_Glow", 5);
      EXPECT_EQ(shared_->GetRenderQueue(), queue);
      EXPECT_FLOAT_EQ(shared_->GetFloat("_Glow"), 2.0f);
    }
  }
}

TEST_F(RendererTest, EveryFilledSlotGetsACopyAndReplacedCopiesAreReleased) {
  auto other = media_test::MakeMaterial("Mask");
  auto* renderer = engine::GameObject::Create("R")->AddComponent<engine::MeshRenderer>();
  // The empty middle slot checks that a null stays null and that the later material keeps its
  // index.
  renderer->SetSharedMaterials({shared_.get(), nullptr, other.get()});
  const std::vector<engine::Material*> copies = renderer->GetMaterials();
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0]->GetName(), "Glow (Instance)");
  EXPECT_EQ(copies[1], nullptr);
  EXPECT_EQ(copies[2]->GetName(), "Mask (Instance)");
  // The Ref does not keep the material alive: it turns false once the material is destroyed, which
  // is how the release is observed.
  engine::Ref<engine::Material> held = copies[0];
  // This replaces slot 0 alone. The copy made for that slot is destroyed, while the copy in slot 2
  // stays in use.
  renderer->SetSharedMaterial(shared_.get());
  EXPECT_FALSE(held);
  EXPECT_EQ(renderer->GetSharedMaterials()[2], copies[2]);
  // A renderer without materials has nothing to copy and returns null.
  EXPECT_EQ(engine::GameObject::Create("E")->AddComponent<engine::MeshRenderer>()->GetMaterial(), nullptr);
}

TEST_F(RendererTest, InstantiateMakesTheCopyItsOwnMaterialCopies) {
  auto* renderer = engine::GameObject::Create("R")->AddComponent<engine::SpriteRenderer>();
  // Both slots start with the same material, but the call below copies slot 0 alone. The renderer
  // then holds one owned and one shared material, and the two must be treated differently when the
  // object is instantiated.
  renderer->SetSharedMaterials({shared_.get(), shared_.get()});
  engine::Material* own = renderer->GetMaterial();  // slot 0 only
  renderer->SetSortingOrder(7);
  renderer->SetSortingLayerName("UI");
  renderer->SetColor({1, 0, 0, 1});
  auto* copy = engine::Instantiate(renderer->GetGameObject())->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetSortingOrder(), 7);
  EXPECT_EQ(copy->GetSortingLayerName(), "UI");
  EXPECT_EQ(copy->GetColor(), (engine::Color{1, 0, 0, 1}));
  engine::Material* copied = copy->GetSharedMaterial();
  // The owned material is copied again, so the two renderers do not change each other's values.
  // The name still carries one "(Instance)" suffix, although this is a copy of a copy.
  EXPECT_NE(copied, own);
  EXPECT_TRUE(copy->OwnsMaterial(copied));
  EXPECT_EQ(copied->GetName(), "Glow (Instance)");
  // Slot 1 was not owned by the source renderer, so the new renderer goes on sharing the original.
  EXPECT_EQ(copy->GetSharedMaterials()[1], shared_.get());
}

TEST_F(RendererTest, EnabledSortingAndVisibility) {
  engine::GameObject* object = engine::GameObject::Create("R");
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->GetSortingLayerName(), "Default");
  EXPECT_TRUE(renderer->IsVisible());
  // The component's own flag and the object's active state each hide the renderer by themselves.
  // The flag is set back before the object is deactivated so that each is tested alone.
  renderer->SetEnabled(false);
  EXPECT_FALSE(renderer->IsVisible());
  renderer->SetEnabled(true);
  object->SetActive(false);
  EXPECT_FALSE(renderer->IsVisible());
  // A lookup by the base type finds the MeshRenderer, even on the inactive object.
  EXPECT_NE(object->GetComponent<engine::Renderer>(), nullptr);
}

TEST_F(RendererTest, SkinnedBonesFollowTheCopiedTree) {
  engine::GameObject* root = engine::GameObject::Create("Body");
  engine::GameObject* hip = engine::GameObject::Create("hip", root);
  engine::GameObject* arm = engine::GameObject::Create("arm", hip);
  engine::GameObject* outside = engine::GameObject::Create("outside");
  auto* skin = root->AddComponent<engine::SkinnedMeshRenderer>();
  // Two bones lie inside the tree to be copied and one lies outside it, which covers both ways a
  // reference can be carried over.
  skin->SetBones({hip->GetTransform(), arm->GetTransform(), outside->GetTransform()});
  skin->SetRootBone(hip->GetTransform());
  engine::GameObject* copy = engine::Instantiate(root);
  auto* copiedSkin = copy->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_NE(copiedSkin, nullptr);
  const std::vector<engine::Transform*> bones = copiedSkin->GetBones();
  ASSERT_EQ(bones.size(), 3u);
  EXPECT_EQ(bones[0], copy->GetTransform()->Find("hip"));
  EXPECT_EQ(bones[1], copy->GetTransform()->Find("hip/arm"));
  // A bone outside the copied tree has no counterpart in the copy, so the reference still points
  // at the original.
  EXPECT_EQ(bones[2], outside->GetTransform());
  EXPECT_EQ(copiedSkin->GetRootBone(), bones[0]);
  engine::DestroyImmediate(arm);
  // The destroyed bone reads as null in its place, so the other bones keep their indices.
  EXPECT_EQ(skin->GetBones()[1], nullptr);
}

}  // namespace
