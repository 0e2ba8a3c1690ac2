// Material and colour tweens: the blur fade's colour and size, the two-phase ramp colours (also
// from clip events), the captured blur of a camera's image, and floating texts' alpha, end
// callback and clip loading.
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Graphics.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/media/Animation.h"
#include "platform/engine/media/AnimationEvents.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/CaptureBlur.h"
#include "ui/text/FloatTextAnimController.h"
#include "ui/text/GradientColorTween.h"
#include "ui/effects/OrvaneTBGradientScript.h"
#include "ui/effects/QGradBlurAnim.h"

namespace {

using club::QGradBlurAnim;

// Drives tweens and screen effects with a fixed 60 Hz clock, so each test can set fields, run a
// known number of frames and read back colours, sizes or textures. Run turns seconds into whole
// frames and adds two, so a tween of that length is past its end afterwards: 0.5 s gives 32
// frames, about 0.53 s. The blur fade, ramp and floating text tests use this fixture directly,
// while the capture tests derive from it and count render passes and lent textures against a
// baseline.
class MaterialTweensTest : public ui_components_test::UiComponentsTest {
 protected:
  void Run(float seconds) { player.Tick(static_cast<int>(seconds * 60) + 2, 1.0 / 60); }
};

// Follows one material copy through setting progress by hand, both fades, re-enabling and
// destruction. The same pointer is read throughout, so every write has to land in the copy made at
// activation.
TEST_F(MaterialTweensTest, BlurFadeMovesColourAndSize) {
  auto* image = ui_test::MakeUi<engine::UI::Image>("Blur", canvas->GetGameObject(), {0, 0, 10, 10});
  engine::Material* original = engine::Material::New(nullptr);
  image->SetMaterial(original);
  // The object stays inactive while the fields are filled in, so activation starts the fade from
  // these values and not from the defaults.
  image->GetGameObject()->SetActive(false);
  auto* blur = image->GetGameObject()->AddComponent<QGradBlurAnim>();
  blur->m_ColorFrom = {1, 0, 0, 0};
  blur->m_SizeFrom = 0;
  blur->m_SizeTo = 4;
  blur->m_Duration = 0.5f;
  image->GetGameObject()->SetActive(true);
  engine::Material* copy = blur->GetMaterial();
  ASSERT_NE(copy, nullptr);
  // The image must draw with a private copy, otherwise fading it would change everything else that
  // uses the original material.
  EXPECT_NE(copy, original);
  EXPECT_EQ(image->GetMaterialOverride(), copy);
  EXPECT_EQ(copy->GetColor("_Color"), (engine::Color{1, 0, 0, 0}));
  blur->SetProgress(0.5f);
  EXPECT_FLOAT_EQ(copy->GetFloat("_Size"), 2);
  // The end colour is not set in this test, so these numbers pin its default: 164/255 in red and
  // an alpha of 1. Halfway from red 1 that gives 0.5 + 0.643 * 0.5, about 0.82, and the alpha is
  // halfway between 0 and 1.
  const float grey = 164.0f / 255;
  EXPECT_FLOAT_EQ(copy->GetColor("_Color").r, 0.5f + grey * 0.5f);
  EXPECT_FLOAT_EQ(copy->GetColor("_Color").a, 0.5f);
  // Fading in starts from 0 and fading out from 1, whatever the progress was.
  blur->FadeIn();
  EXPECT_FLOAT_EQ(blur->GetProgress(), 0);
  Run(0.5f);
  EXPECT_FLOAT_EQ(blur->GetProgress(), 1);
  EXPECT_FLOAT_EQ(copy->GetFloat("_Size"), 4);
  // A progress of 0.3 tells a fade out that restarts at 1 apart from one that carries on from
  // where it was.
  blur->SetProgress(0.3f);
  blur->FadeOut();
  EXPECT_FLOAT_EQ(blur->GetProgress(), 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(copy->GetFloat("_Size"), 0);
  // Enabling starts over from the first colour and size.
  blur->SetProgress(1);
  // Progress 1 has just left the size at 4, so reading 0 afterwards shows that enabling rewrote
  // the copy.
  blur->SetEnabled(false);
  blur->SetEnabled(true);
  EXPECT_EQ(copy->GetColor("_Color"), (engine::Color{1, 0, 0, 0}));
  EXPECT_FLOAT_EQ(copy->GetFloat("_Size"), 0);
  // A tween outliving its component does nothing.
  blur->FadeIn();
  // The fade is still running here. Nothing is asserted after the destruction; the test passes if
  // the remaining frames run without touching the dead component.
  engine::DestroyImmediate(blur);
  Run(0.5f);
}

// The object is active when the component is added, so the copy has to exist as soon as
// AddComponent returns. The renderer's shared material slot must then hold that copy in place of
// the original.
TEST_F(MaterialTweensTest, BlurFadeOnARendererCopiesItsMaterial) {
  engine::GameObject* object = engine::GameObject::Create("Quad");
  engine::Material* shared = engine::Material::New(nullptr);
  object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
  auto* blur = object->AddComponent<QGradBlurAnim>();
  ASSERT_NE(blur->GetMaterial(), nullptr);
  EXPECT_NE(blur->GetMaterial(), shared);
  EXPECT_EQ(object->GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), blur->GetMaterial());
  // Without anything to draw with, the fade has no material and changes nothing.
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<QGradBlurAnim>();
  EXPECT_EQ(bare->GetMaterial(), nullptr);
  // With no material to write to, setting the progress must simply return; there is no value to
  // check.
  bare->SetProgress(0.5f);
}

TEST_F(MaterialTweensTest, BlurCreationAgainReplacesItsCopiesInsteadOfAddingOne) {
  // Counts every live material in the asset store, so a copy that was replaced but not destroyed
  // shows up as a higher number.
  const auto liveMaterials = [] { return engine::AssetStore::Instance().FindAll<engine::Material>().size(); };
  // An object with both drawers keeps one copy on each; a material a script set in between survives.
  auto* image = ui_test::MakeUi<engine::UI::Image>("Blur", canvas->GetGameObject(), {0, 0, 10, 10});
  engine::Material* original = engine::Material::New(nullptr);
  original->SetFloat("_Marker", 3);
  image->SetMaterial(original);
  auto* renderer = image->GetGameObject()->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(original);
  auto* blur = image->GetGameObject()->AddComponent<QGradBlurAnim>();
  // The baseline is taken after the component has already made its copies. A leak of even one
  // material per call would raise the count by 1000 in the loop below.
  const std::size_t awake = liveMaterials();
  for (int call = 0; call < 1000; ++call) blur->Awake();
  EXPECT_EQ(liveMaterials(), awake);
  EXPECT_TRUE(engine::IsAlive(original));
  EXPECT_EQ(image->GetMaterialOverride(), blur->GetMaterial());
  // The marker was set on the original only, so finding it after all those calls shows that the
  // properties survive each replacement.
  EXPECT_FLOAT_EQ(blur->GetMaterial()->GetFloat("_Marker"), 3);
  EXPECT_TRUE(engine::IsAlive(renderer->GetSharedMaterial()));
  // The two drawers must not share a copy. GetMaterial reports the one on the image, so the
  // renderer's has to be a different object.
  EXPECT_NE(renderer->GetSharedMaterial(), blur->GetMaterial());
  engine::Material* scripted = engine::Material::New(nullptr);
  // Here the image holds a material the component did not make. Calling Awake again may take it
  // off the image but must not destroy it, since it belongs to whoever set it.
  image->SetMaterial(scripted);
  blur->Awake();
  EXPECT_TRUE(engine::IsAlive(scripted));
  EXPECT_EQ(image->GetMaterialOverride(), blur->GetMaterial());
}

// A camera drawing into a 1080 x 1920 texture with a blur capture showing on a raw image.
class CaptureBlurTest : public MaterialTweensTest {
 protected:
  // Builds the camera, the raw image and the capture component, then takes the baselines. The
  // texture and the material come from the member initialisers, which run before this body.
  CaptureBlurTest() {
    engine::GameObject* object = engine::GameObject::Create("BlurCamera");
    camera = object->AddComponent<engine::Camera>();
    camera->SetTargetTexture(target);
    image = ui_test::MakeUi<engine::UI::RawImage>("Background", canvas->GetGameObject(), {0, 0, 100, 100});
    image->SetColor({0.2f, 0.4f, 0.6f, 0.3f});
    blur = object->AddComponent<club::CaptureBlur>();
    blur->rImg = image;
    // The component holds a shared pointer, so the raw pointer from New is turned into one that
    // shares the existing ownership instead of starting a second count.
    blur->material = std::static_pointer_cast<engine::Material>(material->shared_from_this());
    player.Tick(1);
    // Passes are cleared and lent textures counted last, so the tests see only what they cause
    // themselves.
    engine::Graphics::ClearRecordedPasses();
    lent = engine::RenderTexture::TemporaryCount();
  }
  // Reduces the recorded passes to their pass numbers in drawing order, so that a whole blur can
  // be compared as one list.
  static std::vector<int> Passes() {
    std::vector<int> passes;
    for (const auto& pass : engine::Graphics::GetRecordedPasses()) passes.push_back(pass.pass);
    return passes;
  }

  engine::RenderTexture* target = engine::RenderTexture::New(1080, 1920, 24);
  engine::Material* material = engine::Material::New(nullptr);
  engine::Camera* camera = nullptr;
  engine::UI::RawImage* image = nullptr;
  club::CaptureBlur* blur = nullptr;
  std::size_t lent = 0;
};

// Down-sampling and rounds are left at their defaults, which the numbers pin: two halvings take
// 1080 x 1920 to 270 x 480, and three rounds follow the first pass.
TEST_F(CaptureBlurTest, OneDownSampledBlurIsShownAndTakenAgainAfterEnabling) {
  camera->Render();
  engine::RenderTexture* blurred = blur->GetBlurredTexture();
  ASSERT_NE(blurred, nullptr);
  EXPECT_EQ(blurred->GetWidth(), 270);
  EXPECT_EQ(blurred->GetHeight(), 480);
  EXPECT_EQ(blurred->GetDepth(), 0);
  EXPECT_EQ(blurred->GetFormat(), engine::RenderTextureFormat::RGB111110Float);
  EXPECT_EQ(blurred->GetFilterMode(), engine::FilterMode::Bilinear);
  EXPECT_EQ(image->GetTexture(), blurred);
  // Only the alpha changes, from 0.3 to 1. The tint set in the fixture has to survive.
  EXPECT_EQ(image->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 1}));
  // One capture switches the component off, so the blur is not computed again in each frame.
  EXPECT_FALSE(blur->IsEnabled());
  // Pass 0 runs once to shrink the image, then each of the three rounds runs pass 1 followed by
  // pass 2.
  EXPECT_EQ(Passes(), (std::vector<int>{0, 1, 2, 1, 2, 1, 2}));
  for (const auto& pass : engine::Graphics::GetRecordedPasses()) {
    EXPECT_EQ(pass.targetWidth, 270);
    EXPECT_EQ(pass.targetHeight, 480);
    EXPECT_EQ(pass.materialId, material->GetInstanceID());
  }
  // The last pass has to write into the very texture that is shown, otherwise the image would show
  // an earlier stage.
  EXPECT_EQ(engine::Graphics::GetRecordedPasses().back().targetId, blurred->GetInstanceID());
  EXPECT_FLOAT_EQ(material->GetFloat("_DownSampleValue"), 0.25f * 3 + 2);  // the last of three rounds
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), lent + 1);  // only the blurred texture stays out

  // Switched off, the camera draws without it; enabled again, the next image is taken anew.
  camera->Render();
  EXPECT_EQ(Passes().size(), 7u);
  blur->SetEnabled(true);
  // Enabling gives the old texture back at once, before the next render, which is why the lent
  // count is already at the baseline here.
  EXPECT_EQ(blur->GetBlurredTexture(), nullptr);
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), lent);
  camera->Render();
  EXPECT_EQ(Passes().size(), 14u);
  ASSERT_NE(blur->GetBlurredTexture(), nullptr);
  EXPECT_EQ(image->GetTexture(), blur->GetBlurredTexture());
  // Destroying the component must also return the texture it still holds, or it would stay lent.
  engine::DestroyImmediate(blur);
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), lent);
}

// Calls OnRenderImage directly, so that source and destination can be chosen freely and their
// pixels compared.
TEST_F(CaptureBlurTest, SettingsOutOfRangeAreHeldInsideAndTheImagePassesOnUnchanged) {
  engine::RenderTexture* source = engine::RenderTexture::New(1080, 1920, 0);
  ASSERT_TRUE(source->Create());
  // The source has one flat colour, so shrinking and blurring leave it as it is and a single texel
  // is enough to check the result.
  for (engine::Color32& texel : source->GetTexels()) texel = {200, 0, 0, 255};
  engine::RenderTexture* destination = engine::RenderTexture::New(1080, 1920, 0);
  struct Case {
    int down;
    int iterations;
    int width;
    int height;
    std::vector<int> passes;
  };
  // Sizes are halved with the remainder dropped: 9 halvings divide by 512, so 1080 gives 2 and
  // 1920 gives 3. With 11 the divisor is 2048 and both sides would be 0.
  const Case cases[] = {
      {-3, 0, 1080, 1920, {0}},   // no down-sampling, no rounds: pass 0 only
      {9, 1, 2, 3, {0, 1, 2}},
      {11, -2, 1, 1, {0}},        // a size of 0 becomes 1; negative rounds run none
      {40, 0, 1, 1, {0}},         // held to 30 halvings
  };
  for (const Case& c : cases) {
    // Each capture switches the component off, so it is enabled again for every case, which also
    // gives back the texture of the case before.
    blur->SetEnabled(true);
    engine::Graphics::ClearRecordedPasses();
    blur->DownSampleNum = c.down;
    blur->BlurIterations = c.iterations;
    blur->OnRenderImage(*source, destination);
    engine::RenderTexture* blurred = blur->GetBlurredTexture();
    ASSERT_NE(blurred, nullptr) << c.down;
    EXPECT_EQ(blurred->GetWidth(), c.width) << c.down;
    EXPECT_EQ(blurred->GetHeight(), c.height) << c.down;
    EXPECT_EQ(Passes(), c.passes) << c.down;
    EXPECT_EQ(blurred->GetTexels()[0].r, 200) << c.down;
    EXPECT_EQ(destination->GetTexels().back().r, 200) << c.down;
  }

  // Without a material or a raw image: a logged error, the image still passed on, nothing taken.
  destination->DiscardContents();
  blur->SetEnabled(true);
  blur->material = nullptr;
  engine::Graphics::ClearRecordedPasses();
  blur->OnRenderImage(*source, destination);
  EXPECT_EQ(destination->GetTexels()[0].r, 200);
  EXPECT_EQ(blur->GetBlurredTexture(), nullptr);
  EXPECT_FALSE(blur->IsEnabled());
  EXPECT_TRUE(Passes().empty());
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "no blur material"), 1u);
  blur->SetEnabled(true);
  blur->material = std::static_pointer_cast<engine::Material>(material->shared_from_this());
  // The material was restored just before, so the missing raw image is the only thing left to
  // report.
  engine::DestroyImmediate(image->GetGameObject());
  // A null destination must be accepted on this path too.
  blur->OnRenderImage(*source, nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "no raw image"), 1u);
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), lent);
}

// The chosen numbers differ from the defaults, and the component is switched off, so a setting
// lost in encoding or decoding would read back differently.
TEST_F(CaptureBlurTest, StoredSettingsReadBack) {
  blur->DownSampleNum = 4;
  blur->BlurSpreadSize = 1.5f;
  blur->BlurIterations = 1;
  blur->SetEnabled(false);
  // The resolver finds no assets, so only the plain settings are compared and not the material or
  // image references.
  ui_components_test::NoAssets assets;
  std::string error;
  const std::shared_ptr<engine::GameObject> copy =
      engine::TemplateCodec::Decode(engine::TemplateCodec::Encode(*camera->GetGameObject()), assets, &error);
  ASSERT_NE(copy, nullptr) << error;
  const auto* stored = copy->GetComponent<club::CaptureBlur>();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->DownSampleNum, 4);
  EXPECT_FLOAT_EQ(stored->BlurSpreadSize, 1.5f);
  EXPECT_EQ(stored->BlurIterations, 1);
  EXPECT_FALSE(stored->IsEnabled());
  EXPECT_EQ(stored->GetBlurredTexture(), nullptr);
}

// Checks the ramp at the middle and end of phase 2, then starts both phases by method name as a
// clip event would.
TEST_F(MaterialTweensTest, RampColoursFollowThePhaseAlsoFromClipEvents) {
  auto* text = ui_test::MakeUi<engine::UI::Text>("T", canvas->GetGameObject(), {0, 0, 100, 40});
  text->SetText("A");
  auto* ramp = text->GetGameObject()->AddComponent<club::OrvaneTBGradientScript>();
  engine::GameObject* holder = engine::GameObject::Create("Tween");
  holder->SetActive(false);
  auto* tween = holder->AddComponent<club::GradientColorTween>();
  tween->mOrvaneTbGradientScript = ramp;
  tween->m_Duration_Change2 = 1;
  tween->m_Color_Change2_Top_From = {0, 0, 0, 1};
  tween->m_Color_Change2_Top_To = {1, 0, 0, 1};
  tween->m_Color_Change2_Bottom_From = {0, 1, 0, 1};
  tween->m_Color_Change2_Bottom_To = {0, 0, 1, 1};
  holder->SetActive(true);
  // Rebuilding clears the dirty flag, so the flag checked further down can only come from the
  // colour change.
  engine::UI::Canvas::ForceUpdateCanvases();
  tween->DoChangeColor2();
  EXPECT_EQ(tween->GetPhase(), 2);
  tween->SetProgress(0.5f);
  EXPECT_EQ(ramp->topColor, (engine::Color32{128, 0, 0, 255}));  // 127.5 to even
  // Green falls from 1 to 0 while blue rises from 0 to 1, so halfway both are 127.5 and round to
  // 128.
  EXPECT_EQ(ramp->bottomColor, (engine::Color32{0, 128, 128, 255}));
  EXPECT_TRUE(text->IsVerticesDirty());  // the text rebuilds with the new ramp
  // This adds 32 frames, about 0.53 s, too short for a phase of one second; the 38 frames of the
  // next call bring the total to about 1.17 s.
  Run(0.5f);
  EXPECT_LT(tween->GetProgress(), 1);  // phase 2 takes its own second
  Run(0.6f);
  EXPECT_FLOAT_EQ(tween->GetProgress(), 1);
  EXPECT_EQ(ramp->topColor, (engine::Color32{255, 0, 0, 255}));
  // A clip event starts phase 1 with its own colours (all white by default).
  engine::AnimationEventMethods::Send(*holder, "DoChangeColor1");
  EXPECT_EQ(tween->GetPhase(), 1);
  Run(0.6f);
  EXPECT_EQ(ramp->topColor, (engine::Color32{255, 255, 255, 255}));
  engine::AnimationEventMethods::Send(*holder, "DoChangeColor2");
  EXPECT_EQ(tween->GetPhase(), 2);
  // Without a ramp nothing is coloured.
  auto* loose = engine::GameObject::Create("Loose")->AddComponent<club::GradientColorTween>();
  // The progress is still stored, although there is no ramp to write the colours to.
  loose->SetProgress(0.5f);
  EXPECT_FLOAT_EQ(loose->GetProgress(), 0.5f);
}

// Uses two graphics with different alphas, to show that the controller's alpha multiplies each
// one's own value instead of replacing it.
TEST_F(MaterialTweensTest, FloatingTextFadesOverBaseAlphasAndCallsBackWhenDone) {
  engine::GameObject* root = engine::GameObject::Create("Float", canvas->GetGameObject());
  root->AddComponent<engine::RectTransform>();
  auto* a = ui_test::MakeUi<engine::UI::Image>("A", root, {0, 0, 10, 10});
  auto* b = ui_test::MakeUi<engine::UI::Image>("B", root, {0, 0, 10, 10});
  auto* gone = ui_test::MakeUi<engine::UI::Image>("Gone", root, {0, 0, 10, 10});
  b->SetColor({1, 1, 1, 0.5f});
  auto* controller = root->AddComponent<club::FloatTextAnimController>();
  // The first frame lets the controller pick up the graphics and their base alphas. The third one
  // is destroyed only afterwards, so the controller has to cope with an entry that is gone.
  player.Tick();
  engine::DestroyImmediate(gone->GetGameObject());
  controller->m_fAlpha = 0.5f;
  player.Tick();
  EXPECT_FLOAT_EQ(a->GetColor().a, 0.5f);
  // The base alpha of 0.5 times the controller's 0.5 gives 0.25; the colour channels stay as they
  // were.
  EXPECT_FLOAT_EQ(b->GetColor().a, 0.25f);
  EXPECT_FLOAT_EQ(b->GetColor().r, 1);
  // With a callback and no clip playing: called back, hidden, in the next frame.
  int calls = 0;
  controller->m_CallBack = [&calls] { ++calls; };
  player.Tick();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(root->ActiveSelf());
  // Playing has to show the object again, because finishing has just hidden it.
  controller->Play();
  EXPECT_TRUE(root->ActiveSelf());
}

// Clip files are written to a temporary resource root, so loading goes through the normal lookup
// by name.
TEST_F(MaterialTweensTest, ClipsLoadOnceByNameFromTheBuiltinAnimFolder) {
  test_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Anim");
  std::ofstream(dir.Path() / "Anim" / "pop.anim") << R"({"length": 0.5, "wrapMode": "once"})";
  std::ofstream(dir.Path() / "Anim" / "rise.anim") << R"({"length": 1, "wrapMode": "once"})";
  engine::Resources::SetRoot(dir.Path());
  auto* controller = engine::GameObject::Create("Float")->AddComponent<club::FloatTextAnimController>();
  EXPECT_EQ(controller->LoadClip("missing"), nullptr);
  // The object was given no Animation in this test, so the controller has to supply the one it
  // returns.
  engine::Animation* animation = controller->LoadClip("pop");
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(controller->LoadClip("pop"), animation);
  // Loading the same name twice must not add the clip a second time.
  EXPECT_EQ(animation->GetClipCount(), 1);
  EXPECT_EQ(controller->GetClipName(), "pop");
  // Another clip replaces the held one.
  controller->LoadClip("rise");
  EXPECT_EQ(animation->GetClipCount(), 1);
  EXPECT_EQ(animation->GetClip("pop"), nullptr);
  ASSERT_NE(animation->GetClip("rise"), nullptr);
  controller->Play();
  EXPECT_TRUE(animation->IsPlaying("rise"));
  controller->Stop();
  EXPECT_FALSE(animation->IsPlaying());
  // The resource root is global and the temporary folder lasts only as long as this test, so the
  // root is reset for the tests that follow.
  engine::Resources::SetRoot({});
}

}  // namespace
