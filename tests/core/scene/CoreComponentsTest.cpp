// The core's small components: the frame-rate label, the bone binder, the screenshot panel, and
// their template fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/scene/BoneHolder.h"
#include "core/scene/CoreComponentTypes.h"
#include "core/scene/FpsLabel.h"
#include "core/scene/ScreenshotTest.h"
#include "core/scene/SkinnedBoneBinder.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

using engine::GameObject;

// Resolves every asset reference to null. That is enough here because the template refers only to
// objects and components inside itself.
struct NoAssets : engine::AssetResolver {
  std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override { return nullptr; }
};

// The file is opened in binary mode, since translating line endings would damage the picture data.
// A file that cannot be opened gives an empty byte list, which goes to the decoder like any other.
std::optional<engine::PngImage> ReadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return engine::PngCodec::Decode(bytes);
}

using CoreComponentsTest = CoreFixture;

TEST_F(CoreComponentsTest, FpsLabelHidesItselfAndShowsWholeFramesPerSecond) {
  GameObject* object = GameObject::Create("fps");
  auto* text = GameObject::Create("label", object)->AddComponent<engine::UI::Text>();
  auto* label = object->AddComponent<FpsLabel>();
  // Adding the component switches its object off, so the test has to activate it before any frame
  // is measured.
  EXPECT_FALSE(object->ActiveSelf());
  label->m_fpsLabel = text;
  label->fpsMeasuringDelta = 0.5f;
  object->SetActive(true);
  // Frame times exact in binary: 8 frames make 0.5 s, which is not beyond the delta.
  player.Tick(8, 0.0625);
  EXPECT_EQ(text->GetText(), "");
  // The ninth frame brings the time to 0.5625 s, which is beyond the delta: 9 / 0.5625 = 16.
  player.Tick(1, 0.0625);
  EXPECT_FLOAT_EQ(label->GetFps(), 16.0f);
  EXPECT_EQ(text->GetText(), "16");
  // Measuring starts again after each update. 16 frames of 0.03125 s make exactly 0.5 s, so the
  // old text stays; the 17th gives 17 / 0.53125 = 32.
  player.Tick(16, 0.03125);
  EXPECT_EQ(text->GetText(), "16");
  player.Tick(1, 0.03125);
  EXPECT_EQ(text->GetText(), "32");
}

TEST_F(CoreComponentsTest, SkinnedBoneBinderBindsBonesByName) {
  // rig { body (binder), hip { spine }, spine, hidden-spine (inactive), Root }
  GameObject* rig = GameObject::Create("rig");
  GameObject* body = GameObject::Create("body", rig);
  GameObject* hip = GameObject::Create("hip", rig);
  GameObject* spineA = GameObject::Create("spine", hip);
  GameObject* spineB = GameObject::Create("spine", rig);
  // This inactive namesake must not be bound, so "spine" is expected to give two bones and not
  // three.
  GameObject::Create("spine", rig)->SetActive(false);
  GameObject* rootBone = GameObject::Create("Root", rig);
  auto* renderer = body->AddComponent<engine::SkinnedMeshRenderer>();
  auto* binder = body->AddComponent<SkinnedBoneBinder>();
  // Names are separated by commas and looked up in order. "spine" binds each active object of that
  // name, while the empty entry and the unknown name add no slot, so four entries give three
  // bones.
  binder->boneindex = "hip,spine,,nothing";
  binder->Root_Bone = "Root";
  // The fields are set before the first tick, because the binding happens during the tick and not
  // when the component is added.
  player.Tick();
  EXPECT_EQ(renderer->GetBones(), (std::vector<engine::Transform*>{hip->GetTransform(), spineA->GetTransform(),
                                                                    spineB->GetTransform()}));
  EXPECT_EQ(renderer->GetRootBone(), rootBone->GetTransform());

  // This object has a renderer but no parent and accounts for the one root warning. The next one
  // hangs under the rig and lacks only the renderer, so each object meets a different early exit.
  GameObject* lonely = GameObject::Create("lonely");
  lonely->AddComponent<engine::SkinnedMeshRenderer>();
  lonely->AddComponent<SkinnedBoneBinder>()->boneindex = "a";
  GameObject* noRenderer = GameObject::Create("noRenderer", rig);
  noRenderer->AddComponent<SkinnedBoneBinder>();
  player.Tick();
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "root tansform is null"), 1u);
  EXPECT_TRUE(console.Contains("noRenderer has no skinned mesh renderer"));
}

TEST_F(CoreComponentsTest, ScreenshotButtonsWriteThreePngs) {
  // The data path is set before the screenshot component exists, as the component builds its file
  // paths from it.
  engine::Application::SetDataPath(dataDir.Path() / "app");
  engine::Screen::SetResolution(64, 48);
  // The screen shows a blue overlay; the second camera shows a red canvas of its own.
  GameObject* overlay = GameObject::Create("overlay");
  overlay->AddComponent<engine::UI::Canvas>();
  GameObject* blue = GameObject::Create("blue", overlay);
  blue->AddComponent<engine::RectTransform>()->SetSizeDelta({20, 20});
  blue->AddComponent<engine::UI::Image>()->SetColor({0, 0, 1, 1});
  GameObject* mainCamera = GameObject::Create("main");
  mainCamera->SetTag("MainCamera");
  auto* main = mainCamera->AddComponent<engine::Camera>();
  GameObject* second = GameObject::Create("second");
  auto* camera = second->AddComponent<engine::Camera>();
  // The camera starts disabled, so its red canvas stays off the screen until a button switches the
  // camera on.
  camera->SetEnabled(false);
  auto* viewCanvas = GameObject::Create("view")->AddComponent<engine::UI::Canvas>();
  viewCanvas->SetRenderMode(engine::UI::RenderMode::ScreenSpaceCamera);
  // Tying the canvas to the second camera puts it in that camera's picture, whereas the overlay
  // belongs to the screen.
  viewCanvas->SetWorldCamera(camera);
  GameObject* red = GameObject::Create("red", viewCanvas->GetGameObject());
  red->AddComponent<engine::RectTransform>()->SetSizeDelta({64, 48});
  red->AddComponent<engine::UI::Image>()->SetColor({1, 0, 0, 1});

  auto* shots = GameObject::Create("shots")->AddComponent<ScreenshotTest>();
  shots->CameraTrans = second->GetTransform();
  // One frame has to run before the controls can be read, as they come from the last GUI pass.
  player.Tick();
  // The stored path has backslashes, yet the pictures are read further down through an ordinary
  // folder path, so the writer has to accept both separators.
  EXPECT_EQ(shots->screenshotPaths[0], (dataDir.Path() / "app").string() + "\\ScreenShot\\ScreenShot1.png");
  const std::vector<engine::GuiControl> controls = engine::Gui::GetLastPassControls();
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_EQ(controls[2].text, "screenshot method 3");
  EXPECT_EQ(controls[2].rect.y, 60);
  EXPECT_EQ(controls[2].rect.height, 30);

  // All three buttons are pressed before the next frame, and their order matters: the first
  // picture must be taken before the third button switches the second camera on, while the second
  // is read at the end of the frame.
  for (const char* button : {"screenshot method 1", "screenshot method 2", "screenshot method 3"}) {
    engine::Gui::PressButton(button);
  }
  player.Tick();
  // The third method leaves the second camera on and the main one off, but it must give back the
  // active render texture and the camera's target. A target left in place would keep later frames
  // off the screen.
  EXPECT_TRUE(camera->IsEnabled());
  EXPECT_FALSE(main->IsEnabled());
  EXPECT_EQ(engine::RenderTexture::GetActive(), nullptr);
  EXPECT_EQ(camera->GetTargetTexture(), nullptr);

  const std::filesystem::path folder = dataDir.Path() / "app" / "ScreenShot";
  const auto first = ReadPng(folder / "ScreenShot1.png");
  const auto readBack = ReadPng(folder / "ScreenShot2.png");
  const auto fromCamera = ReadPng(folder / "ScreenShot3.png");
  ASSERT_TRUE(first && readBack && fromCamera);
  // The first picture has the size of the screen, 64 x 48. The other two are 1024 x 768 whatever
  // the screen size.
  EXPECT_EQ(first->width, 64);
  EXPECT_EQ(readBack->width, 1024);
  EXPECT_EQ(fromCamera->height, 768);
  // Compares all four channels exactly, so a blended edge pixel would not be counted. This works
  // because the shapes are plain, opaque rectangles.
  auto count = [](const engine::PngImage& image, engine::Color32 colour) {
    return std::count(image.pixels.begin(), image.pixels.end(), colour);
  };
  const engine::Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
  // Before the second camera is switched on the screen shows the overlay only.
  EXPECT_EQ(count(*first, kBlue), 20 * 20);
  // Red on the first picture would mean that the second camera was already on when it was taken.
  EXPECT_EQ(count(*first, kRed), 0);
  // At the end of the frame it shows the second camera's canvas too; read at 1024 x 768 the
  // 64 x 48 screen has black beyond it.
  EXPECT_EQ(count(*readBack, engine::Color32{0, 0, 0, 255}), 1024 * 768 - 64 * 48);
  // The second camera drew its own canvas only.
  EXPECT_EQ(count(*fromCamera, kRed), 64 * 48);
  // The overlay is drawn on the screen and not by a camera, so no blue may appear here.
  EXPECT_EQ(count(*fromCamera, kBlue), 0);
  // Exactly three entries in the folder: one picture per button and no stray files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 3);
}

TEST_F(CoreComponentsTest, TemplatesCarryTheComponentFields) {
  // References name an object and, where needed, a component on it. An empty object name means the
  // root, and null is an empty slot that still keeps its place in the list. The label is declared
  // after the components that point at it, so references can be resolved only once the whole tree
  // is built.
  const nlohmann::json stored = nlohmann::json::parse(R"({"kind": "template", "root": {
      "name": "rig",
      "components": [
        {"type": "FpsLabel", "fields": {"fpsMeasuringDelta": 1.5, "m_fpsLabel": {"object": "label", "component": "engine.UI.Text"}}},
        {"type": "SkinnedBoneBinder", "fields": {"boneindex": "a,b", "Root_Bone": "hips"}},
        {"type": "BoneHolder", "fields": {"m_bonetrf": [{"object": "label"}, null, {"object": ""}]}},
        {"type": "ScreenshotTest", "fields": {"CameraTrans": {"object": "label"}}},
        {"type": "EmptyBehaviour", "fields": {}}],
      "children": [{"name": "label", "components": [{"type": "engine.UI.Text", "fields": {}}]}]}})");
  NoAssets resolver;
  std::string error;
  std::shared_ptr<GameObject> original = engine::TemplateCodec::Decode(stored, resolver, &error);
  ASSERT_TRUE(original) << error;
  // The checks run on a copy because references inside the tree must be redirected to it. The
  // label is therefore looked up in the copy; a pointer left on the original would fail the
  // comparisons.
  GameObject* copy = engine::Instantiate(original.get());
  ASSERT_NE(copy, nullptr);
  engine::Transform* label = copy->GetTransform()->Find("label");
  auto* fps = copy->GetComponent<FpsLabel>();
  ASSERT_NE(fps, nullptr);
  EXPECT_EQ(fps->fpsMeasuringDelta, 1.5f);
  EXPECT_EQ(fps->m_fpsLabel.Get(), label->GetComponent<engine::UI::Text>());
  EXPECT_EQ(copy->GetComponent<SkinnedBoneBinder>()->Root_Bone, "hips");
  const auto& bones = copy->GetComponent<BoneHolder>()->m_bonetrf;
  // The null entry counts: dropping it would shift the root reference from index 2 to 1.
  ASSERT_EQ(bones.size(), 3u);
  EXPECT_EQ(bones[0].Get(), label);
  EXPECT_FALSE(bones[1]);
  EXPECT_EQ(bones[2].Get(), copy->GetTransform());
  EXPECT_EQ(copy->GetComponent<ScreenshotTest>()->CameraTrans.Get(), label);

  const nlohmann::json encoded = engine::TemplateCodec::Encode(*original);
  const nlohmann::json& fields = encoded["root"]["components"];
  // The template lists five components on the root, and encoding writes at least one more.
  ASSERT_GE(fields.size(), 6u);
  // The encoded form is richer than the stored text, so the round trip is compared with the first
  // encoding: decoding and encoding once more must change nothing.
  EXPECT_EQ(engine::TemplateCodec::Encode(*engine::TemplateCodec::Decode(encoded, resolver, &error)), encoded);
}

}  // namespace
}  // namespace club::test
