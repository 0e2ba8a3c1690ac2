// The scripted player of club-client: presses shown buttons through the event system, notes
// watched objects, quits after one is shown, on deterministic frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <stdexcept>

#include "app/PlayerScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace {

using club_client::PlayerScript;
using club_client::PlayerScriptOptions;

class PlayerScriptTest : public ::testing::Test {
 protected:
  test_support::ConsoleCapture console{false};
  engine::Player player;
  engine::UI::Canvas* canvas = ui_test::MakeCanvas();
  engine::GameObject* panel = nullptr;
  engine::UI::Button* button = nullptr;
  int clicks = 0;

  PlayerScriptTest() {
    panel = ui_test::MakeUi<engine::RectTransform>("p_loginPanel", canvas->GetGameObject(), {0, 0, 800, 600})
                ->GetGameObject();
    auto* image = ui_test::MakeUi<engine::UI::Image>("btnGuest", panel, {0, -80, 300, 100});
    button = image->GetGameObject()->AddComponent<engine::UI::Button>();
    button->GetOnClick().AddListener([this] { ++clicks; });
    ui_test::MakeUi<engine::UI::Text>("Text", image->GetGameObject(), {0, 0, 300, 100})->SetText("Play as guest");
    panel->SetActive(false);
  }

  PlayerScript Script(PlayerScriptOptions options) {
    return PlayerScript(player, std::move(options), std::chrono::steady_clock::now());
  }
};

TEST_F(PlayerScriptTest, PressesOnceWhenShownAndRetriesWhileSomethingElseTakesTheClick) {
  PlayerScript script = Script({.presses = {"p_loginPanel/btnGuest"}, .watches = {"p_loginPanel"}});
  player.Tick(10);
  EXPECT_EQ(clicks, 0);  // not shown yet
  EXPECT_FALSE(script.Report()["watched"]["p_loginPanel"]["shown"]);

  // A panel on top takes the clicks until it goes.
  auto* cover = ui_test::MakeUi<engine::UI::Image>("p_waitPanel", canvas->GetGameObject(), {0, 0, 1280, 720});
  panel->SetActive(true);
  player.Tick(20);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(script.IsIdle());
  nlohmann::json report = script.Report();
  EXPECT_GT(report["pressed"]["p_loginPanel/btnGuest"]["attempts"].get<int>(), 1);
  EXPECT_FALSE(report["pressed"]["p_loginPanel/btnGuest"]["pressed"]);
  EXPECT_EQ(report["watched"]["p_loginPanel"]["texts"], nlohmann::json({"Play as guest"}));

  engine::DestroyImmediate(cover->GetGameObject());
  player.Tick(20);
  EXPECT_EQ(clicks, 1);
  player.Tick(20);
  EXPECT_EQ(clicks, 1);  // once only
  EXPECT_TRUE(script.IsIdle());
  report = script.Report();
  EXPECT_TRUE(report["pressed"]["p_loginPanel/btnGuest"]["pressed"]);
  EXPECT_GT(report["pressed"]["p_loginPanel/btnGuest"]["frame"].get<long long>(),
            report["watched"]["p_loginPanel"]["frame"].get<long long>());
}

// The caller's sections (what the services' stand-ins received) are made anew for each report,
// so that the report written at the end has the run's last state.
TEST_F(PlayerScriptTest, CallersSectionsAreMadeAtEachReport) {
  PlayerScript script = Script({.watches = {"p_loginPanel"}});
  int made = 0;
  script.AddReportSection("stand_ins", [&made] { return nlohmann::json{{"made", ++made}}; });
  EXPECT_EQ(script.Report()["stand_ins"]["made"], 1);
  const nlohmann::json report = script.Report();
  EXPECT_EQ(report["stand_ins"]["made"], 2);
  EXPECT_TRUE(report.contains("watched"));
}

// A panel that comes and goes (the reconnect panel) leaves one span per showing, each closed when
// it goes; the list is bounded, the count is not.
TEST_F(PlayerScriptTest, NotesEachSpanAWatchedObjectIsShown) {
  PlayerScript script = Script({.watches = {"p_loginPanel"}});
  player.Tick(2);
  panel->SetActive(true);
  player.Tick(2);
  panel->SetActive(false);
  player.Tick(2);
  panel->SetActive(true);
  player.Tick(2);
  nlohmann::json entry = script.Report()["watched"]["p_loginPanel"];
  EXPECT_EQ(entry["times"], 2);
  EXPECT_TRUE(entry["shown_now"]);
  ASSERT_EQ(entry["spans"].size(), 2u);
  EXPECT_LE(entry["spans"][0][0].get<double>(), entry["spans"][0][1].get<double>());
  EXPECT_LE(entry["spans"][0][1].get<double>(), entry["spans"][1][0].get<double>());
  EXPECT_TRUE(entry["spans"][1][1].is_null());  // still shown
  EXPECT_EQ(entry["seconds"], entry["spans"][0][0]);  // the first showing

  panel->SetActive(false);
  player.Tick(1);
  entry = script.Report()["watched"]["p_loginPanel"];
  EXPECT_FALSE(entry["shown_now"]);
  EXPECT_FALSE(entry["spans"][1][1].is_null());
  EXPECT_EQ(entry["texts"], nlohmann::json({"Play as guest"}));  // as last seen

  // Shown every other frame: up to the bound the spans follow the count, then the count goes on.
  struct Flicker {
    int frames;
    int times;
    std::size_t spans;
  };
  for (const Flicker& f : {Flicker{100, 52, 52}, Flicker{40, 72, 64}}) {
    for (int i = 0; i < f.frames; ++i) {
      panel->SetActive(i % 2 == 0);
      player.Tick(1);
    }
    entry = script.Report()["watched"]["p_loginPanel"];
    EXPECT_EQ(entry["times"], f.times);
    EXPECT_EQ(entry["spans"].size(), f.spans);
    EXPECT_FALSE(entry["spans"][f.spans - 1][1].is_null());
  }
}

TEST_F(PlayerScriptTest, PathsMatchWholeNamesFromTheEnd) {
  panel->SetActive(true);
  struct Case {
    const char* path;
    bool found;
  };
  const Case cases[] = {
      {"btnGuest", true},         {"p_loginPanel/btnGuest", true}, {"Canvas/p_loginPanel/btnGuest", true},
      {"Guest", false},           {"nGuest", false},               {"Other/btnGuest", false},
      {"btnGuest/Text", true},    {"p_loginPanel/Text", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PlayerScript::FindShown(c.path) != nullptr, c.found);
  }
  panel->SetActive(false);
  EXPECT_EQ(PlayerScript::FindShown("btnGuest"), nullptr);  // inactive in the hierarchy
}

// The screenshot is taken as the quit fires, while the screens are still up.
TEST_F(PlayerScriptTest, QuitsTheGivenTimeAfterTheObjectIsShownWithAScreenshot) {
  test_support::TempDir dir;
  const std::filesystem::path shot = dir.Path() / "shown.png";
  PlayerScript script = Script({.quitAfter = "p_loginPanel:0", .quitScreenshotPath = shot});
  player.Tick(5);
  EXPECT_FALSE(player.IsQuitRequested());
  EXPECT_FALSE(std::filesystem::exists(shot));
  panel->SetActive(true);
  player.Tick(1);
  EXPECT_TRUE(player.IsQuitRequested());
  EXPECT_TRUE(script.Report()["watched"]["p_loginPanel"]["shown"]);
  EXPECT_TRUE(script.Report()["screenshot"]);
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

TEST_F(PlayerScriptTest, KeepsRunningUntilTheGivenTimeHasPassed) {
  PlayerScript script = Script({.quitAfter = "p_loginPanel:3600"});
  panel->SetActive(true);
  player.Tick(5);
  EXPECT_TRUE(script.Report()["watched"]["p_loginPanel"]["shown"]);
  EXPECT_FALSE(player.IsQuitRequested());
}

// The scripted drag waits for the scroll view's items, notes them, moves the content along the
// view's axis in steps, and notes them again once the list had its frames to follow.
TEST_F(PlayerScriptTest, ScrollsAShownScrollViewAndNotesItsItemsBeforeAndAfter) {
  auto* view = ui_test::MakeUi<engine::RectTransform>("List", canvas->GetGameObject(), {0, 0, 300, 400});
  auto* scroll = view->GetGameObject()->AddComponent<engine::UI::ScrollRect>();
  auto* content = ui_test::MakeUi<engine::RectTransform>("Content", view->GetGameObject(), {0, 0, 300, 2000});
  scroll->SetContent(content);
  scroll->SetVertical(true);
  scroll->SetHorizontal(false);
  PlayerScript script = Script({.scroll = "List:400"});
  player.Tick(5);
  EXPECT_FALSE(script.Report()["scrolled"]["List"]["done"]);  // no items yet
  EXPECT_EQ(content->GetAnchoredPosition().y, 0.0f);

  auto* row = ui_test::MakeUi<engine::UI::Text>("000", content->GetGameObject(), {0, 0, 300, 100});
  row->SetText("Table 001");
  ui_test::MakeUi<engine::UI::Text>("hidden", content->GetGameObject(), {0, 0, 300, 100})
      ->GetGameObject()
      ->SetActive(false);
  player.Tick(80);  // settled, dragged and settled again
  const nlohmann::json entry = script.Report()["scrolled"]["List"];
  ASSERT_TRUE(entry["done"]);
  EXPECT_NEAR(content->GetAnchoredPosition().y, 400.0f, 0.01f);
  EXPECT_EQ(entry["before"]["position"][1], 0.0);
  EXPECT_NEAR(entry["after"]["position"][1].get<double>(), 400.0, 0.01);
  EXPECT_EQ(entry["after"]["objects"], 2);  // the hidden one counts as made, not as shown
  EXPECT_EQ(entry["after"]["items"], nlohmann::json::parse(R"([{"name": "000", "texts": ["Table 001"]}])"));
  player.Tick(10);
  EXPECT_NEAR(content->GetAnchoredPosition().y, 400.0f, 0.01f);  // once only
}

// The drag starts only once a touch on the list would reach it and its items have stood still (a
// rolling number counting, a picture arriving), and the items after it are noted once they stand
// still again; each item's pictures are noted with the part of the texture they show.
TEST_F(PlayerScriptTest, TheDragWaitsUntilTheListIsUncoveredAndSettled) {
  auto* view = ui_test::MakeUi<engine::UI::Image>("List", canvas->GetGameObject(), {0, 0, 300, 400});
  auto* scroll = view->GetGameObject()->AddComponent<engine::UI::ScrollRect>();
  auto* content = ui_test::MakeUi<engine::RectTransform>("Content", view->GetGameObject(), {0, 0, 300, 2000});
  scroll->SetContent(content);
  scroll->SetVertical(true);
  scroll->SetHorizontal(false);
  auto* row = ui_test::MakeUi<engine::UI::Text>("000", content->GetGameObject(), {0, 0, 300, 100});
  auto* icon = ui_test::MakeUi<engine::UI::RawImage>("icon", row->GetGameObject(), {-100, 0, 48, 48});
  engine::Texture2D* cells = engine::Texture2D::New(4, 4);
  cells->SetName("cells");
  icon->SetTexture(cells);
  icon->SetUVRect({0.5f, 0, 0.5f, 0.5f});
  auto* cover = ui_test::MakeUi<engine::UI::Image>("p_tablePanel", canvas->GetGameObject(), {0, 0, 1280, 720});
  PlayerScript script = Script({.scroll = "List:400"});
  player.Tick(60);
  EXPECT_EQ(content->GetAnchoredPosition().y, 0.0f);  // covered
  engine::DestroyImmediate(cover->GetGameObject());
  for (int stake = 0; stake <= 10; ++stake) {  // a number rolling for 11 frames
    row->SetText(std::to_string(stake * 10));
    player.Tick(1);
  }
  EXPECT_EQ(content->GetAnchoredPosition().y, 0.0f);
  player.Tick(10);
  EXPECT_EQ(content->GetAnchoredPosition().y, 0.0f);  // still within the settle time
  player.Tick(20);
  EXPECT_GT(content->GetAnchoredPosition().y, 0.0f);
  player.Tick(60);
  const nlohmann::json entry = script.Report()["scrolled"]["List"];
  ASSERT_TRUE(entry["done"]);
  const nlohmann::json shown = nlohmann::json::parse(
      R"([{"name": "000", "texts": ["100"], "pictures": [{"texture": "cells", "uv": [0.5, 0, 0.5, 0.5]}]}])");
  EXPECT_EQ(entry["before"]["items"], shown);
  EXPECT_EQ(entry["after"]["items"], shown);
}

// A path given twice is pressed twice: the second time only once the object has gone and come
// back after the first press (the same close button of a panel opened twice).
TEST_F(PlayerScriptTest, APathGivenTwiceIsPressedAgainWhenTheObjectComesBack) {
  PlayerScript script = Script({.presses = {"p_loginPanel/btnGuest", "p_loginPanel/btnGuest"}});
  panel->SetActive(true);
  player.Tick(30);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(script.IsIdle());
  panel->SetActive(false);
  player.Tick(5);
  EXPECT_EQ(clicks, 1);
  panel->SetActive(true);
  player.Tick(30);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(script.IsIdle());
  const nlohmann::json pressed = script.Report()["pressed"];
  EXPECT_TRUE(pressed["p_loginPanel/btnGuest"]["pressed"]);
  EXPECT_TRUE(pressed["p_loginPanel/btnGuest #2"]["pressed"]);
  EXPECT_GT(pressed["p_loginPanel/btnGuest #2"]["frame"].get<long long>(),
            pressed["p_loginPanel/btnGuest"]["frame"].get<long long>());
}

// A press with a wait and a shot of the screen count from when the object is shown, and start
// over when it goes away before its time.
TEST_F(PlayerScriptTest, APressWithAWaitAndAShotCountFromWhenTheObjectIsShown) {
  test_support::TempDir dir;
  const std::filesystem::path shot = dir.Path() / "login.png";
  PlayerScript script =
      Script({.presses = {"p_loginPanel/btnGuest:0.5"}, .shots = {"p_loginPanel:0.25:" + shot.string()}});
  panel->SetActive(true);
  player.Tick(10);
  panel->SetActive(false);  // gone before either's time
  player.Tick(30);
  panel->SetActive(true);
  player.Tick(12);
  EXPECT_FALSE(std::filesystem::exists(shot));
  player.Tick(6);
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(clicks, 0);
  player.Tick(20);
  EXPECT_EQ(clicks, 1);
  const nlohmann::json report = script.Report();
  EXPECT_TRUE(report["shots"]["p_loginPanel"]["written"]);
  EXPECT_TRUE(report["pressed"]["p_loginPanel/btnGuest"]["pressed"]);  // noted under the path alone
}

// A scripted drag goes through the event system from the object's centre, is tried again while
// something on top takes it, happens once, and a while later notes the content's child in the
// middle of the view.
TEST_F(PlayerScriptTest, DragsAShownViewOnceAndNotesTheItemInTheMiddle) {
  auto* view = ui_test::MakeUi<engine::UI::Image>("Pages", canvas->GetGameObject(), {0, 0, 300, 100});
  auto* scroll = view->GetGameObject()->AddComponent<engine::UI::ScrollRect>();
  auto* content = ui_test::MakeUi<engine::RectTransform>("Content", view->GetGameObject(), {300, 0, 900, 100});
  scroll->SetContent(content);
  scroll->SetHorizontal(true);
  scroll->SetVertical(false);
  scroll->SetInertia(false);
  scroll->SetMovementType(engine::UI::ScrollRect::MovementType::Clamped);
  for (int i = 0; i < 3; ++i) {
    auto* page = ui_test::MakeUi<engine::UI::Text>("00" + std::to_string(i), content->GetGameObject(),
                                                   {-300.0f + 300.0f * static_cast<float>(i), 0, 300, 100});
    page->SetText("page " + std::to_string(i + 1));
    page->SetRaycastTarget(false);
  }
  view->GetGameObject()->SetActive(false);
  PlayerScript script = Script({.drags = {"Pages:-300,0"}});
  player.Tick(5);
  EXPECT_FALSE(script.Report()["dragged"]["Pages"]["done"]);  // not shown yet

  auto* cover = ui_test::MakeUi<engine::UI::Image>("p_waitPanel", canvas->GetGameObject(), {0, 0, 1280, 720});
  view->GetGameObject()->SetActive(true);
  player.Tick(20);
  EXPECT_FALSE(script.Report()["dragged"]["Pages"]["done"]);
  EXPECT_GT(script.Report()["dragged"]["Pages"]["attempts"].get<int>(), 1);
  EXPECT_NEAR(content->GetAnchoredPosition().x, 300.0f, 0.01f);

  engine::DestroyImmediate(cover->GetGameObject());
  player.Tick(10);
  nlohmann::json entry = script.Report()["dragged"]["Pages"];
  ASSERT_TRUE(entry["done"]);
  EXPECT_EQ(entry["took"], "Pages");
  EXPECT_TRUE(entry["centred"].is_null());  // not yet settled
  // The first step of the pointer only starts the drag.
  const float dragged = content->GetAnchoredPosition().x;
  EXPECT_LT(dragged, 100.0f);
  player.Tick(80);
  entry = script.Report()["dragged"]["Pages"];
  EXPECT_EQ(entry["centred"], nlohmann::json::parse(R"({"name": "001", "texts": ["page 2"]})"));
  EXPECT_EQ(content->GetAnchoredPosition().x, dragged);  // once only
}

// A link press asks the caller's locator where the object's first link is, waits while it has
// none (still typing), then clicks the middle of the box once.
TEST_F(PlayerScriptTest, PressesALinkWhereTheLocatorPutsItOnceItIsReady) {
  auto* line = ui_test::MakeUi<engine::UI::Image>("newsLine", canvas->GetGameObject(), {0, 0, 400, 50});
  auto* link = ui_test::MakeUi<engine::UI::Image>("Link", line->GetGameObject(), {100, 0, 80, 40});
  int linkClicks = 0;
  link->GetGameObject()->AddComponent<engine::UI::Button>()->GetOnClick().AddListener([&] { ++linkClicks; });
  bool ready = false;
  PlayerScript script = Script({.linkPresses = {"newsLine"}});
  script.SetLinkLocator([&ready](engine::GameObject*) -> std::optional<club_client::LinkSpot> {
    if (!ready) return std::nullopt;
    return club_client::LinkSpot{{60, -20, 80, 40}, "news"};
  });
  player.Tick(20);
  EXPECT_EQ(linkClicks, 0);
  EXPECT_FALSE(script.IsIdle());
  EXPECT_FALSE(script.Report()["links_pressed"]["newsLine"]["pressed"]);
  ready = true;
  player.Tick(20);
  EXPECT_EQ(linkClicks, 1);
  player.Tick(20);
  EXPECT_EQ(linkClicks, 1);
  EXPECT_TRUE(script.IsIdle());
  const nlohmann::json entry = script.Report()["links_pressed"]["newsLine"];
  EXPECT_TRUE(entry["pressed"]);
  EXPECT_EQ(entry["href"], "news");
  EXPECT_EQ(entry["attempts"], 1);
}

TEST_F(PlayerScriptTest, MalformedArgumentsAreRefused) {
  for (const char* bad : {"p_lobbyPanel", ":3", "p_lobbyPanel:", "p_lobbyPanel:-1", "p_lobbyPanel:nan",
                          "p_lobbyPanel:3s", "p_lobbyPanel:inf"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Script({.quitAfter = bad}), std::invalid_argument);
  }
  EXPECT_THROW(Script({.presses = {""}}), std::invalid_argument);
  for (const char* bad : {"btnGuest:", ":1", "btnGuest:-1", "btnGuest:soon"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Script({.presses = {bad}}), std::invalid_argument);
  }
  for (const char* bad : {"p_loginPanel", "p_loginPanel:1", "p_loginPanel:1:", ":1:a.png", "p_loginPanel:x:a.png"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Script({.shots = {bad}}), std::invalid_argument);
  }
  for (const char* bad : {"List", ":3", "List:", "List:nan", "List:3px", "List:inf"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Script({.scroll = bad}), std::invalid_argument);
  }
  EXPECT_NO_THROW(Script({.scroll = "List:-250.5"}));
  for (const char* bad : {"Pages", "Pages:-300", ":-300,0", "Pages:-300,", "Pages:,5", "Pages:1,nan", "Pages:1;2"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Script({.drags = {bad}}), std::invalid_argument);
  }
  EXPECT_NO_THROW(Script({.drags = {"news:-300,0", "a:b:0,12.5"}}));
  EXPECT_THROW(Script({.linkPresses = {""}}), std::invalid_argument);
  EXPECT_NO_THROW(Script({.quitAfter = "a:b:2.5"}));  // the name is all before the last colon
}

}  // namespace
