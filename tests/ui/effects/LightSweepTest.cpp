// Light sweeps: the light texture's offset through sweeps and waits, decorations, bad settings.
#include <cmath>
#include <vector>

#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/Image.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/LightSweepEffect.h"

namespace {

using club::LightSweepEffect;
using engine::GameObject;
using engine::Vector2;

constexpr float kFrame = 0.25f;  // exact in binary, so the sweep's end falls on a frame

// Each test builds a picture with Make, changes the sweep's fields while the object is still
// inactive, then enables it with Start. Results are read back from the material by property name,
// so a sweep has to write to the very material its image was given.
class LightSweepTest : public ui_components_test::UiComponentsTest {
 protected:
  // A picture with its own material and an inactive sweep the test sets up before enabling.
  template <class Sweep>
  Sweep* Make() {
    GameObject* logo = GameObject::Create("logo", canvas->GetGameObject());
    // A component added to an inactive object is not enabled yet, so fields set after Make are in
    // place when Start runs.
    logo->SetActive(false);
    // Replaced on every call, so Offset() and Offsets() follow the latest picture only. Finish
    // with one sweep before making the next.
    material = engine::Material::New(nullptr);
    logo->AddComponent<engine::UI::Image>()->SetMaterial(material);
    return logo->AddComponent<Sweep>();
  }
  static void Start(LightSweepEffect* sweep) { sweep->GetGameObject()->SetActive(true); }
  float Offset() const { return material->GetTextureOffset("_LightTex").x; }
  // Samples after each tick: the first element is the offset one frame from now, not the current
  // one.
  std::vector<float> Offsets(int frames) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      player.Tick(1, kFrame);
      seen.push_back(Offset());
    }
    return seen;
  }

  engine::Material* material = nullptr;
};

TEST_F(LightSweepTest, FlashMembersSweepOneWidthPastThePictureAndSnapBack) {
  auto* down = Make<club::FlashLightSweep>();
  down->IntervalTime = 0.5f;
  down->LightAngle = 30;
  Start(down);
  EXPECT_EQ(material->GetTextureScale("_LightTex"), (Vector2{1, 1}));
  EXPECT_EQ(material->GetFloat("_LightAngle"), 30);
  // Two units over four frames is 0.5 a frame. The fourth frame would reach -1 but shows the
  // start, 1, again; two waiting frames hold it there and the seventh gives 0.5.
  EXPECT_EQ(Offset(), 1);
  EXPECT_TRUE(down->IsSweeping()) << "no delay: sweeping from the first frame";
  // Two units in the sweep's second, then back at the start; a wait of 0.5 s; the next sweep.
  EXPECT_EQ(Offsets(7), (std::vector<float>{0.5f, 0, -0.5f, 1, 1, 1, 0.5f}));

  auto* up = Make<club::OrvaneFlashLogoEffectScript>();
  up->Direction = 2;
  up->LightWidth = 0.5f;
  up->DurationTime = 0.5f;
  Start(up);
  // The scale is the inverse of the width: 1 / 0.5 = 2.
  EXPECT_EQ(material->GetTextureScale("_LightTex"), (Vector2{2, 2}));
  // From -0.5 up by 0.5 * 3 = 1.5 in half a second.
  EXPECT_EQ(Offset(), -0.5f);
  // Each frame adds 1.5 / 2 = 0.75, so the first gives 0.25; the second would reach 1 and snaps
  // back to -0.5.
  EXPECT_EQ(Offsets(2), (std::vector<float>{0.25f, -0.5f}));
}

TEST_F(LightSweepTest, AngledMembersStartWhereTheSlantedBandLeavesThePicture) {
  auto* logo = Make<club::OrvaneLogoEffectMonoBehaviour>();
  Start(logo);
  EXPECT_FLOAT_EQ(logo->GetStartOffset(), 0.625f);
  // No tick has run yet, so enabling alone must place the light at its start offset.
  EXPECT_FLOAT_EQ(Offset(), 0.625f);

  auto* slanted = Make<club::LogoLightSweep>();
  slanted->LightAngle = 90;
  slanted->LightWidth = 2;
  slanted->Direction = 2;
  Start(slanted);
  EXPECT_FLOAT_EQ(slanted->GetStartOffset(), -(0.0625f + 0.5f + 0.5f)) << "negative for any direction but 1";
}

TEST_F(LightSweepTest, DelayDirectionOutsideOneAndTwoAndRestartOnEnable) {
  auto* still = Make<club::FlashLightSweep>();
  still->Direction = 3;
  still->DelayTime = 0.5f;
  Start(still);
  EXPECT_FALSE(still->IsSweeping());
  EXPECT_EQ(Offset(), -1);
  // Two frames of 0.25 s use up the delay of 0.5 s exactly.
  player.Tick(2, kFrame);
  EXPECT_TRUE(still->IsSweeping()) << "the delay ran out";
  // These four frames also use up the one-second sweep, which is why the check after them finds it
  // no longer sweeping.
  EXPECT_EQ(Offsets(4), (std::vector<float>{-1, -1, -1, -1})) << "the timing runs, the light stays";
  EXPECT_FALSE(still->IsSweeping());

  // The delay must not be zero here: without one, a sweep begins as soon as it is enabled.
  still->SetEnabled(false);
  still->SetEnabled(true);
  EXPECT_FALSE(still->IsSweeping()) << "a re-enable starts from the delay";
}

TEST_F(LightSweepTest, DecorationsShowOncePerSweepForTheirTime) {
  auto* sweep = Make<club::FlashLightSweep>();
  GameObject* star = GameObject::Create("star", sweep->GetGameObject());
  GameObject* gone = GameObject::Create("gone", sweep->GetGameObject());
  sweep->ShowObjArray = {star->GetTransform(), gone->GetTransform()};
  sweep->ShowObjDelayTime = 0.25f;
  sweep->HideObjTime = 0.5f;
  sweep->IntervalTime = 0.5f;
  // Destroyed after being stored, so the array keeps a dead entry through both sweeps, and the
  // star must still be switched.
  engine::DestroyImmediate(gone);
  Start(sweep);
  EXPECT_FALSE(star->ActiveSelf()) << "hidden when enabled";
  std::vector<bool> shown;
  // One cycle is 4 + 2 = 6 frames, so twelve frames cover two cycles and index 6 repeats index 0.
  for (int i = 0; i < 12; ++i) {
    player.Tick(1, kFrame);
    shown.push_back(star->ActiveSelf());
  }
  // Sweeps of four frames with waits of two: shown at 0.25 s into each sweep for 0.5 s.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false, true, false, false, false, false,
                                      false}));
}

TEST_F(LightSweepTest, BadSettingsGiveFiniteSweepsAndNoMaterialDisables) {
  auto* instant = Make<club::LogoLightSweep>();
  instant->DurationTime = 0;
  instant->LightWidth = 0;
  instant->IntervalTime = 0.25f;
  Start(instant);
  EXPECT_EQ(material->GetTextureScale("_LightTex"), (Vector2{1, 1})) << "a width of 0 scales nothing";
  // With no duration and a wait of one frame, six frames pass through several sweep ends, not just
  // the first.
  for (float offset : Offsets(6)) {
    EXPECT_TRUE(std::isfinite(offset));
    EXPECT_FLOAT_EQ(offset, 0.625f) << "every sweep ends at once, at the start";
  }

  GameObject* bare = GameObject::Create("bare");
  bare->SetActive(false);
  auto* none = bare->AddComponent<club::LogoLightSweep>();
  bare->SetActive(true);
  EXPECT_EQ(none->GetMaterial(), nullptr);
  EXPECT_FALSE(none->IsEnabled());
  // Nothing is checked afterwards; the frames only have to run through with a sweep that has no
  // material.
  player.Tick(2, kFrame);
}

}  // namespace
