// Clipping and camera matrix components: the raw image's area once per enabling and its keyword,
// descendants' material copies, the renderer's property block, and the published UI camera matrix.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/RawImage.h"
#include "tests/support/ConsoleCapture.h"
#include "ui/effects/MaskClipRect.h"
#include "ui/effects/MeshClipRect.h"
#include "ui/effects/RTMaterialClip.h"
#include "ui/widgets/UICameraMatrix.h"
#include "ui/UIComponentTypes.h"

namespace {

using club::RTMaterialClip;

// Runs a player without a UI canvas, so that a test decides for itself whether an object named
// "Canvas" exists.
class ClippingTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the player already exists when the types are
  // registered.
  ClippingTest() { club::RegisterUIComponentTypes(); }

  // A rectangle object at a world position with a size.
  static engine::RectTransform* Rect(const char* name, engine::Vector3 position, engine::Vector2 size,
                                     engine::GameObject* parent = nullptr) {
    // With no parent given, the object is created at the top level, where its local and world
    // positions agree.
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetPosition(position);
    return rect;
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
};

// Follows the area through an enabling, a move that must not count, a disabling and a second
// enabling.
TEST_F(ClippingTest, RawImageAreaOncePerEnablingScaledByTheCanvas) {
  // The canvas scale halves the rectangle's 200 x 100 to 100 x 50 in the areas expected below.
  engine::GameObject::Create("Canvas")->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
  engine::RectTransform* rect = Rect("Clip", {10, 20, 0}, {200, 100});
  auto* image = rect->GetGameObject()->AddComponent<engine::UI::RawImage>();
  engine::Material* material = engine::Material::New(nullptr);
  image->SetMaterial(material);
  // Switched off while the component is added and filled, so that its enabling happens once, with
  // both references already set.
  rect->GetGameObject()->SetActive(false);
  auto* clip = rect->GetGameObject()->AddComponent<RTMaterialClip>();
  clip->m_rectTrans = rect;
  clip->m_image = image;
  rect->GetGameObject()->SetActive(true);
  // The keyword is on as soon as the object is active; the area is read after a tick.
  EXPECT_TRUE(material->IsKeywordEnabled(RTMaterialClip::ClipKeyword));
  player.Tick();
  // The order is left, bottom, right, top: 10 -+ 50 gives -40 and 60, 20 -+ 25 gives -5 and 45.
  EXPECT_EQ(material->GetVector("_Area"), (engine::Vector4{-40, -5, 60, 45}));
  // Moving the rectangle changes nothing until the next enabling.
  rect->SetPosition({110, 20, 0});
  player.Tick();
  EXPECT_EQ(material->GetVector("_Area"), (engine::Vector4{-40, -5, 60, 45}));
  clip->SetEnabled(false);
  EXPECT_FALSE(material->IsKeywordEnabled(RTMaterialClip::ClipKeyword));
  clip->SetEnabled(true);
  player.Tick();
  // The new enabling picks up the move to x = 110: 110 -+ 50 gives 60 and 160, and y is as before.
  EXPECT_EQ(material->GetVector("_Area"), (engine::Vector4{60, -5, 160, 45}));
  // The arguments are the centre, so the rectangle's own position does not enter: 0 -+ 50 and 0 -+
  // 25.
  EXPECT_EQ(clip->GetArea(0, 0), (engine::Vector4{-50, -25, 50, 25}));
}

TEST_F(ClippingTest, RawImageWithoutCanvasOrMaterialOfItsOwn) {
  // Without the canvas scale the half size stays 100 x 50, so the area around (10, 20) runs from
  // -90 to 110 and from -30 to 70.
  engine::RectTransform* rect = Rect("Clip", {10, 20, 0}, {200, 100});
  auto* image = rect->GetGameObject()->AddComponent<engine::UI::RawImage>();
  rect->GetGameObject()->SetActive(false);
  auto* clip = rect->GetGameObject()->AddComponent<RTMaterialClip>();
  clip->m_rectTrans = rect;
  clip->m_image = image;
  rect->GetGameObject()->SetActive(true);
  player.Tick();
  // No "Canvas": the rectangle at its own size; the shared default material is never clipped.
  EXPECT_EQ(clip->GetArea(10, 20), (engine::Vector4{-90, -30, 110, 70}));
  // The image was given no material, so GetMaterial returns the shared default. A keyword or area
  // set on it would clip other images that use it.
  EXPECT_FALSE(image->GetMaterial()->IsKeywordEnabled(RTMaterialClip::ClipKeyword));
  EXPECT_EQ(image->GetMaterial()->GetVector("_Area"), (engine::Vector4{}));
  // No references at all: nothing happens.
  engine::GameObject::Create("Empty")->AddComponent<RTMaterialClip>();
  // Passes when the component gets through its enabling and a frame with null references.
  player.Tick();
}

// Places renderers on the area itself, a child and a grandchild, all with one shared material, to
// show which of them get copies.
TEST_F(ClippingTest, DescendantsMaterialCopiesTakeTheRectangle) {
  engine::Material* shared = engine::Material::New(nullptr);
  engine::RectTransform* area = Rect("Area", {0, 0, 0}, {100, 50});
  auto* own = area->GetGameObject()->AddComponent<engine::MeshRenderer>();
  own->SetSharedMaterial(shared);
  engine::GameObject* child = engine::GameObject::Create("Child", area->GetGameObject());
  auto* childRenderer = child->AddComponent<engine::MeshRenderer>();
  // Two slots with the same material, so the loop below proves that each slot is replaced, not
  // just the first.
  childRenderer->SetSharedMaterials({shared, shared});
  engine::GameObject* grandchild = engine::GameObject::Create("Grandchild", child);
  auto* deep = grandchild->AddComponent<engine::MeshRenderer>();
  deep->SetSharedMaterial(shared);
  area->GetGameObject()->AddComponent<club::MeshClipRect>();
  player.Tick();
  const engine::Vector4 expected{-50, -25, 50, 25};
  for (engine::Material* m : childRenderer->GetSharedMaterials()) {
    // Owning the copy is what lets the rectangle be written without reaching other users of the
    // shared material.
    EXPECT_TRUE(childRenderer->OwnsMaterial(m));
    EXPECT_EQ(m->GetVector("_ClipRect"), expected);
  }
  EXPECT_EQ(deep->GetSharedMaterial()->GetVector("_ClipRect"), expected);
  // The object's own renderer and the shared material stay untouched.
  EXPECT_EQ(own->GetSharedMaterial(), shared);
  EXPECT_EQ(shared->GetVector("_ClipRect"), (engine::Vector4{}));
  // Every frame: a moved area and a new descendant.
  area->SetPosition({10, 0, 0});
  // Created after the first tick, so it is clipped only if the component looks for descendants
  // again. The area moved by 10, which turns -50 and 50 into -40 and 60.
  auto* late = engine::GameObject::Create("Late", area->GetGameObject())->AddComponent<engine::MeshRenderer>();
  late->SetSharedMaterial(shared);
  player.Tick();
  EXPECT_EQ(late->GetSharedMaterial()->GetVector("_ClipRect"), (engine::Vector4{-40, -25, 60, 25}));
  EXPECT_EQ(deep->GetSharedMaterial()->GetVector("_ClipRect"), (engine::Vector4{-40, -25, 60, 25}));
}

// The mask and the drawn object are separate, so the rectangle has to come through the component's
// reference to the mask.
TEST_F(ClippingTest, MaskRectangleGoesThroughThePropertyBlockEachFrame) {
  engine::RectTransform* maskRect = Rect("Mask", {5, 5, 0}, {20, 10});
  auto* mask = maskRect->GetGameObject()->AddComponent<engine::UI::Mask>();
  engine::GameObject* drawn = engine::GameObject::Create("Drawn");
  auto* renderer = drawn->AddComponent<engine::MeshRenderer>();
  engine::MaterialPropertyBlock block;
  // Set beforehand, so that a component replacing the block instead of adding to it would lose
  // this value.
  block.SetFloat("_Other", 3);
  renderer->SetPropertyBlock(block);
  drawn->AddComponent<club::MaskClipRect>()->mask = mask;
  player.Tick();
  renderer->GetPropertyBlock(block);
  // A 20 x 10 mask centred on (5, 5): 5 -+ 10 gives -5 and 15, 5 -+ 5 gives 0 and 10.
  EXPECT_EQ(block.GetVector("_ClipRect"), (engine::Vector4{-5, 0, 15, 10}));
  EXPECT_FLOAT_EQ(block.GetFloat("_Other"), 3);  // the block's other values stay
  maskRect->SetPosition({0, 0, 0});
  player.Tick();
  // Reads the block again, since the local one still holds the values of the previous frame.
  renderer->GetPropertyBlock(block);
  EXPECT_EQ(block.GetVector("_ClipRect"), (engine::Vector4{-10, -5, 10, 5}));
}

// The component makes a child camera, which stays disabled and supplies the matrix; the test
// checks its set-up and then the published numbers.
TEST_F(ClippingTest, UICameraMatrixPublishesTheHiddenCamerasViewProjection) {
  engine::GameObject* object = engine::GameObject::Create("UI");
  object->GetTransform()->SetPosition({0, 0, -10});
  object->AddComponent<engine::Camera>()->SetAspect(2);
  auto* publisher = object->AddComponent<club::UICameraMatrix>();
  player.Tick();
  engine::Camera* hidden = publisher->GetHiddenCamera();
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->GetGameObject()->GetName(), "UICamera_fb");
  EXPECT_EQ(hidden->GetTransform()->GetParent(), object->GetTransform());
  EXPECT_FALSE(hidden->IsEnabled());
  // The aspect was set on the visible camera, so finding 2 here shows that it was carried over.
  EXPECT_FLOAT_EQ(hidden->GetAspect(), 2);
  // By hand: f = 1 / tan(30 degrees); depth 0.3 .. 1000 to 0 .. 1, y flipped for textures, the
  // view 10 units in front along -z.
  const float f = 1.7320508f;
  // Maps depth from -1 .. 1 to 0 .. 1 by taking half of z plus half of w. As w is -z in view
  // space, the w half becomes the -0.5, and g22 is about -1.0003.
  const float g22 = 0.5f * (-1000.3f / 999.7f) - 0.5f;
  const float g23 = 0.5f * (-600.0f / 999.7f);
  // World z becomes view z as -(z + 10), hence the changed signs and the 10s. At z = -9.7, which
  // is 0.3 in front of the camera, the third row gives 0; at z = 990 both lower rows give 1000, a
  // depth of 1.
  const float expected[4][4] = {{f / 2, 0, 0, 0}, {0, -f, 0, 0}, {0, 0, -g22, -10 * g22 + g23}, {0, 0, 1, 10}};
  const engine::Matrix4x4 published = engine::Shader::GetGlobalMatrix("_ProjectMatrix");
  // Exact, because both sides should be the same matrix; the comparison with the hand-made one
  // needs a tolerance for rounding.
  EXPECT_EQ(published, publisher->GetMatrix());
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(published(r, c), expected[r][c], 1e-4f) << r << "," << c;
  }
}

TEST_F(ClippingTest, UICameraMatrixWithoutACameraPublishesNothing) {
  engine::Matrix4x4 sentinel = engine::Matrix4x4::Identity();
  // Makes the matrix differ from the identity too, so that publishing an identity as a fallback
  // would be noticed.
  sentinel.m[0][3] = 42;
  engine::Shader::SetGlobalMatrix("_ProjectMatrix", sentinel);
  engine::GameObject::Create("UI")->AddComponent<club::UICameraMatrix>();
  player.Tick();
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "UICameraMatrix needs a camera"), 1u);
  EXPECT_EQ(engine::Shader::GetGlobalMatrix("_ProjectMatrix"), sentinel);
}

}  // namespace
