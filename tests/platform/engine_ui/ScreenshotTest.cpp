// The rasteriser against a stored picture of a small sample panel, and the read-screen call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace engine::UI;

namespace {

const std::filesystem::path kStored = std::filesystem::path(UI_TEST_DATA) / "sample_panel.png";

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A framed panel with a title, a gradient picture, a half-filled ring, a faded badge and a button.
// Texts stay within the default font's coverage (ASCII).
void BuildSamplePanel() {
  Screen::SetResolution(320, 200);
  Canvas* canvas = ui_test::MakeCanvas();
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->SetUIScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({640, 400});  // scale 0.5: the panel is laid out at 640 x 400
  GameObject* root = canvas->GetGameObject();

  // A frame texture: 16 x 16, a 4-pixel light border around a dark middle.
  Texture2D* frameTexture = Texture2D::New(16, 16);
  std::vector<Color32> frame(256);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool edge = x < 4 || x >= 12 || y < 4 || y >= 12;
      frame[static_cast<std::size_t>(y * 16 + x)] =
          edge ? Color32{200, 180, 120, 255} : Color32{40, 50, 70, 255};
    }
  frameTexture->SetPixels32(frame);
  frameTexture->Apply();
  Sprite* frameSprite = Sprite::New(frameTexture, {0, 0, 16, 16}, {0.5f, 0.5f}, 100, {4, 4, 4, 4});

  auto* panel = ui_test::MakeUi<Image>("Panel", root, {0, 0, 560, 340});
  panel->SetSprite(frameSprite);
  panel->SetType(Image::Type::Sliced);
  panel->SetPixelsPerUnitMultiplier(0.25f);  // a 16-unit border

  auto* title = ui_test::MakeUi<Text>("Title", panel->GetGameObject(), {0, 130, 500, 50});
  title->SetText("Club <color=#ffd040>Lobby</color>");
  title->SetFontSize(36);
  title->SetAlignment(TextAnchor::MiddleCenter);
  title->SetColor({1, 1, 1, 1});

  Texture2D* gradient = Texture2D::New(32, 32);
  std::vector<Color32> pixels(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      pixels[static_cast<std::size_t>(y * 32 + x)] = {static_cast<std::uint8_t>(x * 8),
                                                      static_cast<std::uint8_t>(y * 8), 160, 255};
  gradient->SetPixels32(pixels);
  gradient->Apply();
  auto* picture = ui_test::MakeUi<RawImage>("Picture", panel->GetGameObject(), {-160, 0, 160, 160});
  picture->SetTexture(gradient);

  auto* ring = ui_test::MakeUi<Image>("Ring", panel->GetGameObject(), {60, 0, 120, 120});
  ring->SetColor({0.3f, 0.8f, 0.4f, 1});
  ring->SetType(Image::Type::Filled);
  ring->SetFillMethod(Image::FillMethod::Radial360);
  ring->SetFillAmount(0.625f);
  ring->SetSprite(Sprite::New(Texture2D::GetWhiteTexture(), {0, 0, 4, 4}));

  auto* badge = ui_test::MakeUi<Image>("Badge", panel->GetGameObject(), {200, 0, 80, 80});
  badge->SetColor({1, 0.2f, 0.2f, 1});
  badge->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);

  auto* buttonImage = ui_test::MakeUi<Image>("Button", panel->GetGameObject(), {0, -120, 220, 60});
  buttonImage->SetColor({0.2f, 0.4f, 0.9f, 1});
  buttonImage->GetGameObject()->AddComponent<Button>();
  auto* label = ui_test::MakeUi<Text>("Text", buttonImage->GetGameObject(), {0, 0, 220, 60});
  label->SetText("Play now");
  label->SetFontSize(28);
  label->SetFontStyle(FontStyle::Bold);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetColor({1, 1, 1, 1});
}

TEST(Screenshot, SamplePanelMatchesTheStoredPicture) {
  Player player;
  BuildSamplePanel();
  player.Tick();
  int width = 0;
  int height = 0;
  const std::vector<Color32> pixels = ScreenCapture::Render(width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);

  if (std::getenv("UI_UPDATE_STORED") != nullptr) {
    ASSERT_TRUE(ScreenCapture::WritePng(kStored));
    GTEST_SKIP() << "stored " << kStored;
  }
  const std::vector<std::uint8_t> bytes = ReadFile(kStored);
  std::string error;
  const std::optional<PngImage> stored = PngCodec::Decode(bytes, &error);
  ASSERT_TRUE(stored) << kStored << ": " << error;
  ASSERT_EQ(stored->width, width);
  ASSERT_EQ(stored->height, height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Color32 a = pixels[i];
    const Color32 b = stored->pixels[i];
    if (std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8) ++differing;
  }
  EXPECT_LE(differing, pixels.size() / 100) << differing << " of " << pixels.size() << " pixels differ";

  // Spot checks that do not depend on the stored file: the frame's border, the badge at half
  // alpha over the panel's dark middle, the black screen outside the panel.
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
  EXPECT_EQ(at(2, 2), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(at(160 - 140 + 2, 100), (Color32{200, 180, 120, 255}));
  const Color32 badge = at(160 + 100, 100);
  EXPECT_NEAR(badge.r, (255 + 40) / 2, 2);
  EXPECT_NEAR(badge.g, (51 + 50) / 2, 2);
}

TEST(Screenshot, ReadPixelsAndPngFilesShowTheScreen) {
  Player player;
  test_support::TempDir dir;
  Screen::SetResolution(64, 32);
  Canvas* canvas = ui_test::MakeCanvas();
  auto* image = ui_test::MakeUi<Image>("Red", canvas->GetGameObject(), {-16, 0, 32, 32});
  image->SetColor({1, 0, 0, 1});
  player.Tick();

  Texture2D* texture = Texture2D::New(64, 32);
  texture->ReadPixels({0, 0, 64, 32}, 0, 0);
  EXPECT_EQ(texture->GetPixel(8, 8).r, 1);
  EXPECT_EQ(texture->GetPixel(48, 8).r, 0);

  const std::filesystem::path file = dir.Path() / "shot.png";
  ASSERT_TRUE(ScreenCapture::WritePng(file));
  const std::optional<PngImage> png = PngCodec::Decode(ReadFile(file));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 64);
  EXPECT_EQ(png->pixels[static_cast<std::size_t>(8 * 64 + 8)], (Color32{255, 0, 0, 255}));
  EXPECT_FALSE(ScreenCapture::WritePng(dir.Path() / "missing" / "shot.png"));
}

// Scripts can size and place a picture far beyond any screen: its corners lie outside the int
// range, and the rasteriser still draws the part on the screen.
TEST(Screenshot, APictureFarBeyondTheScreenDrawsItsVisiblePart) {
  Player player;
  Screen::SetResolution(64, 32);
  Canvas* canvas = ui_test::MakeCanvas();
  auto* image = ui_test::MakeUi<Image>("Wide", canvas->GetGameObject(), {0, 0, 1e12f, 16});
  image->SetColor({1, 0, 0, 1});
  player.Tick();
  int width = 0;
  int height = 0;
  const std::vector<Color32> pixels = ScreenCapture::Render(width, height);
  ASSERT_EQ(width, 64);
  EXPECT_EQ(pixels[static_cast<std::size_t>(16 * 64 + 4)], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixels[static_cast<std::size_t>(16 * 64 + 60)], (Color32{255, 0, 0, 255}));
}

// An image whose material uses the app's grey shader draws its colour as grey; another material
// of the same colour does not.
TEST(Screenshot, TheGreyShaderDrawsGrey) {
  Player player;
  ScreenCapture::SetGrayShader("Custom/grayShader");
  Screen::SetResolution(64, 32);
  Canvas* canvas = ui_test::MakeCanvas();
  auto* grey = ui_test::MakeUi<Image>("Grey", canvas->GetGameObject(), {-16, 0, 32, 32});
  grey->SetColor({1, 0, 0, 1});
  auto shader = std::make_shared<Shader>("Custom/grayShader", std::vector<ShaderProperty>{});
  auto other = std::make_shared<Shader>("Custom/other", std::vector<ShaderProperty>{});
  grey->SetMaterial(Material::New(shader.get()));
  auto* plain = ui_test::MakeUi<Image>("Plain", canvas->GetGameObject(), {16, 0, 32, 32});
  plain->SetColor({1, 0, 0, 1});
  plain->SetMaterial(Material::New(other.get()));
  int width = 0;
  int height = 0;
  const std::vector<Color32> pixels = ScreenCapture::Render(width, height);
  const Color32 left = pixels[static_cast<std::size_t>(16 * width + 16)];
  const Color32 right = pixels[static_cast<std::size_t>(16 * width + 48)];
  EXPECT_EQ(left, (Color32{76, 76, 76, 255}));  // 0.299 of full red
  EXPECT_EQ(right, (Color32{255, 0, 0, 255}));
  ScreenCapture::SetGrayShader({});
}

// A shader's pixel shade, made from the graphic's material, sees each pixel at its point in the canvas's space (origin at the screen's
// centre here) and the material's values: an overlay that darkens all but a hole, off the centre.
TEST(Screenshot, APixelShadeDrawsByThePixelsPlaceInTheCanvas) {
  Player player;
  Screen::SetResolution(64, 32);
  Canvas* canvas = ui_test::MakeCanvas();
  auto* below = ui_test::MakeUi<Image>("Below", canvas->GetGameObject(), {0, 0, 64, 32});
  below->SetColor({1, 0, 0, 1});
  auto* overlay = ui_test::MakeUi<Image>("Overlay", canvas->GetGameObject(), {0, 0, 64, 32});
  overlay->SetColor({0, 0, 0, 0.5f});
  auto shader = std::make_shared<Shader>("Test/Hole", std::vector<ShaderProperty>{});
  Material* material = Material::New(shader.get());
  material->SetVector("_Center", {16, 0, 0, 0});
  material->SetFloat("_Radius", 6);
  overlay->SetMaterial(material);
  ScreenCapture::SetPixelShader("Test/Hole", [](const Material& m) {
    const Vector4 centre = m.GetVector("_Center");
    const float radius = m.GetFloat("_Radius");
    return [centre, radius](Vector2 point, Color shaded) {
      const bool inHole = std::hypot(point.x - centre.x, point.y - centre.y) < radius;
      return inHole ? Color{shaded.r, shaded.g, shaded.b, 0} : shaded;
    };
  });
  int width = 0;
  int height = 0;
  std::vector<Color32> screen = ScreenCapture::Render(width, height);
  const auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y * width + x)]; };
  struct Case {
    int x, y;
    Color32 expected;
  };
  const Case cases[] = {{48, 16, {255, 0, 0, 255}},  // the hole's centre: canvas (16, 0)
                        {52, 13, {255, 0, 0, 255}},  // inside its radius
                        {32, 16, {127, 0, 0, 255}},  // the screen's centre: darkened
                        {48, 3, {127, 0, 0, 255}},   // above the hole
                        {4, 16, {127, 0, 0, 255}}};
  for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.expected) << c.x << "," << c.y;
  // Without its shade the shader draws the plain colour everywhere.
  ScreenCapture::SetPixelShader("Test/Hole", {});
  screen = ScreenCapture::Render(width, height);
  EXPECT_EQ(at(48, 16), (Color32{127, 0, 0, 255}));
}

TEST(Screenshot, ARawImageShowsTheCellOfARenderTextureItsMaterialNames) {
  Player player;
  Screen::SetResolution(64, 32);
  // An 8 x 2 render texture: left half red, right half blue; the image shows the right half only.
  RenderTexture* atlas = RenderTexture::New(8, 2, 0);
  ASSERT_TRUE(atlas->Create());
  for (std::size_t i = 0; i < 16; ++i) {
    atlas->GetTexels()[i] = i % 8 < 4 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
  }
  auto shader = std::make_shared<Shader>("Custom/UI/UIColorLerp", std::vector<ShaderProperty>{});
  Material* material = Material::New(shader.get());
  material->SetMainTexture(atlas);
  Canvas* canvas = ui_test::MakeCanvas();
  auto* image = ui_test::MakeUi<RawImage>("Icon", canvas->GetGameObject(), {0, 0, 32, 32});
  image->SetMaterial(material);
  image->SetUVRect({0.5f, 0, 0.5f, 1});
  int width = 0;
  int height = 0;
  const std::vector<Color32> screen = ScreenCapture::Render(width, height);
  const auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y * width + x)]; };
  for (int x : {24, 32, 40}) EXPECT_EQ(at(x, 16), (Color32{0, 0, 255, 255})) << x;
  EXPECT_EQ(at(4, 16), (Color32{0, 0, 0, 255}));
  // Without a surface the render texture has nothing to show: the image draws white.
  atlas->Release();
  EXPECT_EQ(ScreenCapture::Render(width, height)[static_cast<std::size_t>(16 * width + 32)],
            (Color32{255, 255, 255, 255}));
}

}  // namespace
