// The particle widgets: UI particles loaded by name, coin bursts, switches, stop callbacks,
// waypoints, quality levels and the particle material set-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/loaders/ResourcesSetting.h"
#include "assets/loaders/UIResourceManager.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Mask.h"
#include "tests/assets/BundleRootFixture.h"
#include "ui/widgets/FxSetting.h"
#include "assets/objects/ObjectSwitcher.h"
#include "ui/motion/OrvaneUICoinPlayParticle.h"
#include "ui/widgets/ParticleMaskClip.h"
#include "ui/widgets/ParticleMaterialInstance.h"
#include "ui/widgets/ParticleStopCallback.h"
#include "ui/widgets/ParticleSystemPlayer.h"
#include "ui/UIComponentTypes.h"
#include "ui/widgets/UIParticle.h"
#include "ui/motion/WaypointParticles.h"

namespace club::test {
namespace {

using nlohmann::json;

// Tests the particle widgets on small scenes stepped by hand. Effect, ParticlePath and
// BuildEffects make a bundle with two effect templates; UIParticle and the panel manager then load
// them by bare name, and Settle runs frames until the loader is idle. The remaining tests create
// their particle systems directly and check coin bursts, object switching, quality masks, stop
// callbacks, waypoint steering and material handling. The budget hook, the resource manager and
// the panel manager keep state between tests, so it is reset around them.
json Effect(const std::string& name, json components) {
  return {{"kind", "template"},
          {"root", {{"name", name}, {"active", true}, {"components", std::move(components)}, {"children", json::array()}}}};
}

// Tests pass only the bare name, such as "spark". A template has to be stored under this full path
// for the widget to find it.
std::string ParticlePath(const std::string& name) { return "Assets/Arts/ui/particle/" + name + ".prefab"; }

// Adds the UI component types, a fresh resource manager and an adjustable particle budget to the
// bundle fixture, which supplies the loader, the player and the console.
class ParticlesTest : public BundleRootFixture {
 protected:
  ParticlesTest() {
    RegisterUIComponentTypes();
    UIResourceManager::ResetForTests();
    // Reads the member at each call, so a test can change budget between two loads.
    UIParticle::getParticleManagerFakeNum = [this] { return budget; };
  }
  ~ParticlesTest() override {
    // The hook is static and its lambda captures this. Left in place, it would read a destroyed
    // fixture in the next test.
    UIParticle::getParticleManagerFakeNum = nullptr;
    UIResourceManager::ReleaseSingle();
    UIResourceManager::ResetForTests();
  }

  // "spark": a one-shot system of a quarter second; "plain": no particle system at all.
  void BuildEffects() {
    // The emission lasts 0.25 s and a particle lives 0.25 s, so the effect is over after about 0.5
    // s, or four frames of 0.125 s. That is short enough to wait for its end.
    const json spark = {{"type", "engine.ParticleSystem"},
                        {"fields",
                         {{"duration", 0.25},
                          {"loop", false},
                          {"startLifetime", 0.25},
                          {"emission", {{"rateOverTime", 40}}}}}};
    Build({{"ui_uiparticle/effects.bundle", {ParticlePath("spark"), ParticlePath("plain")}, {}}}, true,
          {{ParticlePath("spark"), Effect("spark", json::array({spark}))},
           {ParticlePath("plain"), Effect("plain", json::array())}});
    // The bundle root is registered with the loader before the resource manager is created, so the
    // templates can be found from its first load on.
    loader->AddBundleRoot(MakeRoot());
    UIResourceManager::Instance();
  }
  void Settle() {
    // The limit of 20 frames keeps a load that never ends from hanging the test. One more frame
    // follows, for work done after the loader has gone idle.
    for (int i = 0; i < 20 && loader->IsBusy(); ++i) player.Tick(1, 0.125);
    player.Tick(1, 0.125);
  }

  // Any test that doesn't set it loads with room to spare; 0 makes the widget refuse.
  std::int32_t budget = 50;
};

TEST_F(ParticlesTest, UIParticlesLoadWithinTheBudgetAndShowOneCopyUnderTheWidget) {
  BuildEffects();
  auto* widget = engine::GameObject::Create("widget")->AddComponent<UIParticle>();
  // Nothing held yet: the operations find nothing to act on.
  widget->Play();
  widget->SetScale(2, 2, 2);
  widget->SetPosition(1, 2, 3);
  EXPECT_EQ(widget->GetInstance(), nullptr);

  // Budget 0: nothing at all.
  budget = 0;
  int calls = 0;
  widget->SetParticle("spark", [&] { ++calls; });
  // The refusal is silent: no copy and no failure message, unlike a template that can't be found.
  Settle();
  EXPECT_EQ(widget->GetInstance(), nullptr);
  EXPECT_EQ(console.CountContaining("load ui particle failed"), 0u);

  // A missing template.
  budget = 50;
  widget->SetParticle("nothere", [&] { ++calls; });
  Settle();
  EXPECT_EQ(console.CountContaining("load ui particle failed.nothere"), 1u);
  EXPECT_EQ(console.CountContaining("p_particle is null!!!"), 1u);
  // Covers both requests above: neither the refused nor the failed load runs its callback.
  EXPECT_EQ(calls, 0);

  // The copy sits under the widget with its placement reset; the callback waits for the effect.
  widget->SetParticle("spark", [&] { ++calls; });
  Settle();
  engine::GameObject* first = widget->GetInstance();
  // Stops the test here if no copy came, since the lines below dereference it.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTransform()->GetParent(), widget->GetTransform());
  EXPECT_EQ(first->GetTransform()->GetLocalScale(), (engine::Vector3{1, 1, 1}));
  ASSERT_NE(widget->GetParticleSystem(), nullptr);
  EXPECT_EQ(widget->GetParticleSystem()->GetGameObject(), first);
  widget->SetScale(2, 3, 4);
  widget->SetPosition(5, 6, 7);
  EXPECT_EQ(first->GetTransform()->GetLocalScale(), (engine::Vector3{2, 3, 4}));
  EXPECT_EQ(first->GetTransform()->GetLocalPosition(), (engine::Vector3{5, 6, 7}));
  // Waits for the effect to end, which depends on how much of it Settle has already played. At
  // most 20 more frames are run, and the count must be exactly 1.
  for (int i = 0; i < 20 && calls == 0; ++i) player.Tick(1, 0.125);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(widget->GetParticleSystem()->IsStopped());
  // Played again, the effect runs again; the callback stays spent for this copy.
  widget->Play();
  EXPECT_TRUE(widget->GetParticleSystem()->IsPlaying());
  // Eight frames are a full second, enough for the second run to end. A callback still attached
  // would raise the count to 2.
  player.Tick(8, 0.125);
  EXPECT_EQ(calls, 1);

  // A load overtaken by a newer one is dropped; the newer copy replaces the old one.
  engine::Ref<engine::GameObject> old(first);
  std::vector<std::string> done;
  // Both requests are made before any frame runs, so the first is still loading when the second
  // replaces it. Its callback is dropped with it and must not show up in done.
  widget->SetParticle("spark", [&] { done.push_back("spark"); });
  widget->SetParticle("plain", [&] { done.push_back("plain"); });
  Settle();
  ASSERT_NE(widget->GetInstance(), nullptr);
  // Compares only the start of the name, as a copy's name may carry a suffix after the template's.
  EXPECT_EQ(widget->GetInstance()->GetName().rfind("plain", 0), 0u);
  EXPECT_EQ(widget->GetParticleSystem(), nullptr);
  EXPECT_FALSE(old);
  // No particle system: the callback runs as soon as the copy is there.
  EXPECT_EQ(done, (std::vector<std::string>{"plain"}));
  // One child means that the old copy is gone and that the overtaken load never hung its own copy
  // there.
  EXPECT_EQ(widget->GetGameObject()->GetTransform()->GetChildCount(), 1u);
}

// The panel manager's particle operations on a widget address reach the loaded copy: its
// placement, its play, its renderers' own materials, and its removal with what hangs below.
TEST_F(ParticlesTest, PanelOperationsActOnTheLoadedCopy) {
  using ClubFramework::PanelManager;
  BuildEffects();
  // The panel registry is class-wide, so it is emptied here and again at the end of the test.
  PanelManager::ResetClassStateForTests();
  auto* panel = engine::GameObject::Create("p_fxPanel")->AddComponent<ClubFramework::LuaBehaviour>();
  auto* widget = engine::GameObject::Create("fx")->AddComponent<UIParticle>();
  widget->GetGameObject()->AddComponent<engine::RectTransform>();
  // An address joins the panel's id with the value AddBehaviour returns for the widget. The
  // operations below get only this address, never the widget itself.
  const ClubFramework::WidgetAddress at(panel->PanelId, panel->AddBehaviour(widget));
  PanelManager::SetParticle(at, "spark");
  Settle();
  engine::GameObject* copy = widget->GetInstance();
  ASSERT_NE(copy, nullptr);
  PanelManager::SetParticleScale(at, 2, 3, 4);
  PanelManager::SetParticlePos(at, 5, 6, 7);
  EXPECT_EQ(copy->GetTransform()->GetLocalScale(), (engine::Vector3{2, 3, 4}));
  EXPECT_EQ(copy->GetTransform()->GetLocalPosition(), (engine::Vector3{5, 6, 7}));
  // One second outlasts the effect, so the play that follows starts from a stopped system and
  // proves that the call reached it.
  player.Tick(8, 0.125);
  ASSERT_TRUE(widget->GetParticleSystem()->IsStopped());
  PanelManager::PlayParticle(at);
  EXPECT_TRUE(widget->GetParticleSystem()->IsPlaying());

  // Mesh renderers in the copy take the value on their own material; the particle renderer keeps its.
  engine::ParticleSystemRenderer* particles = widget->GetParticleSystem()->GetRenderer();
  // Both renderers begin with the same material. That makes it visible that the write goes to a
  // copy owned by the mesh renderer: the shared one still reads 0 and stays on the particle
  // renderer.
  engine::Material* shared = engine::Material::New(nullptr);
  particles->SetSharedMaterial(shared);
  auto* renderer = engine::GameObject::Create("glow", copy)->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(shared);
  PanelManager::SetMaterialAttribute(at, "_Intensity", 3);
  EXPECT_NE(renderer->GetSharedMaterial(), shared) << "the renderer's own copy";
  EXPECT_FLOAT_EQ(renderer->GetSharedMaterial()->GetFloat("_Intensity"), 3.0f);
  EXPECT_EQ(particles->GetSharedMaterial(), shared);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Intensity"), 0.0f);

  // Taken before the removal, so it can report the copy's end after the raw pointer has become
  // useless.
  engine::Ref<engine::GameObject> gone(copy);
  PanelManager::RemoveParticleAllChildren(at);
  // The copy is looked at a frame later, since its removal may wait for the end of the frame.
  player.Tick(1);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(engine::IsAlive(widget));
  PanelManager::ResetClassStateForTests();
}

TEST_F(ParticlesTest, WithoutTheBudgetHookTheWidgetWarnsAndStillLoads) {
  BuildEffects();
  // Takes away the hook the fixture installed. A missing hook counts as no limit, with a warning,
  // and not as a budget of 0.
  UIParticle::getParticleManagerFakeNum = nullptr;
  auto* widget = engine::GameObject::Create("widget")->AddComponent<UIParticle>();
  // The callback is optional: loading without one must work even for "plain", where it would run
  // at once.
  widget->SetParticle("plain", nullptr);
  Settle();
  EXPECT_EQ(console.CountContaining("UIParticle.SetParticle getParticleManagerFakeNum is null"), 1u);
  EXPECT_NE(widget->GetInstance(), nullptr);
}

TEST_F(ParticlesTest, CoinBurstsPlayOneAfterAnotherAndWrap) {
  engine::GameObject* root = engine::GameObject::Create("coins");
  engine::GameObject* folder = engine::GameObject::Create("start_02", root);
  std::vector<engine::ParticleSystem*> bursts;
  for (int i = 0; i < 3; ++i) {
    auto* system = engine::GameObject::Create("burst" + std::to_string(i), folder)->AddComponent<engine::ParticleSystem>();
    // Otherwise a burst would start by itself when its object is shown, and playing would not
    // prove that DoPlayParticles started it.
    system->GetMain().playOnAwake = false;
    bursts.push_back(system);
  }
  // Added after the bursts exist, because it collects them from the tree as it wakes and hides
  // them at the same time.
  auto* coins = root->AddComponent<OrvaneUICoinPlayParticle>();
  ASSERT_EQ(coins->BurstCount(), 3u);
  for (auto* burst : bursts) EXPECT_FALSE(burst->GetGameObject()->ActiveSelf());
  // Four calls over three bursts: 0, 1, 2, then the first again.
  for (std::size_t call = 0; call < 4; ++call) {
    SCOPED_TRACE(call);
    engine::ParticleSystem* expected = bursts[call % 3];
    // Stopped first, so IsPlaying below can only come from this call. This matters on the fourth
    // call, when burst 0 may still be running from the first.
    expected->Stop();
    coins->DoPlayParticles();
    EXPECT_TRUE(expected->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(expected->IsPlaying());
    // The next index wraps with the count: after call 3, which played burst 0, it is 4 % 3 = 1.
    EXPECT_EQ(coins->NextIndex(), (call + 1) % 3);
    player.Tick(1, 0.125);
  }
  // Enabled again: from the first, all hidden.
  coins->SetEnabled(false);
  coins->SetEnabled(true);
  EXPECT_EQ(coins->NextIndex(), 0u);
  for (auto* burst : bursts) EXPECT_FALSE(burst->GetGameObject()->ActiveSelf());

  // No bursts at all: nothing happens.
  auto* empty = engine::GameObject::Create("empty")->AddComponent<OrvaneUICoinPlayParticle>();
  // With a count of 0 there is nothing to play or wrap around, and the index has to stay at 0.
  empty->DoPlayParticles();
  EXPECT_EQ(empty->NextIndex(), 0u);
}

TEST_F(ParticlesTest, SwitchersQualityLevelsStopCallbacksAndStartColours) {
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* b = engine::GameObject::Create("b");
  engine::GameObject* gone = engine::GameObject::Create("gone");
  auto* switcher = engine::GameObject::Create("switcher")->AddComponent<ObjectSwitcher>();
  // Besides a live object, the list holds one that is destroyed before use and a null. Apply and
  // Reset both have to pass over them.
  switcher->m_StopList = {a, gone, nullptr};
  switcher->m_OpenList = {b};
  b->SetActive(false);
  engine::DestroyImmediate(gone);
  switcher->Apply();
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_TRUE(b->ActiveSelf());
  // Turns both lists round: what Apply hid is shown again, and what it showed is hidden.
  switcher->Reset();
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());

  // Each level tests one bit of the mask. 6 has bits 1 and 2 set, so it is on for Med and High and
  // off for Low, while 1 has only the bit for Low. End tests bit 3, so 8 turns it on. Start
  // answers to the top bit: off for 7, on for the lowest int, whose only set bit is that one.
  struct Case {
    std::int32_t mask;
    FxLevel level;
    bool on;
  };
  for (const Case& c : {Case{6, FxLevel::Med, true}, Case{6, FxLevel::Low, false}, Case{6, FxLevel::High, true},
                        Case{1, FxLevel::Low, true}, Case{std::numeric_limits<std::int32_t>::min(), FxLevel::Start, true},
                        Case{7, FxLevel::Start, false}, Case{8, FxLevel::End, true}}) {
    SCOPED_TRACE(std::to_string(c.mask) + " " + std::to_string(static_cast<int>(c.level)));
    auto* setting = engine::GameObject::Create("fx")->AddComponent<FxSetting>();
    engine::GameObject* part = engine::GameObject::Create("part");
    // Starts in the opposite state, so ApplyLevel has to change it for the test to pass.
    part->SetActive(!c.on);
    // The second entry has no object and must be skipped.
    setting->mFxConfList = {{part, c.mask}, {nullptr, c.mask}};
    setting->ApplyLevel(c.level);
    EXPECT_EQ(part->ActiveSelf(), c.on);
    EXPECT_EQ(setting->mFxConfList[0].IsOn(c.level), c.on);
  }

  engine::GameObject* effect = engine::GameObject::Create("effect");
  // Inactive during the set-up, so the system doesn't start before its stop action and callback
  // are in place.
  effect->SetActive(false);
  auto* system = effect->AddComponent<engine::ParticleSystem>();
  system->GetMain().duration = 0.25f;
  system->GetMain().loop = false;
  system->GetMain().startLifetime = 0.25f;
  // Without this stop action the engine wouldn't report the end of the system to the component.
  system->GetMain().stopAction = engine::ParticleSystemStopAction::Callback;
  auto* stop = effect->AddComponent<ParticleStopCallback>();
  int stops = 0;
  stop->SetCallback([&] { ++stops; });
  effect->SetActive(true);
  // 1.5 s is well past the 0.25 s of emission and 0.25 s of lifetime. The exact count shows that
  // the end is reported once and not on each later frame.
  player.Tick(12, 0.125);
  EXPECT_EQ(stops, 1);

  auto* colours = effect->AddComponent<ParticleSystemPlayer>();
  ASSERT_EQ(colours->m_ParticleSystem(), system);
  colours->SetStartColor(0.25f, 0.5f, 0.75f, 1);
  EXPECT_EQ(system->GetMain().startColor, (engine::Color{0.25f, 0.5f, 0.75f, 1}));
  auto* nothing = engine::GameObject::Create("nothing")->AddComponent<ParticleSystemPlayer>();
  // Without a particle system on the object the colour has nowhere to go, and the call does
  // nothing.
  nothing->SetStartColor(1, 1, 1, 1);
  EXPECT_EQ(nothing->m_ParticleSystem(), nullptr);
}

TEST_F(ParticlesTest, WaypointsSteerParticlesLegByLegAndEndThePathOnBadSettings) {
  const auto make = [](float time, float scaleX) {
    engine::GameObject* object = engine::GameObject::Create("path");
    // The component checks its settings when it wakes, so they are filled in first.
    object->SetActive(false);
    object->GetTransform()->SetLocalScale({scaleX, 1, 1});
    auto* system = object->AddComponent<engine::ParticleSystem>();
    system->GetMain().playOnAwake = false;
    auto* path = object->AddComponent<WaypointParticles>();
    // Three points give two legs: (2, 0, 0) and then (0, 4, 0).
    path->Waypoints = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}};
    path->IsPath = true;
    path->Time = time;
    object->SetActive(true);
    return path;
  };
  WaypointParticles* path = make(1, 2);
  auto* system = path->GetGameObject()->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(system->GetMain().simulationSpace, engine::ParticleSystemSimulationSpace::World);
  // Lifetime 3: one leg per second. Ages 0.5 (leg 0), 1.5 (leg 1), 2.5 (past the last leg) and a
  // particle without a lifetime.
  std::vector<engine::Particle> particles(4);
  // A particle's age is its start lifetime less what remains: 3 - 2.5 = 0.5 s, which falls in the
  // first leg.
  particles[0].startLifetime = 3;
  particles[0].remainingLifetime = 2.5f;
  particles[1].startLifetime = 3;
  particles[1].remainingLifetime = 1.5f;
  particles[2].startLifetime = 3;
  particles[2].remainingLifetime = 0.5f;
  particles[3].startLifetime = 0;
  particles[3].remainingLifetime = 1;
  system->SetParticles(particles);
  // A thousandth of a second runs the update but hardly changes the ages, so each particle stays
  // in its leg.
  player.Tick(1, 0.001);
  // Set from the path: three waypoints at a Time of 1 each.
  EXPECT_FLOAT_EQ(system->GetMain().startLifetime, 3);
  const std::vector<engine::Particle>& live = system->GetParticles();
  // The particle past the last leg and the one without a lifetime are gone; the two on a leg
  // remain, in order.
  ASSERT_EQ(live.size(), 2u);
  // Velocity: the leg over Time, divided by the local x scale.
  EXPECT_EQ(live[0].velocity, (engine::Vector3{1, 0, 0}));
  // The second leg is (0, 4, 0) over 1 s, divided by the x scale of 2. That scale divides every
  // axis, so y becomes 2 although its own scale is 1.
  EXPECT_EQ(live[1].velocity, (engine::Vector3{0, 2, 0}));

  // Time and the x scale are both divisors. A zero in either, or a negative time, gives no usable
  // speed, so the path is switched off instead.
  for (const auto& [time, scale] : {std::pair{0.0f, 1.0f}, std::pair{-1.0f, 1.0f}, std::pair{1.0f, 0.0f}}) {
    // The message is counted per case, so those of the previous case have to go.
    console.Clear();
    WaypointParticles* off = make(time, scale);
    auto* offSystem = off->GetGameObject()->GetComponent<engine::ParticleSystem>();
    std::vector<engine::Particle> one(1);
    one[0].startLifetime = 3;
    one[0].remainingLifetime = 2.5f;
    one[0].velocity = {9, 9, 9};
    offSystem->SetParticles(one);
    // Two frames but one message: after the first, IsPath is false and the component leaves the
    // particles alone, with their velocity of 9 untouched.
    player.Tick(2, 0.001);
    EXPECT_FALSE(off->IsPath);
    ASSERT_EQ(offSystem->GetParticles().size(), 1u);
    EXPECT_EQ(offSystem->GetParticles()[0].velocity, (engine::Vector3{9, 9, 9}));
    EXPECT_EQ(console.CountContaining("the path is off"), 1u);
  }

  // Without waypoints the path stays off for good.
  engine::GameObject* object = engine::GameObject::Create("nowhere");
  object->AddComponent<engine::ParticleSystem>();
  // Put to sleep before the component is added, so that IsPath is already true when it wakes and
  // finds no waypoints.
  object->SetActive(false);
  auto* nowhere = object->AddComponent<WaypointParticles>();
  nowhere->IsPath = true;
  object->SetActive(true);
  EXPECT_FALSE(nowhere->IsPath);
}

TEST_F(ParticlesTest, ParticleMaterialsGetTheirOwnCopyAndTheNearestMasksRectangle) {
  // Kept alive to the end of the test, because the materials are given only a raw pointer. It
  // declares no properties, so a material has _MinX only if something writes it.
  auto shader = std::make_shared<engine::Shader>("Particles/Clip", std::vector<engine::ShaderProperty>{});
  // An instance on an object with a particle renderer takes the renderer's own copy.
  engine::GameObject* effect = engine::GameObject::Create("effect");
  engine::Material* shared = engine::Material::New(shader.get());
  auto* renderer = effect->AddComponent<engine::ParticleSystemRenderer>();
  renderer->SetSharedMaterial(shared);
  // The copy is made as the component wakes; no frame is needed.
  effect->AddComponent<ParticleMaterialInstance>();
  EXPECT_NE(renderer->GetSharedMaterial(), shared);
  EXPECT_TRUE(renderer->OwnsMaterial(renderer->GetSharedMaterial()));
  // Without a renderer, or with an empty one: nothing.
  engine::GameObject* bare = engine::GameObject::Create("bare");
  bare->AddComponent<ParticleMaterialInstance>();
  EXPECT_EQ(bare->GetComponent<engine::ParticleSystemRenderer>(), nullptr);
  engine::GameObject* empty = engine::GameObject::Create("empty");
  auto* emptyRenderer = empty->AddComponent<engine::ParticleSystemRenderer>();
  empty->AddComponent<ParticleMaterialInstance>();
  EXPECT_EQ(emptyRenderer->GetSharedMaterial(), nullptr);

  // Outer mask 0..400 x 0..400, inner mask 100..200 x 50..150 (world units).
  const auto masked = [](const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                         engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // With anchors and pivot at the lower left, the anchored position is that corner and the size
    // delta is the full size. The inner mask at (100, 50) sized 100 x 100 therefore ends at (200,
    // 150).
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    // The mask takes its shape from a graphic on the same object, so the image is added along with
    // it.
    object->AddComponent<engine::UI::Image>();
    object->AddComponent<engine::UI::Mask>();
    return object;
  };
  engine::GameObject* outer = masked("outer", nullptr, {0, 0}, {400, 400});
  engine::GameObject* inner = masked("inner", outer, {100, 50}, {100, 100});
  // Has no mask of its own. The search upwards meets the inner mask first, and the outer one must
  // not be used.
  engine::GameObject* holder = engine::GameObject::Create("holder", inner);
  const auto particle = [&](const std::string& name, engine::GameObject* parent, bool withMaterial) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* system = object->AddComponent<engine::ParticleSystem>();
    engine::Material* material = withMaterial ? engine::Material::New(shader.get()) : nullptr;
    system->GetRenderer()->SetSharedMaterial(material);
    // Returned so the test can read the material later; null for the system without one, which the
    // clip has to skip.
    return material;
  };
  engine::Material* near = particle("near", holder, true);
  engine::Material* child = particle("child", holder, true);
  particle("noMaterial", holder, false);
  engine::GameObject* sleeping = engine::GameObject::Create("sleeping", holder);
  engine::Material* asleep = particle("asleep", sleeping, true);
  // Asleep before the clip component runs, so the particles below it are left out.
  sleeping->SetActive(false);
  holder->AddComponent<ParticleMaskClip>();
  player.Tick(1, 0.125);
  for (engine::Material* material : {near, child}) {
    // These are the inner mask's corners. The outer mask would have given 0 and 400.
    EXPECT_FLOAT_EQ(material->GetFloat("_MinX"), 100);
    EXPECT_FLOAT_EQ(material->GetFloat("_MinY"), 50);
    EXPECT_FLOAT_EQ(material->GetFloat("_MaxX"), 200);
    EXPECT_FLOAT_EQ(material->GetFloat("_MaxY"), 150);
  }
  // Asks whether the property exists at all, since reading it as a float would give 0 and could
  // pass for a written value.
  EXPECT_FALSE(asleep->HasProperty("_MinX"));

  // No mask above: nothing written.
  engine::GameObject* loose = engine::GameObject::Create("loose");
  engine::Material* free = particle("free", loose, true);
  loose->AddComponent<ParticleMaskClip>();
  player.Tick(1, 0.125);
  EXPECT_FALSE(free->HasProperty("_MinX"));
}

}  // namespace
}  // namespace club::test
