// The skeletal animation widget (loads by name, requests held until the data arrives, fallbacks,
// fades, greys and mixes) and the avatar shadow.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "assets/loaders/ResourcesSetting.h"
#include "assets/loaders/UIResourceManager.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/SkeletonTypes.h"
#include "platform/skeleton/Skin.h"
#include "tests/assets/BundleRootFixture.h"
#include "ui/skeleton/SpineAnim.h"
#include "ui/skeleton/SpineAvatarShadow.h"
#include "ui/UIComponentTypes.h"

namespace club::test {
namespace {

using nlohmann::json;

// "hero" has idle_01 and loop; "plain" has only a one-shot.
constexpr const char* kHero = R"({
  "name": "hero", "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": [{"name": "default", "attachments": {"body": {"body": {"width": 4, "height": 4}}}},
            {"name": "gold", "attachments": {"body": {"body": {"width": 8, "height": 8}}}}],
  "animations": [{"name": "attack", "duration": 0.5}, {"name": "walk", "duration": 0.25},
                 {"name": "idle_01", "duration": 1}, {"name": "loop", "duration": 1}]
})";
// Has no "loop" animation, so a one-shot played on it has to fall back to idle_01.
constexpr const char* kPlain = R"({
  "name": "plain", "bones": [{"name": "root"}],
  "animations": [{"name": "attack", "duration": 0.5}, {"name": "idle_01", "duration": 1}]
})";

// Sums up track 0 as "name:loop" or "name:once". "no state" means that the graphic has no
// animation state, "none" that it has one with nothing playing, which is what a stop leaves
// behind.
std::string Current(SpineAnim* anim) {
  skeleton::AnimationState* state = anim->GetGraphic()->GetAnimationState();
  if (state == nullptr) return "no state";
  auto entry = state->GetCurrent(0);
  return entry ? entry->GetAnimation().GetName() + (entry->GetLoop() ? ":loop" : ":once") : "none";
}

// Builds both skeletons into one bundle and loads them by name through the real resource manager.
// That manager is shared by the whole process, so it is reset before each test and released and
// reset after it.
class SpineAnimTest : public BundleRootFixture {
 protected:
  SpineAnimTest() {
    RegisterUIComponentTypes();
    skeleton::RegisterSkeletonTypes();
    UIResourceManager::ResetForTests();
    ResourcesSetting::AssetLoadMode = 1;
    json files;
    std::map<std::string, json> assets;
    std::vector<std::string> paths;
    for (const auto& [name, text] : {std::pair{"hero", kHero}, std::pair{"plain", kPlain}}) {
      const std::string base = std::string("Assets/Arts/ui/spine/") + name;
      std::filesystem::create_directories(SourceDir() / "Assets/Arts/ui/spine");
      std::ofstream(SourceDir() / (base + ".skel.bytes")) << text;
      // The asset names its skeleton file by path, so both must be in the bundle. A default mix of
      // 0 means that animations switch without a blend unless a test sets one.
      assets[base + ".asset"] = {{"kind", "skeletonData"}, {"skeleton", {{"asset", base + ".skel.bytes"}}},
                                 {"defaultMix", 0}};
      paths.push_back(base + ".asset");
      paths.push_back(base + ".skel.bytes");
    }
    Build({{"ui_uispine/spines.bundle", paths, {}}}, true, assets);
    loader->AddBundleRoot(MakeRoot());
    UIResourceManager::Instance();
  }
  ~SpineAnimTest() override {
    UIResourceManager::ReleaseSingle();
    UIResourceManager::ResetForTests();
  }

  // Adds the graphic before the widget, or leaves it out for the test of a widget that has nothing
  // to draw with.
  SpineAnim* MakeAnim(bool withGraphic = true) {
    engine::GameObject* object = engine::GameObject::Create("spine");
    if (withGraphic) object->AddComponent<skeleton::SkeletonGraphic>();
    return object->AddComponent<SpineAnim>();
  }
  // Runs frames until the loader is idle, 20 at most so that a stuck load fails the test and
  // doesn't hang it, then one more frame. A step of 0.125 s is exact in binary, so frame counts
  // meet the durations without rounding: 8 frames are exactly 1 s.
  void Settle() {
    for (int i = 0; i < 20 && loader->IsBusy(); ++i) player.Tick(1, 0.125);
    player.Tick(1, 0.125);
  }
};

TEST_F(SpineAnimTest, RequestsBeforeTheDataArePlayedWhenItArrives) {
  SpineAnim* anim = MakeAnim();
  int ended = 0;
  int loaded = 0;
  // No skeleton is set yet. The widget remembers name, loop flag, callback and skin, and reports
  // the name at once, but the end time stays 0 because no data gives a duration.
  anim->Play("attack", false, [&] { ++ended; });
  anim->SetSkin("gold");
  EXPECT_EQ(anim->GetCurrentName(), "attack");
  EXPECT_EQ(anim->GetAnimEndTime(), 0.0f);
  anim->SetSpine("hero", [&] { ++loaded; });
  Settle();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(Current(anim), "attack:once");
  EXPECT_FLOAT_EQ(anim->GetAnimEndTime(), 0.5f);
  EXPECT_TRUE(anim->IsPlaying());
  EXPECT_EQ(anim->GetGraphic()->GetSkeleton()->GetSkin()->GetName(), "gold");
  // 0.75 s, past the 0.5 s of "attack".
  player.Tick(6, 0.125);
  EXPECT_EQ(ended, 1);
  // With its callback the one-shot holds its last pose: no fallback.
  EXPECT_EQ(Current(anim), "attack:once");

  // A looping animation's callback fires once only.
  int cycles = 0;
  anim->Play("walk", true, [&] { ++cycles; });
  // 1 s is four cycles of the 0.25 s "walk", so a callback that ran on each cycle would count 4.
  player.Tick(8, 0.125);
  EXPECT_EQ(cycles, 1);
  EXPECT_EQ(Current(anim), "walk:loop");

  // Unknown names are held, not played; a stop forgets them, so the next load plays nothing.
  anim->Play("fly", true, nullptr);
  EXPECT_EQ(Current(anim), "walk:loop");
  // Without the stop, the held "fly" or the earlier "walk" would be a request the next load could
  // replay.
  anim->Stop();
  EXPECT_EQ(Current(anim), "none");
  EXPECT_FALSE(anim->IsPlaying());
  anim->SetSpine("hero", nullptr);
  Settle();
  EXPECT_EQ(Current(anim), "none");
  EXPECT_EQ(loaded, 1);  // the callback of the earlier load was replaced by none
}

// Without a callback a one-shot falls back to "loop" over "idle_01"; a looping play keeps looping.
TEST_F(SpineAnimTest, APlayWithoutCallbackFallsBackOnlyWhenItIsAOneShot) {
  struct Case {
    const char* skeleton;
    const char* animation;
    bool loop;
    const char* expected;
  };
  // The loop flag is decided before any fallback: "plain" has idle_01 to fall back to, yet a
  // looping "attack" stays. For one-shots "loop" wins on "hero", which has both, and idle_01
  // serves "plain", which has one of them.
  const Case cases[] = {
      {"hero", "attack", false, "loop:loop"},
      {"plain", "attack", false, "idle_01:loop"},
      {"hero", "walk", true, "walk:loop"},
      {"plain", "attack", true, "attack:loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.skeleton) + " " + c.animation + (c.loop ? " looping" : " once"));
    // A new widget for each case, so no held request or completion handler carries over from the
    // case before.
    SpineAnim* anim = MakeAnim();
    anim->SetSpine(c.skeleton, nullptr);
    Settle();
    anim->Play(c.animation, c.loop, nullptr);
    // At least one whole cycle of each.
    player.Tick(6, 0.125);
    EXPECT_EQ(Current(anim), c.expected);
  }
}

// Data loaded again replays the current play with its own loop flag and callback, whatever an
// earlier play held back for the load asked for.
TEST_F(SpineAnimTest, ALoadAgainReplaysTheCurrentPlayWithItsOwnFlagAndCallback) {
  struct PlayRequest {
    const char* animation;
    bool loop;
  };
  struct Case {
    const char* name;
    // Asked before the first load (held until it arrives), with a callback.
    std::optional<PlayRequest> earlier;
    PlayRequest current;
    bool currentWithCallback;
    // What plays right after the second load, and what plays 1 s later. The two differ for a
    // one-shot without callback, which has fallen back by then.
    const char* afterReload;
    const char* atEnd;
  };
  // Each earlier request differs from the current one in name and loop flag, so a replay that
  // mixed up the two would show. In the second case a loop flag left over from "walk" would give
  // "attack:loop" and keep the fallback from ever coming.
  const Case cases[] = {
      {"a one-shot held back, then a looping play", PlayRequest{"walk", false}, {"attack", true}, true, "attack:loop",
       "attack:loop"},
      {"a looping play held back, then a one-shot without callback", PlayRequest{"walk", true}, {"attack", false},
       false, "attack:once", "loop:loop"},
      {"no play held back, a looping play", std::nullopt, {"attack", true}, true, "attack:loop", "attack:loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpineAnim* anim = MakeAnim();
    int earlier = 0;
    int current = 0;
    // Asked for before SetSpine, so it has to be held until the data arrives.
    if (c.earlier) anim->Play(c.earlier->animation, c.earlier->loop, [&] { ++earlier; });
    anim->SetSpine("hero", nullptr);
    Settle();
    // Lets the earlier play reach its first completion. Its callback is then spent, and a count
    // above 1 at the end can come from nothing but the reload.
    player.Tick(8, 0.125);
    EXPECT_EQ(earlier, c.earlier ? 1 : 0);
    anim->Play(c.current.animation, c.current.loop,
               c.currentWithCallback ? SpineAnim::Callback([&] { ++current; }) : nullptr);
    // The same skeleton again, right after the current play has begun; the load has to restart
    // that play from what the widget remembers of it.
    anim->SetSpine("hero", nullptr);
    Settle();
    EXPECT_EQ(Current(anim), c.afterReload);
    player.Tick(8, 0.125);
    EXPECT_EQ(Current(anim), c.atEnd);
    EXPECT_EQ(earlier, c.earlier ? 1 : 0) << "the earlier play's callback ran again";
    // The looping play runs on both sides of the reload, yet its callback is due once in all.
    EXPECT_EQ(current, c.currentWithCallback ? 1 : 0);
  }
}

// A deleted skeleton takes its play's completion handler with it: the play's end, raised by an
// animation state someone still holds, calls nothing.
TEST_F(SpineAnimTest, ADeletedSkeletonDropsItsPlaysCompletionHandler) {
  for (const bool withCallback : {true, false}) {
    SCOPED_TRACE(withCallback ? "with callback" : "without callback");
    SpineAnim* anim = MakeAnim();
    anim->SetSpine("hero", nullptr);
    Settle();
    int ended = 0;
    anim->Play("attack", false, withCallback ? SpineAnim::Callback([&] { ++ended; }) : nullptr);
    // Shared ownership keeps the state alive past DeleteSpine, so its events can still be raised
    // and examined afterwards.
    const std::shared_ptr<skeleton::AnimationState> state = anim->GetGraphic()->GetPlayback().GetAnimationState();
    ASSERT_NE(state, nullptr);
    // One handler in both rounds: without a callback of its own, a one-shot still needs the
    // completion event for its fallback.
    EXPECT_EQ(state->OnComplete().Count(), 1u);
    anim->DeleteSpine();
    EXPECT_EQ(state->OnComplete().Count(), 0u);
    // 1 s runs past the end of "attack" at 0.5 s, where a handler left behind would fire into the
    // widget.
    state->Update(1.0f);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(anim->GetCurrentName(), "");
  }
}

// A play's completion handler goes with it: neither an interrupted play's callback nor the fallback
// of a play without one reaches the animation that plays next.
TEST_F(SpineAnimTest, EachPlayOwnsItsCompletionHandler) {
  struct Case {
    const char* name;
    bool firstWithCallback;
    // Cuts into the running first play. It is handed the callback meant for the second one, which
    // a mix has no way to take.
    std::function<void(SpineAnim*, SpineAnim::Callback)> interrupt;
    int secondRuns = 1;  // the new play's own callback, at its first completion
  };
  const Case cases[] = {
      {"a new play", true, [](SpineAnim* anim, SpineAnim::Callback then) { anim->Play("walk", true, then); }},
      {"a new play after one without callback", false,
       [](SpineAnim* anim, SpineAnim::Callback then) { anim->Play("walk", true, then); }},
      {"a stop, then a mix", true,
       [](SpineAnim* anim, SpineAnim::Callback) {
         // The mix starts its first animation, "walk", looping and without a callback, hence 0
         // runs for this case.
         anim->Stop();
         anim->SetAnimationMix("walk", "attack", 0.1f);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpineAnim* anim = MakeAnim();
    auto* graphic = anim->GetGameObject()->GetComponent<skeleton::SkeletonGraphic>();
    anim->SetSpine("hero", nullptr);
    Settle();
    int first = 0;
    int second = 0;
    anim->Play("attack", false, c.firstWithCallback ? SpineAnim::Callback([&] { ++first; }) : nullptr);
    // One frame is 0.125 s of the 0.5 s "attack": the play is under way but not complete when it
    // is interrupted.
    player.Tick(1, 0.125);
    c.interrupt(anim, [&] { ++second; });
    // Four cycles of "walk", and more than the rest of "attack".
    player.Tick(8, 0.125);
    // A leaked callback would raise `first`, and a leaked fallback would put "loop" on the track
    // in place of "walk" at the first completion.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, c.secondRuns);
    auto entry = graphic->GetAnimationState()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetAnimation().GetName(), "walk");
    // Nothing stays registered: a looping play's handler goes once it has fired, and the mix
    // registers none.
    EXPECT_EQ(graphic->GetAnimationState()->OnComplete().Count(), 0u);
  }
}

TEST_F(SpineAnimTest, FadesGreysAndMixes) {
  SpineAnim* anim = MakeAnim();
  anim->SetSpine("hero", nullptr);
  Settle();
  skeleton::SkeletonGraphic* graphic = anim->GetGraphic();

  // Speed 0 and below use 10: 26 frames from 0.1 to 255.
  for (int speed : {0, -5}) {
    SCOPED_TRACE(speed);
    anim->PlayFadeIn(1, speed);
    EXPECT_EQ(graphic->GetColor(), (engine::Color{1, 1, 1, 0}));
    int frames = 0;
    // The progress starts at 0.1 and drops below that when the fade is over, which ends the loop.
    // With steps of 10 it reaches 250.1 after 25 frames and passes 255 on the 26th. The limit of
    // 100 keeps a fade that never ends from hanging the test.
    while (anim->GetFadeProgress() >= 0.1f && frames < 100) {
      player.Tick(1, 0.125);
      ++frames;
    }
    EXPECT_EQ(frames, 26);
    EXPECT_FLOAT_EQ(graphic->GetColor().a, 1.0f);
  }
  anim->PlayFadeIn(0, 51);
  player.Tick(1, 0.125);
  // One step of 51 from the starting 0.1 gives 51.1 on a scale of 255, an alpha of about 0.2.
  EXPECT_NEAR(graphic->GetColor().a, 51.1f / 255, 1e-6);

  engine::Material* normal = graphic->GetMaterial();
  anim->SetGray(true);
  engine::Material* grey = graphic->GetMaterial();
  ASSERT_NE(grey, normal);
  // _GrayLerp runs from grey at 0 to full colour at 1. Turning grey off changes this value and
  // keeps the replaced material; the normal one is not put back.
  EXPECT_FLOAT_EQ(grey->GetFloat("_GrayLerp"), 0.0f);
  anim->SetGray(false);
  EXPECT_EQ(graphic->GetMaterial(), grey);
  EXPECT_FLOAT_EQ(grey->GetFloat("_GrayLerp"), 1.0f);

  // A mix needs both names; with one empty the request is dropped and the flag stays off.
  anim->SetAnimationMix("", "walk", 0.3f);
  EXPECT_FALSE(anim->isAnimationMix);
  anim->SetAnimationMix("attack", "walk", 0.3f);
  EXPECT_TRUE(anim->isAnimationMix);
  EXPECT_FLOAT_EQ(graphic->GetSkeletonData()->GetMixTable().GetMix("attack", "walk"), 0.3f);
  // Setting the mix already starts the first animation, looping. The next frame then chooses: A
  // goes over to the second, D stays with the first.
  EXPECT_EQ(Current(anim), "attack:loop");
  engine::Input::FeedKey(engine::KeyCode::A, true);
  player.Tick(1, 0.125);
  EXPECT_EQ(Current(anim), "walk:loop");
  EXPECT_FALSE(anim->isAnimationMix);
  EXPECT_EQ(anim->MixAniName1, "");
  // Only the frame after the mix listens to the keys.
  engine::Input::FeedKey(engine::KeyCode::A, false);
  // D is down while no mix is waiting, so "walk" has to go on. Had the widget still been
  // listening, "attack" would play.
  engine::Input::FeedKey(engine::KeyCode::D, true);
  player.Tick(1, 0.125);
  EXPECT_EQ(Current(anim), "walk:loop");
  anim->SetAnimationMix("attack", "walk", 0.3f);
  player.Tick(1, 0.125);
  EXPECT_EQ(Current(anim), "attack:loop");
  // Key states are fed to shared input, so the key is let go before the test ends.
  engine::Input::FeedKey(engine::KeyCode::D, false);
  player.Tick(1, 0.125);

  // Deleting the data forgets the animation; the component's end clears the graphic.
  anim->DeleteSpine();
  EXPECT_EQ(graphic->GetSkeletonData(), nullptr);
  EXPECT_EQ(anim->GetCurrentName(), "");
  // A raw pointer could not tell whether the material still exists. The Ref turns false once it is
  // destroyed, which shows that the widget cleans up the grey material it made.
  engine::Ref<engine::Material> greyRef(grey);
  engine::DestroyImmediate(anim);
  EXPECT_FALSE(greyRef);
}

// Each call has to return quietly when there is no graphic. The callbacks are dropped, not kept
// for later, so the count is still 0 after the loader has settled.
TEST_F(SpineAnimTest, WithoutAGraphicNothingHappens) {
  SpineAnim* anim = MakeAnim(false);
  int calls = 0;
  anim->SetSpine("hero", [&] { ++calls; });
  anim->Play("attack", false, [&] { ++calls; });
  anim->SetSkin("gold");
  anim->PlayFadeIn(0, 10);
  anim->SetGray(true);
  anim->SetAnimationMix("attack", "walk", 1);
  anim->Stop();
  anim->DeleteSpine();
  Settle();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(anim->GetAnimEndTime(), 0.0f);
  EXPECT_FALSE(anim->IsPlaying());
}

// The panel manager's skeletal operations on a widget address: a play asked for before the
// skeleton has loaded starts, with its loop flag and callback, when the load arrives.
TEST_F(SpineAnimTest, APanelPlayBeforeTheLoadStartsWhenTheSkeletonArrives) {
  using ClubFramework::PanelManager;
  // The manager's panel records are class-wide, so they are cleared before the panel is made and
  // again at the end.
  PanelManager::ResetClassStateForTests();
  auto* panel = engine::GameObject::Create("p_heroPanel")->AddComponent<ClubFramework::LuaBehaviour>();
  SpineAnim* anim = MakeAnim();
  // A widget is addressed by its panel's id and the index AddBehaviour returns for it, so it must
  // be registered before the first call through the address.
  const ClubFramework::WidgetAddress at(panel->PanelId, panel->AddBehaviour(anim));
  int loaded = 0;
  int ended = 0;
  PanelManager::SetSpine(at, "hero", System::Action([&] { ++loaded; }));
  // The load has only been asked for, no frame has run yet: play and skin must both wait in the
  // widget, and the end time reads 0 until then.
  PanelManager::SpinePlay(at, "walk", true, System::Action([&] { ++ended; }));
  PanelManager::SetSpineSkin(at, "gold");
  EXPECT_EQ(PanelManager::GetAnimEndTime(at), 0.0f);
  Settle();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(Current(anim), "walk:loop");
  EXPECT_EQ(anim->GetGraphic()->GetSkeleton()->GetSkin()->GetName(), "gold");
  EXPECT_FLOAT_EQ(PanelManager::GetAnimEndTime(at), 0.25f);
  player.Tick(8, 0.125);
  EXPECT_EQ(ended, 1) << "a looping play calls back once";
  // An unknown skeleton is replaced by the facade's fallback (none here): the callback still runs.
  PanelManager::SetSpine(at, "nothere", System::Action([&] { ++loaded; }));
  Settle();
  EXPECT_EQ(loaded, 2);
  PanelManager::ResetClassStateForTests();
}

}  // namespace
}  // namespace club::test

namespace club::test {
namespace {

// An avatar's shadow is drawn into a screen-sized texture by a command buffer on the UI camera.
// The fixture supplies that camera, a small screen and a parameter set whose values differ from
// one another, so that two swapped fields would show.
class AvatarShadowTest : public ::testing::Test {
 protected:
  AvatarShadowTest() {
    RegisterUIComponentTypes();
    skeleton::RegisterSkeletonTypes();
    engine::Screen::SetResolution(320, 200);
    // The avatars are never handed this camera and have to find it themselves. Destroying it is
    // how the last test takes it away from them.
    camera = engine::GameObject::Create("GuiCamera")->AddComponent<engine::Camera>();
    parameter = engine::AssetStore::Instance().Adopt(std::make_shared<ShadowParameter>());
    parameter->slop = 0.5f;
    parameter->shadowHeight = 2;
    parameter->offset = {1, 2, 3, 4};
    parameter->atten = 0.25f;
    parameter->falloff = 3;
    parameter->shadowColor = {0.1f, 0.2f, 0.3f, 0.4f};
  }
  // The asset store outlives a test. A shader left in it would spoil the test that has to begin
  // without one.
  ~AvatarShadowTest() override {
    for (engine::Shader* shader : engine::AssetStore::Instance().FindAll<engine::Shader>()) {
      if (shader->GetName() == SpineAvatarShadow::ShaderName) engine::DestroyImmediate(shader);
    }
  }
  void AddShader() {
    engine::AssetStore::Instance().Adopt(
        std::make_shared<engine::Shader>(SpineAvatarShadow::ShaderName, std::vector<engine::ShaderProperty>{}));
  }
  // The avatar stays inactive until parameter and background are set, because it reads its
  // parameters when it is activated. The background starts inactive so that BuildShadow can be
  // seen to switch it on.
  SpineAvatarShadow* MakeAvatar(const std::string& name, bool withParameter) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(false);
    object->GetTransform()->SetLocalPosition({10, 20, 0});
    object->GetTransform()->SetLocalScale({2, 2, 1});
    object->AddComponent<skeleton::SkeletonGraphic>();
    auto* shadow = object->AddComponent<SpineAvatarShadow>();
    if (withParameter) shadow->_Parameter = parameter;
    engine::GameObject* background = engine::GameObject::Create(name + "_shadow");
    shadow->shadowbg = background->AddComponent<engine::UI::RawImage>();
    background->SetActive(false);
    object->SetActive(true);
    return shadow;
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  engine::Camera* camera = nullptr;
  ShadowParameter* parameter = nullptr;
};

TEST_F(AvatarShadowTest, TheShadowIsRecordedOnTheUICameraAndEachAvatarRemovesOnlyItsOwnBuffer) {
  AddShader();
  SpineAvatarShadow* first = MakeAvatar("first", true);
  // The shader was there before the avatar became active, so activation alone has made the
  // material and filled it from the parameter.
  engine::Material* material = first->GetMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_FLOAT_EQ(material->GetFloat("_Slope"), 0.5f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Height"), 2);
  EXPECT_EQ(material->GetVector("_Offsets"), (engine::Vector4{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(material->GetFloat("_Atten"), 0.25f);
  EXPECT_FLOAT_EQ(material->GetFloat("_falloff"), 3);
  EXPECT_EQ(material->GetColor("_ShadowColor"), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));

  // The flag mirrors the shadow by turning the sign of the slope. Applying the parameters again
  // has to keep that sign and not bring back the plain 0.5.
  first->BuildShadow(true);
  EXPECT_FLOAT_EQ(material->GetFloat("_Slope"), -0.5f);
  first->ApplyParameters();
  EXPECT_FLOAT_EQ(material->GetFloat("_Slope"), -0.5f);
  const auto buffers = camera->GetCommandBuffers(engine::CameraEvent::BeforeForwardAlpha);
  ASSERT_EQ(buffers.size(), 1u);
  EXPECT_EQ(buffers[0], first->GetCommandBuffer());
  EXPECT_EQ(buffers[0]->name, "Shadow");
  engine::RenderTexture* texture = first->GetShadowTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetName(), "Spineshadow");
  EXPECT_EQ(texture->GetWidth(), 320);
  EXPECT_EQ(texture->GetHeight(), 200);
  EXPECT_EQ(texture->GetDepth(), 0);
  EXPECT_EQ(material->GetTexture("_ShadowMap1"), texture);
  const auto& commands = buffers[0]->GetCommands();
  // The order counts: the texture must be the target before the clear, or the clear would hit
  // whatever was bound, and the clear must precede the draw, or it would wipe the new shadow.
  // Clearing to transparent black leaves the texture empty around the mesh.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].kind, engine::CommandBuffer::Kind::SetRenderTarget);
  EXPECT_EQ(commands[0].target.Get(), texture);
  EXPECT_EQ(commands[1].kind, engine::CommandBuffer::Kind::ClearRenderTarget);
  EXPECT_TRUE(commands[1].clearDepth && commands[1].clearColor);
  EXPECT_EQ(commands[1].backgroundColor, (engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(commands[2].kind, engine::CommandBuffer::Kind::DrawMesh);
  EXPECT_EQ(commands[2].material.Get(), material);
  EXPECT_EQ(commands[2].subMeshIndex, 0);
  EXPECT_EQ(commands[2].shaderPass, 0);
  EXPECT_NE(commands[2].mesh.Get(), nullptr);
  // The graphic's local-to-world matrix: scale 2, then the position.
  const engine::Vector3 corner = commands[2].matrix.MultiplyPoint({1, 1, 0});
  EXPECT_EQ(corner, (engine::Vector3{12, 22, 0}));
  EXPECT_EQ(corner, first->GetTransform()->TransformPoint({1, 1, 0}));
  EXPECT_TRUE(first->shadowbg->GetGameObject()->ActiveSelf());
  EXPECT_EQ(first->shadowbg->GetTexture(), texture);

  // Built again: the old buffer and texture go first, nothing piles up.
  const std::size_t lent = engine::RenderTexture::TemporaryCount();
  first->BuildShadow(false);
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), lent);
  EXPECT_EQ(camera->GetCommandBufferCount(), 1u);
  EXPECT_FLOAT_EQ(material->GetFloat("_Slope"), 0.5f);

  SpineAvatarShadow* second = MakeAvatar("second", true);
  second->BuildShadow(false);
  EXPECT_EQ(camera->GetCommandBufferCount(), 2u);
  // Both buffers sit on the same camera event, so the release has to go by the avatar's own
  // buffer; clearing the whole event would take the second avatar's shadow too.
  first->ReleaseShadow();
  const auto left = camera->GetCommandBuffers(engine::CameraEvent::BeforeForwardAlpha);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], second->GetCommandBuffer());
  EXPECT_EQ(first->GetShadowTexture(), nullptr);
  // Destroying the object has to release its shadow without a call to ReleaseShadow.
  engine::DestroyImmediate(second->GetGameObject());
  EXPECT_EQ(camera->GetCommandBufferCount(), 0u);
  // `lent` included the first avatar's texture, since returned. The second one borrowed and gave
  // back its own after the count, which leaves one fewer.
  EXPECT_EQ(engine::RenderTexture::TemporaryCount(), lent - 1);
}

TEST_F(AvatarShadowTest, MissingParametersShaderOrCamera) {
  // Lacks both the parameter and the shader. The missing parameter is logged once, and activation
  // still goes through.
  SpineAvatarShadow* bare = MakeAvatar("bare", false);
  EXPECT_EQ(console.CountContaining("the shadow param is null"), 1u);
  // No shader: no material, and the shadow is recorded without one.
  EXPECT_EQ(bare->GetMaterial(), nullptr);
  bare->_Parameter = parameter;
  bare->ApplyParameters();
  EXPECT_EQ(bare->GetMaterial(), nullptr);
  bare->BuildShadow(true);
  // The buffer is recorded in full even so; its last command, the draw, carries a null material.
  ASSERT_TRUE(bare->GetCommandBuffer());
  EXPECT_EQ(bare->GetCommandBuffer()->GetCommands().back().material.Get(), nullptr);
  // The shader arrives: the next ApplyParameters makes the material, the one after fills it.
  AddShader();
  bare->ApplyParameters();
  ASSERT_NE(bare->GetMaterial(), nullptr);
  // The call that creates the material copies no values into it, so a caller who wants them at
  // once has to apply the parameters twice.
  EXPECT_FALSE(bare->GetMaterial()->HasProperty("_Height"));
  bare->ApplyParameters();
  EXPECT_FLOAT_EQ(bare->GetMaterial()->GetFloat("_Height"), 2);

  // Without the UI camera nothing is built.
  engine::DestroyImmediate(camera->GetGameObject());
  // Shader and parameter are both present now, so the missing camera is the one reason why no
  // buffer appears.
  SpineAvatarShadow* lost = MakeAvatar("lost", true);
  lost->BuildShadow(false);
  EXPECT_FALSE(lost->GetCommandBuffer());
  // A release with nothing built must pass without effect, as it also can when an avatar ends
  // before its first shadow.
  lost->ReleaseShadow();
}

}  // namespace
}  // namespace club::test
