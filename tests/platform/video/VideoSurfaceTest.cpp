// The video surface: a raw image that follows one player and survives its destruction.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/video/MediaPlayer.h"
#include "platform/video/VideoSurface.h"
#include "platform/video/VideoTypes.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace {

using video::FileLocation;
using video::MediaPlayer;
using video::SurfaceScaleMode;
using video::VideoSurface;

// Creates missing parent folders, then writes or replaces the file; it is closed again by the time
// this returns.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A 200 x 200 surface on a canvas and a player of a 640 x 360 clip ("video/wide.mp4") and a
// 100 x 200 one ("video/tall.mp4").
class VideoSurfaceTest : public ::testing::Test {
 protected:
  // The two clip shapes are chosen against the square surface: 640 x 360 is wider than it and 100
  // x 200 is taller, so fitting leaves bars above and below for one and at the sides for the
  // other.
  VideoSurfaceTest() : console(false) {
    video::RegisterVideoTypes();
    engine::Application::SetStreamingAssetsPath(dir.Path() / "streaming");
    WriteFile(dir.Path() / "streaming/video/wide.mp4", "x");
    WriteFile(dir.Path() / "streaming/video/wide.mp4.json",
              R"({"duration": 1, "width": 640, "height": 360})");
    WriteFile(dir.Path() / "streaming/video/tall.mp4", "x");
    WriteFile(dir.Path() / "streaming/video/tall.mp4.json",
              R"({"duration": 1, "width": 100, "height": 200})");
    canvas = ui_test::MakeCanvas();
    surface = ui_test::MakeUi<VideoSurface>("Surface", canvas->GetGameObject(), {0, 0, 200, 200});
    media = MakePlayer("Player");
  }

  MediaPlayer* MakePlayer(const std::string& name) {
    auto* made = engine::GameObject::Create(name)->AddComponent<MediaPlayer>();
    // Without auto-open a player has no media until the test opens some.
    made->SetAutoOpen(false);
    return made;
  }

  // Each tick is one whole frame, video update and layout included, so one is enough for a change
  // to show in the mesh.
  void Run(int count) {
    for (int i = 0; i < count; ++i) player.Tick(1, 0.25);
  }

  // The quad's bottom-left and top-right; (0, 0) twice when nothing is drawn.
  std::pair<engine::Vector2, engine::Vector2> Quad() const {
    const auto& vertices = surface->GetMesh().vertices;
    if (vertices.size() != 4) return {};
    // Vertices 0 and 2 are opposite corners, so these two points describe the whole rectangle;
    // this relies on the order in which the mesh lists its corners.
    return {vertices[0].position.XY(), vertices[2].position.XY()};
  }

  test_support::ConsoleCapture console;
  test_support::TempDir dir;
  engine::Player player;
  engine::UI::Canvas* canvas = nullptr;
  VideoSurface* surface = nullptr;
  MediaPlayer* media = nullptr;
};

// The expected rectangle is given by its bottom-left corner and size: {-50, -100, 100, 200} stands
// for the corners (-50, -100) and (50, 100). The surface's quad is centred on the origin, so a
// full 200 x 200 one starts at -100.
void ExpectQuad(std::pair<engine::Vector2, engine::Vector2> quad, engine::Rect expected) {
  EXPECT_NEAR(quad.first.x, expected.x, 1e-3f);
  EXPECT_NEAR(quad.first.y, expected.y, 1e-3f);
  EXPECT_NEAR(quad.second.x, expected.x + expected.width, 1e-3f);
  EXPECT_NEAR(quad.second.y, expected.y + expected.height, 1e-3f);
}

// Walks the surface through no media, a fitted picture, a stretched one, a change of player and
// closed media, reading the result from its mesh each time.
TEST_F(VideoSurfaceTest, ShowsThePlayersPictureOnceItHasOneFittedToTheClip) {
  surface->SetMediaPlayer(media);
  Run(1);
  EXPECT_TRUE(surface->GetMesh().vertices.empty());  // no media: no picture
  surface->SetNoDefaultDisplay(false);
  Run(1);
  ExpectQuad(Quad(), {-100, -100, 200, 200});  // its own raw image meanwhile

  ASSERT_TRUE(media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/wide.mp4", true));
  Run(1);  // ready, started and the first frame in this frame's animation phase; layout follows
  ASSERT_TRUE(surface->HasFrame());
  // The full width of 200 gives a height of 200 * 360 / 640 = 112.5, and half of that below the
  // centre is -56.25.
  ExpectQuad(Quad(), {-100, -56.25f, 200, 112.5f});  // 16:9 letterboxed
  surface->SetScaleMode(SurfaceScaleMode::StretchToFill);
  Run(1);
  ExpectQuad(Quad(), {-100, -100, 200, 200});

  // Another player: the surface follows it (pillarboxed 1:2 once its frame is there).
  surface->SetScaleMode(SurfaceScaleMode::ScaleToFit);
  MediaPlayer* other = MakePlayer("Other");
  ASSERT_TRUE(other->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/tall.mp4", true));
  surface->SetMediaPlayer(other);
  EXPECT_EQ(surface->GetMediaPlayer(), other);
  Run(1);
  // Here the height is the limit: 200 high at 1:2 gives a width of 100, from -50 to 50.
  ExpectQuad(Quad(), {-50, -100, 100, 200});

  // Closing the media takes the picture away.
  other->CloseMedia();
  Run(1);
  EXPECT_FALSE(surface->HasFrame());
  // The default display was switched on earlier, so the surface falls back to its own image. With
  // no clip to fit, that image fills the whole rectangle even in ScaleToFit mode.
  ExpectQuad(Quad(), {-100, -100, 200, 200});
}

TEST_F(VideoSurfaceTest, SurvivesThePlayersDestruction) {
  ASSERT_TRUE(media->OpenMedia(FileLocation::RelativeToStreamingAssetsFolder, "video/wide.mp4", true));
  surface->SetMediaPlayer(media);
  Run(1);
  ASSERT_TRUE(surface->HasFrame());
  // Kept for comparison: the surface has to rebuild its mesh because the player vanished, although
  // nothing is called on the surface itself.
  const int builds = surface->GetRebuildCount();
  engine::Destroy(media->GetGameObject());  // at the end of the frame
  // The player still exists during the first of these frames and goes at its end; the second lets
  // the surface react.
  Run(2);
  EXPECT_EQ(surface->GetMediaPlayer(), nullptr);
  EXPECT_FALSE(surface->HasFrame());
  EXPECT_GT(surface->GetRebuildCount(), builds);
  // The default display was not switched on in this test, so nothing at all is drawn once the
  // player is gone.
  EXPECT_TRUE(surface->GetMesh().vertices.empty());
  nlohmann::json dump = nlohmann::json::object();
  surface->DumpFields(dump);
  EXPECT_EQ(dump["mediaPlayer"], "");
  EXPECT_EQ(dump["hasFrame"], false);

  // A player destroyed at once between frames is as safe.
  MediaPlayer* next = MakePlayer("Next");
  surface->SetMediaPlayer(next);
  // This destroys only the component and leaves its game object alive, unlike the case above,
  // which destroys the whole object.
  engine::DestroyImmediate(next);
  Run(1);
  EXPECT_EQ(surface->GetMediaPlayer(), nullptr);
}

// Checks how the reference to the player is carried over by Instantiate and by an encoded
// template: it is redirected when the player belongs to the copied tree and kept when it does not.
TEST_F(VideoSurfaceTest, CopiesAndTemplatesKeepThePlayerInTheirTree) {
  // A widget holding both: the copy's surface shows the copy's player; one outside stays shared.
  engine::GameObject* widget = engine::GameObject::Create("Widget", canvas->GetGameObject());
  widget->AddComponent<engine::RectTransform>();
  auto* inner = widget->AddComponent<MediaPlayer>();
  inner->SetAutoOpen(false);
  // The surface moves under the widget so that it and the inner player share one tree, which is
  // what lets the copy redirect the reference.
  surface->GetTransform()->SetParent(widget->GetTransform());
  surface->SetMediaPlayer(inner);
  engine::GameObject* copy = engine::Instantiate(widget, canvas->GetTransform());
  auto* copiedSurface = copy->GetComponentInChildren<VideoSurface>();
  ASSERT_NE(copiedSurface, nullptr);
  EXPECT_EQ(copiedSurface->GetMediaPlayer(), copy->GetComponent<MediaPlayer>());
  surface->SetMediaPlayer(media);
  surface->SetScaleMode(SurfaceScaleMode::StretchToFill);
  // Only the surface's own object is copied here. Its player lies outside that tree, so the copy
  // goes on showing the same player as the original.
  auto* outside =
      engine::Instantiate(surface->GetGameObject(), canvas->GetTransform())->GetComponent<VideoSurface>();
  EXPECT_EQ(outside->GetMediaPlayer(), media);
  EXPECT_EQ(outside->GetScaleMode(), SurfaceScaleMode::StretchToFill);

  // Template fields: the player by its place in the tree; bad numbers refused.
  surface->SetMediaPlayer(inner);
  const nlohmann::json stored = engine::TemplateCodec::Encode(*widget);
  struct NoAssets : engine::AssetResolver {
    std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override {
      return nullptr;
    }
  } none;
  std::string error;
  auto made = engine::TemplateCodec::Decode(stored, none, &error);
  ASSERT_NE(made, nullptr) << error;
  // The decoded tree serves as the source for another copy, so the reference has to survive
  // decoding and then instantiation to end at the live widget's own player.
  engine::GameObject* live = engine::Instantiate(made.get(), canvas->GetTransform());
  auto* liveSurface = live->GetComponentInChildren<VideoSurface>();
  ASSERT_NE(liveSurface, nullptr);
  EXPECT_EQ(liveSurface->GetMediaPlayer(), live->GetComponent<MediaPlayer>());
  // The mode was set to StretchToFill before encoding, so this value can only have come through
  // the template.
  EXPECT_EQ(liveSurface->GetScaleMode(), SurfaceScaleMode::StretchToFill);

  const engine::ComponentFields::Entry* entry = engine::ComponentFields::Find("video.VideoSurface");
  ASSERT_NE(entry, nullptr);
  engine::TemplateReader reader(none);
  // The reader throws on this number, so a damaged template is not loaded with a scale mode that
  // does not exist.
  EXPECT_THROW(entry->read(*surface, {{"scaleMode", 2}}, reader), std::invalid_argument);
}

}  // namespace
