// The screen adapter components on a narrow, a design-sized and a notched screen, the notch
// library over the Java side, and the notch fitting of a UI element.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/scene/CameraAdjust.h"
#include "core/scene/CoreComponentTypes.h"
#include "core/scene/NotchFit.h"
#include "core/scene/ScreenAdapters.h"
#include "platform/engine/Engine.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/UITypes.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/java/JavaCallRecorder.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/UnityPluginTools.h"
#include "tests/support/ConsoleCapture.h"

namespace club {
namespace {

using com::Tarvos::plugin::tools::UnityPluginTools;
using engine::Vector2;

// Platform, launch settings, Java runtime, plugin tools and camera scale are all process-wide.
// Each test therefore starts from a device without answers, and the destructor puts these states
// back so that the next test does not inherit them.
class ScreenAdaptersTest : public ::testing::Test {
 protected:
  ScreenAdaptersTest() {
    Device(nlohmann::json::object());
    CameraAdjust::ResetForTests();
  }
  ~ScreenAdaptersTest() override {
    engine::Application::SetPlatform(platform_);
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    java::JavaRuntime::Reset();
    UnityPluginTools::ResetForTests();
    CameraAdjust::ResetForTests();
  }

  // The Java side's device answers (HasNotch, SafeAreaOffset, NotchHeight).
  static void Device(nlohmann::json settings) {
    // The new answers go in first and the Java side and the plugin tools are reset after them.
    // Tests may thus change the device midway, as the table of adjuster modes does for each case.
    engine::LaunchSettings::SetSettings(std::move(settings));
    java::JavaRuntime::Reset();
    UnityPluginTools::ResetForTests();
  }
  static void ScreenSize(int width, int height) {
    engine::Screen::SetResolution(width, height);
    CameraAdjust::SetScale(0);
  }

  // An inactive UI object: components added to it wake when it is activated.
  static engine::GameObject* UiObject(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    // The object goes inactive before a component is added, which gives the tests time to fill in
    // fields. Added to an active object, a component would wake with its defaults.
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    return object;
  }
  static engine::RectTransform* RectOf(engine::GameObject* object) {
    // Null when the object has a plain transform, as objects made without UiObject() do.
    return dynamic_cast<engine::RectTransform*>(object->GetTransform());
  }

  // Read while the members are initialised, ahead of the test body, so it holds the platform from
  // before any change.
  engine::RuntimePlatform platform_ = engine::Application::GetPlatform();
  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(ScreenAdaptersTest, SafeAreaAdjusterInModeCenterInsetsAndShowsTheBars) {
  for (const bool narrow : {true, false}) {
    SCOPED_TRACE(narrow ? "1080 x 2400" : "16:9");
    ScreenSize(1080, narrow ? 2400 : 1920);
    engine::GameObject* panel = UiObject("panel");
    engine::GameObject* top = UiObject("top");
    engine::GameObject* bottom = UiObject("bottom");
    top->SetActive(true);
    bottom->SetActive(true);
    // Taken before the adjuster wakes, as the reference for the 16:9 screen, where the edge must
    // not move.
    const float topEdge = RectOf(panel)->GetOffsetMax().y;
    auto* adjuster = panel->AddComponent<SafeAreaAdjuster>();
    adjuster->adjustType = SafeAreaAdjustType::Center;
    adjuster->m_top = top->AddComponent<engine::UI::Image>();
    adjuster->m_bottom = bottom->AddComponent<engine::UI::Image>();
    // The adjuster does its work on waking, so its type and both bars have to be set before this
    // line. The results are read without a tick.
    panel->SetActive(true);
    if (narrow) {
      // The upper offset is measured from the upper anchor, so -100 and +100 both point inwards.
      // Each bar is 100 high, the size of the inset at its edge.
      EXPECT_FLOAT_EQ(RectOf(panel)->GetOffsetMax().y, -100);
      EXPECT_FLOAT_EQ(RectOf(panel)->GetOffsetMin().y, 100);
      for (engine::GameObject* bar : {top, bottom}) {
        EXPECT_TRUE(bar->ActiveSelf());
        EXPECT_FLOAT_EQ(RectOf(bar)->GetSizeDelta().y, 100);
      }
    } else {
      EXPECT_FLOAT_EQ(RectOf(panel)->GetOffsetMax().y, topEdge);
      EXPECT_FALSE(top->ActiveSelf());
      EXPECT_FALSE(bottom->ActiveSelf());
    }
  }
}

TEST_F(ScreenAdaptersTest, SafeAreaAdjusterModes) {
  ScreenSize(1080, 2400);
  // The modes that move the panel change its anchored position; the stretching ones its edges.
  const struct {
    SafeAreaAdjustType type;
    bool iPhoneWithNotch;
    bool fullScreen;
    // With stretched anchors and a centred pivot, the anchored position moves by the mean of the
    // two edges. StretchCenter without a notch gives (80 + 0) / 2 = 40, with one (80 - 80) / 2 =
    // 0, and StretchBottom in full screen (80 + 20) / 2 = 50.
    float anchoredMove, bottomEdgeMove, topEdgeMove;
  } cases[] = {
      {SafeAreaAdjustType::Top, false, false, 0, 0, 0},  // nothing on Android
      {SafeAreaAdjustType::Top, true, false, -80, -80, -80},
      {SafeAreaAdjustType::Bottom, false, false, 80, 80, 80},
      {SafeAreaAdjustType::StretchCenter, false, false, 40, 80, 0},
      {SafeAreaAdjustType::StretchCenter, true, false, 0, 80, -80},
      {SafeAreaAdjustType::StretchTop, false, false, 0, 0, 0},
      {SafeAreaAdjustType::StretchTop, true, false, -40, 0, -80},
      {SafeAreaAdjustType::StretchBottom, false, true, 50, 80, 20},  // full screen: top edge back to 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.iPhoneWithNotch ? " iPhone" : ""));
    Device({{"HasNotch", c.iPhoneWithNotch}});
    engine::Application::SetPlatform(c.iPhoneWithNotch ? engine::RuntimePlatform::IPhonePlayer
                                                       : engine::RuntimePlatform::Android);
    engine::GameObject* panel = UiObject("panel");
    engine::RectTransform* rect = RectOf(panel);
    // Anchors in opposite corners of the parent make the offsets the distances of the edges from
    // the parent's edges.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    // The top edge starts at -20 instead of 0 so that full screen, which sets it to 0, shows up as
    // a move of +20. The last check of the loop adds the 20 back for the same reason.
    rect->SetOffsetMax({0, -20});
    auto* adjuster = panel->AddComponent<SafeAreaAdjuster>();
    adjuster->adjustType = c.type;
    adjuster->IsFullScreen = c.fullScreen;
    // Has to be read before activation, because the adjuster moves the panel while waking.
    const float anchored = rect->GetAnchoredPosition().y;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y - anchored, c.anchoredMove);
    EXPECT_FLOAT_EQ(rect->GetOffsetMin().y, c.bottomEdgeMove);
    EXPECT_FLOAT_EQ(rect->GetOffsetMax().y + 20, c.topEdgeMove);
  }
}

TEST_F(ScreenAdaptersTest, SafeAreaAdjusterWithoutAUiRectangleChangesNothing) {
  ScreenSize(1080, 2400);
  // This object is active and has a plain transform, so the adjuster wakes inside AddComponent and
  // the error is there without a tick.
  engine::GameObject* plain = engine::GameObject::Create("plain");
  plain->AddComponent<SafeAreaAdjuster>();
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "SafeAreaAdjuster on 'plain' has no UI rectangle"), 1u);
}

TEST_F(ScreenAdaptersTest, NotchBandAdapters) {
  Device({{"HasNotch", true}, {"SafeAreaOffset", 75}});
  engine::Screen::SetSafeArea({0, 50, 1080, 1800});

  engine::GameObject* shifted = UiObject("shifted");
  // The z value of 3 is there to be lost: the shift keeps x but sets z to 0. Vertically, 75 / 2 is
  // cut to 37, and 10 + 37 = 47.
  RectOf(shifted)->SetLocalPosition({4, 10, 3});
  shifted->AddComponent<NotchHalfShift>();
  shifted->SetActive(true);
  player.Tick();
  EXPECT_FLOAT_EQ(shifted->GetTransform()->GetLocalPosition().y, 47) << "up by 75 / 2 = 37";
  EXPECT_FLOAT_EQ(shifted->GetTransform()->GetLocalPosition().x, 4);
  EXPECT_FLOAT_EQ(shifted->GetTransform()->GetLocalPosition().z, 0);

  engine::GameObject* panel = UiObject("panel");
  engine::GameObject* background = UiObject("background");
  RectOf(background)->SetOffsetMin({0, -30});
  auto* change = panel->AddComponent<OrvanePanelChangeScript>();
  // The rate applies to the panel's top edge, 75 * 0.5 = 37.5 downwards. The background instead
  // goes up by the full 75, and adjustBottom brings its lower edge from -30 to 0.
  change->offsetRate = 0.5f;
  change->adjustBottom = true;
  // The null entry checks that an unfilled slot in the list is passed over.
  change->bgTrans = {RectOf(background), nullptr};
  panel->SetActive(true);
  player.Tick();
  EXPECT_FLOAT_EQ(RectOf(panel)->GetOffsetMax().y, -37.5f);
  EXPECT_FLOAT_EQ(RectOf(background)->GetOffsetMax().y, 75);
  EXPECT_FLOAT_EQ(RectOf(background)->GetOffsetMin().y, 0);

  engine::GameObject* screen = UiObject("screen");
  engine::GameObject* content = UiObject("content", screen);
  // A child with a plain transform among the UI children: the adapter has to pass it by without
  // giving it a UI rectangle.
  engine::GameObject* marker = engine::GameObject::Create("marker", screen);
  content->SetActive(true);
  screen->AddComponent<OrvaneScreenAdapt>();
  screen->SetActive(true);
  // The result is 50 and not the 75 of the device's SafeAreaOffset, so this adapter takes its
  // inset from elsewhere than the two above.
  EXPECT_FLOAT_EQ(RectOf(content)->GetOffsetMax().y, -50);
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(marker->GetTransform()), nullptr);

  // Without a notch nothing moves.
  Device({{"HasNotch", false}, {"SafeAreaOffset", 75}});
  engine::GameObject* calm = UiObject("calm");
  const float calmTop = RectOf(calm)->GetOffsetMax().y;
  calm->AddComponent<OrvanePanelChangeScript>();
  calm->AddComponent<OrvaneScreenAdapt>();
  calm->SetActive(true);
  player.Tick();
  EXPECT_FLOAT_EQ(RectOf(calm)->GetOffsetMax().y, calmTop);
}

TEST_F(ScreenAdaptersTest, CameraCanvasAndWidthAdapters) {
  ScreenSize(1080, 2400);
  engine::GameObject* eye = engine::GameObject::Create("eye");
  eye->SetActive(false);
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(8);
  eye->AddComponent<OrvaneOgCameracSizeScript>();
  eye->SetActive(true);
  // The screen is 2400 / 1920 = 1.25 times as high as a 16:9 one of the same width, and the
  // camera's size grows by that factor: 8 * 1.25 = 10.
  EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 10);

  engine::GameObject* canvas = UiObject("canvas");
  auto* scaler = canvas->AddComponent<engine::UI::CanvasScaler>();
  scaler->SetMatchWidthOrHeight(0);
  canvas->AddComponent<CanvasMatchHeight>();
  canvas->AddComponent<StretchToScreenWidth>();
  // Just the width is taken from the screen, so 10 becomes 1080 while the height of 20 has to
  // survive.
  RectOf(canvas)->SetSizeDelta({10, 20});
  canvas->SetActive(true);
  player.Tick();
  EXPECT_FLOAT_EQ(scaler->GetMatchWidthOrHeight(), 1);
  EXPECT_FLOAT_EQ(RectOf(canvas)->GetSizeDelta().x, 1080);
  EXPECT_FLOAT_EQ(RectOf(canvas)->GetSizeDelta().y, 20);

  // Missing parts are logged.
  engine::GameObject* bare = engine::GameObject::Create("bare");
  bare->AddComponent<OrvaneOgCameracSizeScript>();
  bare->AddComponent<CanvasMatchHeight>();
  bare->AddComponent<StretchToScreenWidth>();
  player.Tick();
  // Three components are added to the bare object, but two messages with this wording are
  // expected.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "on 'bare' has no"), 2u);
}

TEST_F(ScreenAdaptersTest, ScaleToParentWidthFollowsTheParentEveryFrame) {
  engine::GameObject* parent = UiObject("parent");
  parent->SetActive(true);
  // The scale is the parent's width over an origin size that is 1080 unless set: 540 / 1080 = 0.5,
  // and later 2160 / 1080 = 2. It is applied to x, y and z alike.
  RectOf(parent)->SetSizeDelta({540, 100});
  engine::GameObject* child = UiObject("child", parent);
  auto* follower = child->AddComponent<ScaleToParentWidth>();
  child->SetActive(true);
  player.Tick();
  EXPECT_FLOAT_EQ(child->GetTransform()->GetLocalScale().x, 0.5f);
  RectOf(parent)->SetSizeDelta({2160, 100});
  player.Tick();
  EXPECT_FLOAT_EQ(child->GetTransform()->GetLocalScale().y, 2.0f);

  // An origin size of 0 leaves the scale alone, and says so once.
  follower->m_OriginSize = 0;
  RectOf(parent)->SetSizeDelta({100, 100});
  player.Tick(3);
  EXPECT_FLOAT_EQ(child->GetTransform()->GetLocalScale().z, 2.0f);
  RectOf(parent)->SetSizeDelta({200, 100});
  player.Tick();
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "m_OriginSize is 0"), 1u);

  // Without a parent UI rectangle it switches itself off.
  engine::GameObject* loose = engine::GameObject::Create("loose");
  auto* orphan = loose->AddComponent<ScaleToParentWidth>();
  // No tick comes before this check: the component is already disabled when AddComponent returns.
  EXPECT_FALSE(orphan->IsEnabled());
}

TEST_F(ScreenAdaptersTest, NotchLibraryAsksJavaOnceAndAgainAfterAFailure) {
  Device({{"HasNotch", true}, {"NotchHeight", 88}});
  NotchFit fit;
  EXPECT_EQ(fit.GetNotchHeight(), 0) << "no library before Init";
  fit.Init();
  // Two reads, but the recorded calls below contain one API_GetNotchHeight, so the second read
  // uses the kept height.
  EXPECT_EQ(fit.GetNotchHeight(), 88);
  EXPECT_EQ(fit.GetNotchHeight(), 88);
  const auto calls = [] {
    std::vector<std::string> names;
    for (const auto& call : java::JavaCallRecorder::Calls()) {
      // The recorder also holds calls to other classes, which are filtered out. A constructor call
      // has no member name and is listed as "new".
      if (call.className == NotchLibrary::kClassName) names.push_back(call.member.empty() ? "new" : call.member);
    }
    return names;
  };
  EXPECT_EQ(calls(), (std::vector<std::string>{"new", "API_InitNotchSetting", "API_GetNotchHeight"}));

  // A Java side that fails: 0, a warning, and a new attempt on the next call.
  java::JavaRuntime::SetAvailable(false);
  NotchLibrary library;
  // The 0 of a failed call must not be kept as the height. The same library object returns 88 as
  // soon as Java is available again.
  EXPECT_EQ(library.GetNotchHeight(), 0);
  EXPECT_EQ(library.GetJavaObject(), nullptr);
  java::JavaRuntime::SetAvailable(true);
  EXPECT_EQ(library.GetNotchHeight(), 88);
  // At least one warning for each of the two failed requests above.
  EXPECT_GE(console.Count(engine::LogType::Warning), 2u);
  library.Dispose();
  EXPECT_EQ(library.GetNotchHeight(), 88) << "the height stays known";
}

TEST_F(ScreenAdaptersTest, AdjustPositionLowersTheElementByTheNotchThroughTheCamera) {
  engine::Screen::SetResolution(1000, 1000);
  engine::GameObject* eye = engine::GameObject::Create("eye");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  // Half the view height is 500 on a screen 1000 pixels high, so one pixel equals one world unit
  // and a notch of 40 lowers the element from 100 to 60. The check allows a small error, since the
  // position is converted through the camera.
  camera->SetOrthographicSize(500);
  eye->GetTransform()->SetPosition({0, 0, -10});
  engine::GameObject* parent = UiObject("parent");
  parent->SetActive(true);
  RectOf(parent)->SetSizeDelta({1000, 1000});
  engine::GameObject* element = UiObject("element", parent);
  element->SetActive(true);
  RectOf(element)->SetLocalPosition({30, 100, 5});
  NotchFit fit;
  fit.AdjustPosition(RectOf(element), camera, 40);
  EXPECT_NEAR(element->GetTransform()->GetLocalPosition().y, 60, 1e-3);
  EXPECT_FLOAT_EQ(element->GetTransform()->GetLocalPosition().x, 30);
  EXPECT_FLOAT_EQ(element->GetTransform()->GetLocalPosition().z, 5);
  // Without an element or a camera the call has to return without an error.
  fit.AdjustPosition(nullptr, camera, 40);
  fit.AdjustPosition(RectOf(element), nullptr, 40);
}

TEST_F(ScreenAdaptersTest, TemplatesCarryTheAdapterFields) {
  // The decoder finds components by the type names in the JSON, so both registrations must come
  // before Decode.
  engine::UI::RegisterUITypes();
  RegisterCoreComponentTypes();
  // The template refers to its own objects and to no assets, so a resolver that finds nothing is
  // enough.
  struct NoAssets : engine::AssetResolver {
    std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override { return nullptr; }
  } resolver;
  const nlohmann::json stored = nlohmann::json::parse(R"({"kind": "template", "root": {
      "name": "panel",
      "components": [
        {"type": "engine.RectTransform", "fields": {}},
        {"type": "SafeAreaAdjuster", "fields": {"adjustType": 3, "offset": 60, "IsFullScreen": true,
          "m_top": {"object": "top", "component": "engine.UI.Image"}}},
        {"type": "OrvanePanelChangeScript", "fields": {"offsetRate": 0.5, "adjustBottom": true,
          "bgTrans": [{"object": "bg", "component": "engine.RectTransform"}, null]}},
        {"type": "ScaleToParentWidth", "fields": {"m_OriginSize": 540}},
        {"type": "NotchHalfShift", "fields": {}}],
      "children": [
        {"name": "top", "components": [{"type": "engine.RectTransform", "fields": {}}, {"type": "engine.UI.Image", "fields": {}}]},
        {"name": "bg", "components": [{"type": "engine.RectTransform", "fields": {}}]}]}})");
  std::string error;
  std::shared_ptr<engine::GameObject> original = engine::TemplateCodec::Decode(stored, resolver, &error);
  ASSERT_TRUE(original) << error;
  engine::GameObject* copy = engine::Instantiate(original.get());
  ASSERT_NE(copy, nullptr);
  auto* adjuster = copy->GetComponent<SafeAreaAdjuster>();
  ASSERT_NE(adjuster, nullptr);
  // The stored number 3 is read as the enumerator StretchCenter.
  EXPECT_EQ(adjuster->adjustType, SafeAreaAdjustType::StretchCenter);
  EXPECT_FLOAT_EQ(adjuster->offset, 60);
  EXPECT_TRUE(adjuster->IsFullScreen);
  // The reference must lead to the copy's own child. If it still pointed into the original,
  // changes made through the copy would hit the template.
  EXPECT_EQ(adjuster->m_top.Get(), copy->GetTransform()->Find("top")->GetGameObject()->GetComponent<engine::UI::Image>());
  EXPECT_FALSE(adjuster->m_bottom);
  auto* change = copy->GetComponent<OrvanePanelChangeScript>();
  // The null in the stored list keeps its place as an empty reference, so the list has two entries
  // and the positions do not shift.
  ASSERT_EQ(change->bgTrans.size(), 2u);
  EXPECT_EQ(change->bgTrans[0].Get(), copy->GetTransform()->Find("bg"));
  EXPECT_FALSE(change->bgTrans[1]);
  EXPECT_FLOAT_EQ(change->offsetRate, 0.5f);
  EXPECT_EQ(copy->GetComponent<ScaleToParentWidth>()->m_OriginSize, 540);
  const nlohmann::json encoded = engine::TemplateCodec::Encode(*original);
  // Two encodings are compared, with a decoding between them. The first need not match the
  // handwritten JSON, but a second round must change nothing.
  EXPECT_EQ(engine::TemplateCodec::Encode(*engine::TemplateCodec::Decode(encoded, resolver, &error)), encoded);
}

}  // namespace
}  // namespace club
