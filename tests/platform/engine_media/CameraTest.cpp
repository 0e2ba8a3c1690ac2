// Cameras: the main camera, point conversions, target textures, renders and image effects.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/Graphics.h"
#include "platform/engine/media/Media.h"
#include "tests/platform/engine_media/MediaAssets.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using engine::Camera;
using engine::Vector3;

// Checks cameras from selection to finished image: which one is main, how points map to pixels,
// and how a render travels through handlers and image effects into a target. Most checks read
// camera state directly after a call, and no frames are ticked, because Render draws on demand.
// Render handlers, the target drawer and the pool of temporary textures are static, so the tests
// remove what they register and compare pool counts with a value taken beforehand. Target textures
// belong to the test and must outlive the renders into them.
class CameraTest : public ::testing::Test {
 protected:
  // The tag alone decides whether a camera can be main; the object's name plays no part.
  Camera* NewCamera(const char* name, bool main) {
    engine::GameObject* object = engine::GameObject::Create(name);
    if (main) object->SetTag("MainCamera");
    return object->AddComponent<Camera>();
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
  EXPECT_EQ(Camera::GetMain(), nullptr);
  Camera* ui = NewCamera("UICamera", false);
  EXPECT_EQ(Camera::GetMain(), nullptr);
  Camera* first = NewCamera("Main", true);
  Camera* second = NewCamera("Main2", true);
  // With two candidates the one created first wins.
  EXPECT_EQ(Camera::GetMain(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::GetMain(), second);
  // An inactive object rules its camera out just as a disabled component does, so no candidate is
  // left.
  second->GetGameObject()->SetActive(false);
  EXPECT_EQ(Camera::GetMain(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::GetMain(), first);
  // The listing has the untagged camera and the first one; the second is missing because its
  // object is inactive.
  EXPECT_EQ(Camera::GetAllCameras().size(), 2u);
  engine::DestroyImmediate(first->GetGameObject());
  EXPECT_EQ(Camera::GetMain(), nullptr);
  EXPECT_EQ(Camera::GetAllCameras().front(), ui);
}

TEST_F(CameraTest, OrthographicWorldToScreen) {
  engine::Screen::SetResolution(1280, 720);
  Camera* camera = NewCamera("Main", true);
  camera->SetOrthographic(true);
  // The size is half the view's height, so 720 pixels cover 10 units, 72 pixels to a unit.
  camera->SetOrthographicSize(5);  // 10 units high, 17.78 wide
  // Standing 10 units back makes the distance visible in the screen point's z: world z 0 gives 10
  // and world z 5 gives 15.
  camera->GetTransform()->SetPosition({0, 0, -10});
  struct Case {
    Vector3 world, screen;
  };
  // Half the height times the aspect ratio: 5 x 1280 / 720 is about 8.89 units from the centre to
  // the side.
  const float halfWidth = 5.0f * 1280.0f / 720.0f;
  // Screen y grows upwards from the bottom edge. In the last case half of halfWidth is about 4.44
  // units, or 320 pixels, so x is 640 + 320 = 960, and 2.5 units up give 360 + 180 = 540.
  const Case cases[] = {{{0, 0, 0}, {640, 360, 10}},
                        {{0, 5, 0}, {640, 720, 10}},
                        {{-halfWidth, -5, 5}, {0, 0, 15}},
                        {{halfWidth / 2, 2.5f, 0}, {960, 540, 10}}};
  for (const Case& c : cases) {
    const Vector3 screen = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(screen.z, c.screen.z, 1e-3f);
    // The way back needs the z from the first conversion, since it says how far from the camera
    // the point lies.
    const Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-3f);
    EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    EXPECT_NEAR(back.z, c.world.z, 1e-3f);
  }
}

TEST_F(CameraTest, PerspectiveCentreAndEdge) {
  engine::Screen::SetResolution(1000, 1000);
  Camera* camera = NewCamera("Main", true);
  camera->SetFieldOfView(90);  // at distance d the view is 2d high
  const Vector3 centre = camera->WorldToScreenPoint({0, 0, 4});
  EXPECT_NEAR(centre.x, 500, 1e-3f);
  EXPECT_NEAR(centre.y, 500, 1e-3f);
  // At distance 4 the view is 8 units high, so a point 4 units up lies on the top edge, pixel
  // 1000.
  const Vector3 top = camera->WorldToScreenPoint({0, 4, 4});
  EXPECT_NEAR(top.y, 1000, 1e-2f);
  // The depth here is zero, and a plain perspective division by it would give infinity or NaN.
  const Vector3 behind = camera->WorldToScreenPoint({0, 0, 0});  // in the camera's plane: finite
  EXPECT_TRUE(std::isfinite(behind.x));
}

TEST_F(CameraTest, TargetTextureSetsThePixelSizeAndRenderCallsTheHandlers) {
  auto texture = media_test::MakeRenderTexture(1024, 768);
  Camera* camera = NewCamera("Shot", false);
  camera->SetTargetTexture(texture.get());
  EXPECT_EQ(camera->GetPixelWidth(), 1024);
  EXPECT_EQ(camera->GetPixelHeight(), 768);
  int drawn = 0;
  engine::RenderTexture* drawnInto = nullptr;
  // Handlers are shared by the cameras, and this one captures locals by reference, so it has to be
  // removed by its id before the test returns.
  const int id = Camera::AddRenderHandler([&](Camera& c) {
    ++drawn;
    drawnInto = c.GetTargetTexture();
  });
  camera->SetEnabled(false);  // render works on a disabled camera
  camera->Render();
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(drawnInto, texture.get());
  EXPECT_EQ(camera->GetRenderCount(), 1);
  Camera::RemoveRenderHandler(id);
  // This render still works but must not reach the removed handler, so the count stays at 1.
  camera->Render();
  EXPECT_EQ(drawn, 1);
  // Without a target the pixel size falls back to the screen's.
  camera->SetTargetTexture(nullptr);
  EXPECT_EQ(camera->GetPixelWidth(), engine::Screen::GetWidth());
  texture.reset();
  camera->SetTargetTexture(nullptr);
}

TEST_F(CameraTest, CommandBuffersAreListedPerPointAndRemovedOneByOne) {
  Camera* camera = NewCamera("GuiCamera", false);
  auto first = std::make_shared<engine::CommandBuffer>();
  first->name = "first";
  auto second = std::make_shared<engine::CommandBuffer>();
  camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardAlpha, first);
  camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardAlpha, first);  // once per point
  camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardAlpha, second);
  camera->AddCommandBuffer(engine::CameraEvent::AfterEverything, first);
  camera->AddCommandBuffer(engine::CameraEvent::AfterEverything, nullptr);
  // Three remain of five calls: first and second at one point, first at the other. The repeated
  // add and the null are dropped.
  EXPECT_EQ(camera->GetCommandBufferCount(), 3u);
  // Removal concerns one point only; the same buffer stays listed at the other.
  camera->RemoveCommandBuffer(engine::CameraEvent::BeforeForwardAlpha, first.get());
  EXPECT_EQ(camera->GetCommandBuffers(engine::CameraEvent::BeforeForwardAlpha),
            (std::vector<std::shared_ptr<engine::CommandBuffer>>{second}));
  EXPECT_EQ(camera->GetCommandBuffers(engine::CameraEvent::AfterEverything).size(), 1u);
  camera->RemoveCommandBuffers(engine::CameraEvent::AfterEverything);
  EXPECT_EQ(camera->GetCommandBufferCount(), 1u);
  camera->RemoveAllCommandBuffers();
  EXPECT_EQ(camera->GetCommandBufferCount(), 0u);

  // Commands are recorded in order with their arguments.
  engine::RenderTexture* target = engine::RenderTexture::New(4, 4, 0);
  first->SetRenderTarget(target);
  first->ClearRenderTarget(true, false, {1, 0, 0, 1});
  first->DrawMesh(nullptr, engine::Matrix4x4::Identity(), nullptr, 1, 2);
  ASSERT_EQ(first->GetCommands().size(), 3u);
  EXPECT_EQ(first->GetCommands()[0].target.Get(), target);
  EXPECT_FALSE(first->GetCommands()[1].clearColor);
  EXPECT_EQ(first->GetCommands()[2].shaderPass, 2);
  // Release empties the recorded list, so the buffer can be filled anew.
  first->Release();
  EXPECT_TRUE(first->GetCommands().empty());
}

TEST_F(CameraTest, TemporaryTexturesAreLentAndTakenBackBySize) {
  // The pool is static and may already have textures lent out, so later counts are relative to
  // this one.
  const std::size_t before = engine::RenderTexture::TemporaryCount();
  engine::RenderTexture* a = engine::RenderTexture::GetTemporary(64, 32, 0, engine::RenderTextureFormat::ARGB32);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsCreated());
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), before + 1);
  engine::RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), before);
  // The same size comes back as the same texture; another size is a new one.
  EXPECT_EQ(engine::RenderTexture::GetTemporary(64, 32, 0, engine::RenderTextureFormat::ARGB32), a);
  engine::RenderTexture* b = engine::RenderTexture::GetTemporary(16, 16, 24, engine::RenderTextureFormat::ARGB32);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->GetDepth(), 24);
  // Textures not lent out, or given back twice, are ignored.
  engine::RenderTexture::ReleaseTemporary(b);
  engine::RenderTexture::ReleaseTemporary(b);
  // This texture was made directly and never lent, so giving it back must not lower the count.
  engine::RenderTexture::ReleaseTemporary(engine::RenderTexture::New(4, 4, 0));
  engine::RenderTexture::ReleaseTemporary(nullptr);
  // Only the first texture is still out, lent for the second time. A double release that counted
  // twice would show here as one too few.
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), before + 1);
  engine::RenderTexture::ReleaseTemporary(a);
  // Many given back at once: the pool keeps a few and destroys the rest.
  std::vector<engine::Ref<engine::RenderTexture>> lent;
  // The heights run from 8 to 27, so no two requests share a size. Ref is used because the pool
  // destroys some of these textures: a destroyed one then tests as false, where a raw pointer
  // would dangle.
  for (int i = 0; i < 20; ++i) lent.emplace_back(engine::RenderTexture::GetTemporary(8, 8 + i, 0));
  for (auto& texture : lent) engine::RenderTexture::ReleaseTemporary(texture.Get());
  std::size_t alive = 0;
  for (auto& texture : lent) alive += texture ? 1 : 0;
  EXPECT_LT(alive, lent.size());
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), before);
}

// An image effect that passes the image on with its red raised.
class RaiseRed : public engine::MonoBehaviour, public engine::RenderImageReceiver {
 public:
  int step = 0;
  std::vector<std::pair<engine::RenderTexture*, engine::RenderTexture*>> calls;
  std::vector<int> sourceReds;

  void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override {
    calls.emplace_back(&source, destination);
    // The red is noted before anything is written, so it shows what the effect was handed; -1
    // stands for a source without texels.
    sourceReds.push_back(source.GetTexels().empty() ? -1 : source.GetTexels()[0].r);
    // A null destination means the screen, where there are no texels to change.
    if (destination == nullptr || !engine::Graphics::Blit(&source, destination)) return;
    // The sum is cut to 8 bits and would wrap past 255; the values in this test stay at 60 or
    // below.
    for (engine::Color32& texel : destination->GetTexels()) texel.r = static_cast<std::uint8_t>(texel.r + step);
  }
};

TEST_F(CameraTest, RenderPassesTheViewThroughTheImageEffectsOnItsObject) {
  // The drawer stands in for scene drawing and fills the target with red 10, so the final red
  // tells which effects ran.
  engine::RenderTargetDrawer::Set([](const engine::Object&, engine::RenderTexture& target) {
    for (engine::Color32& texel : target.GetTexels()) texel = {10, 0, 0, 255};
  });
  auto texture = media_test::MakeRenderTexture(8, 4);
  Camera* camera = NewCamera("Effects", false);
  camera->SetTargetTexture(texture.get());
  auto* first = camera->GetGameObject()->AddComponent<RaiseRed>();
  first->step = 20;
  auto* second = camera->GetGameObject()->AddComponent<RaiseRed>();
  second->step = 30;
  const std::size_t lent = engine::RenderTexture::TemporaryCount();

  camera->Render();
  ASSERT_EQ(first->calls.size(), 1u);
  ASSERT_EQ(second->calls.size(), 1u);
  EXPECT_EQ(first->calls[0].first->GetWidth(), 8);  // the drawn area's size
  EXPECT_EQ(first->calls[0].first->GetHeight(), 4);
  // The effects form a chain in the order they were added: what the first writes is what the
  // second reads. Only the last writes to the camera's target.
  EXPECT_EQ(first->calls[0].second, second->calls[0].first);
  EXPECT_EQ(second->calls[0].second, texture.get());
  EXPECT_EQ(first->sourceReds, (std::vector<int>{10}));
  EXPECT_EQ(second->sourceReds, (std::vector<int>{30}));
  // 10 from the drawer, plus 20, plus 30.
  EXPECT_EQ(texture->GetTexels()[0].r, 60);
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), lent);  // every lent image came back

  // A switched-off effect is left out; without any the view is drawn straight into the target.
  first->SetEnabled(false);
  camera->Render();
  EXPECT_EQ(first->calls.size(), 1u);
  // With the first effect off, the second reads the drawn 10 itself, and the result is 10 + 30 =
  // 40.
  EXPECT_EQ(second->sourceReds, (std::vector<int>{30, 10}));
  EXPECT_EQ(texture->GetTexels()[0].r, 40);
  second->SetEnabled(false);
  camera->Render();
  EXPECT_EQ(second->calls.size(), 2u);
  EXPECT_EQ(texture->GetTexels()[0].r, 10);

  // Drawing for the screen: the last effect's destination is null.
  second->SetEnabled(true);
  camera->SetTargetTexture(nullptr);
  camera->Render();
  ASSERT_EQ(second->calls.size(), 3u);
  EXPECT_EQ(second->calls[2].second, nullptr);
  // The effect still needs an image to read, so the view is drawn into a lent one of the screen's
  // size.
  EXPECT_EQ(second->calls[2].first->GetWidth(), engine::Screen::GetWidth());
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), lent);
  // The drawer is static and would otherwise go on filling the targets of later tests.
  engine::RenderTargetDrawer::Set(nullptr);
}

}  // namespace
