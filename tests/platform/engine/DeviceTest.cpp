/*
 * Checks the device as the engine presents it: application facts, launch settings, hardware facts,
 * screen, input, immediate-mode controls, random numbers, clipboard and vibration. Everything is
 * reached through static functions, so most tests create a Player first, and a new Player brings
 * application facts back to their defaults. Launch settings are not reset that way, so tests that
 * change them put an empty object back. Fed input and deep links are only queued; a Tick has to
 * run before their effect can be read.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

using engine::Application;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

TEST(Application, FactsHaveDefaultsAreSettableAndBelongToThePlayer) {
  {
    // This player lives only inside the block. Its end and the creation of the next one are what
    // bring the changed platform, background flag and device model back to their defaults.
    engine::Player player;
    EXPECT_EQ(Application::GetPlatform(), engine::RuntimePlatform::Android);
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_EQ(Application::GetSystemLanguage(), engine::SystemLanguage::English);
    EXPECT_EQ(engine::SystemLanguageName(Application::GetSystemLanguage()), "English");
    EXPECT_EQ(Application::GetInternetReachability(),
              engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::GetRegionName(), "US");
    EXPECT_GT(Application::GetProcessId(), 0);
    EXPECT_GT(engine::SystemInfo::GetSystemMemorySize(), 0);
    EXPECT_EQ(engine::SystemInfo::GetDeviceUniqueIdentifier().size(), 32u);
    EXPECT_NE(engine::SystemInfo::GetOperatingSystem().find("Android OS"), std::string::npos);
    const auto dataDir = engine::LaunchSettings::GetDataDir();
    // The three paths derive from one launch directory: persistent data is the directory itself,
    // while data and streaming assets are folders directly below it.
    EXPECT_EQ(Application::GetDataPath(), dataDir / "data");
    EXPECT_EQ(Application::GetPersistentDataPath(), dataDir);
    EXPECT_EQ(Application::GetStreamingAssetsPath(), dataDir / "streaming");

    Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    Application::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
    Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Application::SetPersistentDataPath("/tmp/elsewhere");
    Application::SetRunInBackground(true);
    engine::SystemInfo::SetDeviceModel("Test Phone");
    EXPECT_TRUE(Application::IsEditor());
    EXPECT_EQ(engine::SystemLanguageName(Application::GetSystemLanguage()), "ChineseSimplified");
    // Pins the numeric value as well as the name: NotReachable has to stay 0 even if the
    // enumeration is reordered.
    EXPECT_EQ(static_cast<int>(Application::GetInternetReachability()), 0);
    EXPECT_EQ(Application::GetPersistentDataPath(), "/tmp/elsewhere");
    EXPECT_TRUE(Application::GetRunInBackground());
    EXPECT_EQ(engine::SystemInfo::GetDeviceModel(), "Test Phone");
  }
  engine::Player next;
  EXPECT_EQ(Application::GetPlatform(), engine::RuntimePlatform::Android);
  EXPECT_FALSE(Application::GetRunInBackground());
  EXPECT_EQ(engine::SystemInfo::GetDeviceModel(), "club-client headless");
}

// Activating a link needs a player and only queues it; the listeners run during a later Tick. The
// listener list may change while a link is being delivered, and a removal takes effect at once,
// even for the link in progress.
TEST(Application, DeepLinksReachTheListenersInALaterFrame) {
  EXPECT_FALSE(Application::ActivateDeepLink("club://x"));  // no player
  engine::Player player;
  engine::LaunchSettings::SetSettings({{"LaunchURL", "club://launch"}});
  EXPECT_EQ(Application::GetAbsoluteURL(), "club://launch");
  Application::SetAbsoluteURL("");
  EXPECT_EQ(Application::GetAbsoluteURL(), "");
  // Settings outlive this test's player, so the launch URL is taken out again here.
  engine::LaunchSettings::SetSettings(nlohmann::json::object());

  std::vector<std::string> heard;
  // Declared before the first listener because that lambda captures it by reference: the id is
  // known only once the second listener is registered, which is still before any link is
  // delivered.
  int second = 0;
  Application::AddDeepLinkActivatedListener([&](const std::string& url) {
    heard.push_back("first " + url);
    Application::RemoveDeepLinkActivatedListener(second);  // not called for this link any more
    throw std::runtime_error("a failing listener");         // logged; the others still hear it
  });
  second = Application::AddDeepLinkActivatedListener([&](const std::string& url) { heard.push_back("second " + url); });
  Application::AddDeepLinkActivatedListener([&](const std::string& url) { heard.push_back("third " + url); });
  // Activation succeeds but nothing is heard until the Tick. Then the first listener records the
  // link, removes the second and throws; the third still runs, so the journal holds first and
  // third only.
  ASSERT_TRUE(Application::ActivateDeepLink("club://a"));
  EXPECT_TRUE(heard.empty());
  player.Tick(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first club://a", "third club://a"}));
}

// The device facts come from the machine or are the headless renderer's, and a launch setting of
// the fact's name overrides each (a battery level outside 0 ... 1 stays unknown).
TEST(SystemInfo, DeviceFactsFromTheMachineOrTheRendererAndEachSettingOverrides) {
  using engine::SystemInfo;
  // Starts from empty settings so that the values below are the defaults and not overrides left by
  // another test. No player is needed to read these facts.
  engine::LaunchSettings::SetSettings(nlohmann::json::object());
  EXPECT_EQ(SystemInfo::GetProcessorCount(), static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_FALSE(SystemInfo::GetProcessorType().empty());
  EXPECT_GE(SystemInfo::GetProcessorFrequency(), 0);
  EXPECT_EQ(SystemInfo::GetGraphicsDeviceType(), engine::GraphicsDeviceType::Null);
  EXPECT_EQ(SystemInfo::GetNpotSupport(), engine::NPOTSupport::Full);
  EXPECT_EQ(SystemInfo::GetMaxTextureSize(), 16384);
  EXPECT_TRUE(SystemInfo::GetSupportsRenderTextures());
  EXPECT_FALSE(SystemInfo::GetSupportsShadows());
  // A level of -1 stands for unknown, which is why it lies outside the valid range of 0 to 1.
  EXPECT_EQ(SystemInfo::GetBatteryLevel(), -1.0f);
  EXPECT_EQ(SystemInfo::GetBatteryStatus(), engine::BatteryStatus::Unknown);

  // Enumerated facts are given as their numeric values: 11 reads back as OpenGLES3, texture
  // support 1 as Restricted and battery status 2 as Discharging. SupportsRenderTextures is set to
  // false against a default of true, so an override has to work in both directions and a false
  // must not be taken for a missing setting.
  engine::LaunchSettings::SetSettings({{"GraphicsDeviceID", 7},
                                       {"GraphicsDeviceName", "Adreno 650"},
                                       {"GraphicsDeviceType", 11},
                                       {"GraphicsDeviceVendor", "Qualcomm"},
                                       {"GraphicsDeviceVendorID", 20803},
                                       {"GraphicsDeviceVersion", "OpenGL ES 3.2"},
                                       {"GraphicsMemorySize", 2048},
                                       {"GraphicsMultiThreaded", true},
                                       {"GraphicsShaderLevel", 50},
                                       {"MaxTextureSize", 8192},
                                       {"NpotSupport", 1},
                                       {"ProcessorCount", 8},
                                       {"ProcessorFrequency", 2841},
                                       {"ProcessorType", "ARM64 FP ASIMD AES"},
                                       {"SupportsImageEffects", true},
                                       {"SupportsInstancing", true},
                                       {"SupportsRawShadowDepthSampling", true},
                                       {"SupportsRenderTextures", false},
                                       {"SupportsShadows", true},
                                       {"BatteryLevel", 0.75},
                                       {"BatteryStatus", 2}});
  EXPECT_EQ(SystemInfo::GetGraphicsDeviceID(), 7);
  EXPECT_EQ(SystemInfo::GetGraphicsDeviceName(), "Adreno 650");
  EXPECT_EQ(SystemInfo::GetGraphicsDeviceType(), engine::GraphicsDeviceType::OpenGLES3);
  EXPECT_EQ(SystemInfo::GetGraphicsDeviceVendor(), "Qualcomm");
  EXPECT_EQ(SystemInfo::GetGraphicsDeviceVendorID(), 20803);
  EXPECT_EQ(SystemInfo::GetGraphicsDeviceVersion(), "OpenGL ES 3.2");
  EXPECT_EQ(SystemInfo::GetGraphicsMemorySize(), 2048);
  EXPECT_TRUE(SystemInfo::GetGraphicsMultiThreaded());
  EXPECT_EQ(SystemInfo::GetGraphicsShaderLevel(), 50);
  EXPECT_EQ(SystemInfo::GetMaxTextureSize(), 8192);
  EXPECT_EQ(SystemInfo::GetNpotSupport(), engine::NPOTSupport::Restricted);
  EXPECT_EQ(SystemInfo::GetProcessorCount(), 8);
  EXPECT_EQ(SystemInfo::GetProcessorFrequency(), 2841);
  EXPECT_EQ(SystemInfo::GetProcessorType(), "ARM64 FP ASIMD AES");
  EXPECT_TRUE(SystemInfo::GetSupportsImageEffects());
  EXPECT_TRUE(SystemInfo::GetSupportsInstancing());
  EXPECT_TRUE(SystemInfo::GetSupportsRawShadowDepthSampling());
  EXPECT_FALSE(SystemInfo::GetSupportsRenderTextures());
  EXPECT_TRUE(SystemInfo::GetSupportsShadows());
  EXPECT_EQ(SystemInfo::GetBatteryLevel(), 0.75f);
  EXPECT_EQ(SystemInfo::GetBatteryStatus(), engine::BatteryStatus::Discharging);
  // Covers a level above the range, one below it, and 1e300, which is too large for a float to
  // hold. Each of them reads as unknown and is not clamped to the nearest valid level.
  for (const double level : {1.5, -0.25, 1e300}) {
    engine::LaunchSettings::SetSettings({{"BatteryLevel", level}});
    EXPECT_EQ(SystemInfo::GetBatteryLevel(), -1.0f) << level;
  }
  // The JSON value here is an integer, not a floating-point number, and it also sits on the upper
  // bound, which is included.
  engine::LaunchSettings::SetSettings({{"BatteryLevel", 1}});
  EXPECT_EQ(SystemInfo::GetBatteryLevel(), 1.0f) << "a whole number is a level too";
  engine::LaunchSettings::SetSettings(nlohmann::json::object());
}

TEST(Screen, NeverZeroAndSafeAreaFollowsTheSize) {
  engine::Player player;
  EXPECT_EQ(engine::Screen::GetWidth(), 1280);
  EXPECT_EQ(engine::Screen::GetHeight(), 720);
  // Each dimension is raised to at least 1 on its own, so 0 and -5 both become 1 and code that
  // divides by the screen size never meets a zero.
  engine::Screen::SetResolution(0, -5);
  EXPECT_EQ(engine::Screen::GetWidth(), 1);
  EXPECT_EQ(engine::Screen::GetHeight(), 1);
  engine::Screen::SetResolution(1080, 2400);
  // Until a safe area is set explicitly it covers the whole screen, so it takes the new size
  // without a further call.
  EXPECT_EQ(engine::Screen::GetSafeArea(), (engine::Rect{0, 0, 1080, 2400}));
  engine::Screen::SetSafeArea({0, 80, 1080, 2250});
  // The last two numbers are width and height, not a far corner: 80 + 2250 = 2330.
  EXPECT_EQ(engine::Screen::GetSafeArea().YMax(), 2330);
  EXPECT_EQ(engine::Screen::GetSleepTimeout(), engine::Screen::kSystemSetting);
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  EXPECT_EQ(engine::Screen::GetSleepTimeout(), -1);
}

// Follows one key and one mouse button through four frames: down and held, held only, up and no
// longer held, then nothing. Feeding changes no state by itself; each Tick takes in what was fed
// before it and ends the one-frame flags of the frame before.
TEST(Input, KeysAndButtonsAreDownForOneFrameAndHeldUntilReleased) {
  engine::Player player;
  Input::FeedKey(KeyCode::Escape, true);
  Input::FeedMouseButton(0, true);
  Input::FeedMousePosition({100, 200});
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "fed input waits for the next frame";
  player.Tick(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The position is fed with two coordinates but read with three; z is 0.
  EXPECT_EQ(Input::GetMousePosition(), (engine::Vector3{100, 200, 0}));
  EXPECT_TRUE(Input::AnyKeyDown());
  player.Tick(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::FeedKey(KeyCode::Escape, false);
  Input::FeedMouseButton(0, false);
  player.Tick(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  player.Tick(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::AnyKey());
}

// Touches are read by index, in the order their fingers went down, and not by finger id. Here
// finger 1 starts at index 0 and finger 2 at index 1, and the indices shift once finger 1 is gone.
TEST(Input, TouchesGoThroughTheirPhases) {
  engine::Player player;
  Input::FeedTouch(1, {10, 10}, TouchPhase::Began);
  Input::FeedTouch(2, {50, 50}, TouchPhase::Began);
  player.Tick(1);
  ASSERT_EQ(Input::GetTouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Nothing is fed for this frame, so a touch that had just begun becomes stationary.
  player.Tick(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::FeedTouch(1, {15, 12}, TouchPhase::Moved);
  player.Tick(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the distance from the previous position: 15 - 10 = 5 and 12 - 10 = 2.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vector2{5, 2}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  // Unlike fed input this switch acts at once, with no Tick. It hides the second touch without
  // ending it, as finger 2 is still there after the switch is turned back on.
  Input::SetMultiTouchEnabled(false);
  EXPECT_EQ(Input::GetTouchCount(), 1);
  Input::SetMultiTouchEnabled(true);
  Input::FeedTouch(1, {15, 12}, TouchPhase::Ended);
  player.Tick(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays readable for the one frame that reports its end. It is dropped in the
  // next, which moves finger 2 down to index 0.
  player.Tick(1);
  ASSERT_EQ(Input::GetTouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range: a default touch";
  // A tap fed between two frames: began in one, ended in the next.
  Input::FeedTouch(3, {1, 1}, TouchPhase::Began);
  Input::FeedTouch(3, {1, 1}, TouchPhase::Ended);
  player.Tick(1);
  // Finger 2 is still down at index 0, so the tapping finger is found at index 1.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  player.Tick(1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  // So is a key.
  Input::FeedKey(KeyCode::Space, true);
  Input::FeedKey(KeyCode::Space, false);
  player.Tick(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  player.Tick(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

TEST(Input, AccelerationKeepsTheLastReadingFedFromTheNextFrame) {
  engine::Player player;
  EXPECT_EQ(Input::GetAcceleration(), (engine::Vector3{0, 0, 0}));
  Input::FeedAcceleration({0.5f, -0.25f, -1});
  EXPECT_EQ(Input::GetAcceleration(), (engine::Vector3{0, 0, 0})) << "not before the input phase";
  player.Tick(1);
  EXPECT_EQ(Input::GetAcceleration(), (engine::Vector3{0.5f, -0.25f, -1}));
  Input::FeedAcceleration({0.1f, 0, -1});
  // Two readings before one frame do not queue up as touches and keys do: the later one replaces
  // the earlier. Ticking twice then shows that the value stays when no new reading comes.
  Input::FeedAcceleration({0.2f, 0, -1});
  player.Tick(2);
  EXPECT_EQ(Input::GetAcceleration(), (engine::Vector3{0.2f, 0, -1})) << "the last one fed, kept over frames";
}

// Places a button with the same label in Update and in OnGUI. Only the one drawn in the interface
// pass may ever report a press; outsidePass counts any that Update receives and has to stay 0.
class DebugButton : public engine::MonoBehaviour {
 public:
  int presses = 0;
  int outsidePass = 0;

 protected:
  void Update() override { outsidePass += engine::Gui::Button({0, 0, 10, 10}, "Debug") ? 1 : 0; }
  void OnGUI() override {
    engine::Gui::Label({0, 0, 100, 20}, "status");
    if (engine::Gui::Button({10, 250, 100, 20}, "Debug")) ++presses;
  }
};

TEST(Gui, ButtonsArePressedByLabelOrByPointerInTheInterfacePass) {
  engine::Player player;
  auto* button = engine::GameObject::Create("debug")->AddComponent<DebugButton>();
  player.Tick(1);
  EXPECT_EQ(button->presses, 0);
  const std::vector<engine::GuiControl> drawn = engine::Gui::GetLastPassControls();
  // Two controls, the label and then the button, in drawing order. The button asked for in Update
  // is not among them.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].kind, "Button");
  EXPECT_EQ(drawn[1].text, "Debug");
  EXPECT_EQ(drawn[1].rect, (engine::Rect{10, 250, 100, 20}));

  engine::Gui::PressButton("Debug");
  // No control carries this label, so the request must have no effect on the one that does exist.
  engine::Gui::PressButton("Elsewhere");
  player.Tick(1);
  EXPECT_EQ(button->presses, 1);
  player.Tick(1);
  EXPECT_EQ(button->presses, 1) << "a press lasts one pass";

  // Pointer released inside the button: interface y runs down from the top (720 - 460 = 260).
  Input::FeedMousePosition({50, 460});
  // The pointer's y runs up from the bottom, so the height of 720 is used to convert it. The
  // result, 260, lies within the button's 250 to 270, and x = 50 lies within its 10 to 110.
  Input::FeedMouseButton(0, true);
  player.Tick(1);
  EXPECT_EQ(button->presses, 1) << "pressing is not clicking";
  Input::FeedMouseButton(0, false);
  player.Tick(1);
  EXPECT_EQ(button->presses, 2);
  // Converts to 720 - 100 = 620, well below the button's lower edge at 270.
  Input::FeedTouch(4, {50, 100}, TouchPhase::Began);
  Input::FeedTouch(4, {50, 100}, TouchPhase::Ended);
  // Two frames are needed because a tap fed in one go begins in the first and ends in the second,
  // and only the end can count as a click.
  player.Tick(2);
  EXPECT_EQ(button->presses, 2) << "released outside";
  // Converts to 720 - 455 = 265, inside 250 to 270, with x = 20 inside 10 to 110.
  Input::FeedTouch(5, {20, 455}, TouchPhase::Began);
  Input::FeedTouch(5, {20, 455}, TouchPhase::Ended);
  player.Tick(2);
  EXPECT_EQ(button->presses, 3) << "a tap inside";
  EXPECT_EQ(button->outsidePass, 0);
}

// The integer range leaves out its upper bound while the float range includes it, hence the strict
// and the loose comparison. The fixed seed makes the draws repeat from run to run.
TEST(Random, RangesClipboardAndVibration) {
  engine::Player player;
  engine::Random::InitState(7);
  std::set<int> ints;
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int n = engine::Random::Range(3, 7);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 7);
    ints.insert(n);
    const float f = engine::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    // With an even spread each outer strip is 0.01 of a width of 2, or 0.5 percent, so about 10 of
    // the 2000 draws should land in it.
    sawLow = sawLow || f < -0.99f;
    sawHigh = sawHigh || f > 0.99f;
  }
  EXPECT_EQ(ints, (std::set<int>{3, 4, 5, 6}));
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  // An empty or reversed range returns its first argument rather than failing or swapping the
  // bounds.
  EXPECT_EQ(engine::Random::Range(9, 2), 9);
  EXPECT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
  engine::Random::InitState(11);
  const float a = engine::Random::Value();
  // Seeding again with the same number restarts the sequence, so the first value drawn is the
  // same.
  engine::Random::InitState(11);
  EXPECT_EQ(engine::Random::Value(), a);

  engine::Clipboard::SetText("room 1234");
  EXPECT_EQ(engine::Clipboard::GetText(), "room 1234");

  engine::Vibration::Vibrate(300);
  engine::Vibration::Vibrate(0);
  engine::Vibration::SetHasVibrator(false);
  engine::Vibration::Vibrate(100);
  // Only the first call is recorded: a duration of 0 is ignored, and so is a request made while
  // the device has no vibrator.
  EXPECT_EQ(engine::Vibration::GetRecorded(), (std::vector<int>{300}));
}

}  // namespace
