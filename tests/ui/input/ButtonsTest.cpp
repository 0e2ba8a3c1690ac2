// The press-feedback buttons over every kind x interactable x children, the release curve, the
// colour walk, the factory, and the voice button's clicks and submit.
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/input/ButtonBase.h"
#include "ui/input/ButtonColor.h"
#include "ui/input/ButtonScale.h"
#include "ui/input/ButtonTween.h"
#include "ui/input/VoiceButtonEX.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::UI::EventSystem;
using engine::UI::Image;
using GameUI::ButtonBase;

// Drives buttons through simulated clicks, direct pointer calls and submits, then advances the
// player by fixed frame times and reads scale, colour and tint. The first fixture builds one
// button per feedback kind; its tests compare the animated object, which is the first child if
// there is one, with the expected press and release values. The second fixture holds a voice
// button and counts its clicks. Ticks matter throughout: feedback and the submit's pressed state
// advance with frames, so a value is checked only after enough time has passed. This constant is
// the tint of a pressed graphic, 160/255 or about 0.627 per channel.
constexpr float kGrey = 160.0f / 255.0f;

// Tween is not a button class of its own: it stands for a plain ButtonBase with a ButtonTween
// component beside it.
enum class Kind { Base, Color, Scale, Tween };

class ButtonsTest : public ui_components_test::UiComponentsTest {
 protected:
  // "Button" with an image, and optionally a child "Inner" with an image and a grandchild "Deep".
  ButtonBase* MakeButton(Kind kind, bool withChildren) {
    Image* image = ui_test::MakeUi<Image>("Button", canvas->GetGameObject(), {0, 0, 200, 80});
    GameObject* object = image->GetGameObject();
    if (withChildren) {
      Image* inner = ui_test::MakeUi<Image>("Inner", object, {0, 0, 100, 40});
      ui_test::MakeUi<Image>("Deep", inner->GetGameObject(), {0, 0, 50, 20});
    }
    ButtonBase* button = nullptr;
    switch (kind) {
      case Kind::Base:
      case Kind::Tween:
        // Base and Tween share the same button class, so any difference in their feedback comes
        // from the ButtonTween added below.
        button = object->AddComponent<ButtonBase>();
        break;
      case Kind::Color:
        button = object->AddComponent<GameUI::ButtonColor>();
        break;
      case Kind::Scale:
        button = object->AddComponent<GameUI::ButtonScale>();
        break;
    }
    if (kind == Kind::Tween) object->AddComponent<GameUI::ButtonTween>();
    // Without a transition the Selectable adds no state change of its own, so what the tests
    // measure is the feedback alone.
    button->SetTransition(engine::UI::Selectable::Transition::None);
    engine::UI::Canvas::ForceUpdateCanvases();
    player.Tick(1);  // the tween component finds its button at its first frame
    return button;
  }

  // The object must carry an Image. This reads the graphic's own colour, which the colour feedback
  // changes, and not the tint that the voice button tests read.
  static Color ColorOf(GameObject* object) { return object->GetComponent<Image>()->GetColor(); }
};

TEST_F(ButtonsTest, FeedbackFollowsKindInteractableAndChildren) {
  struct Row {
    Kind kind;
    const char* name;
    bool scales;
    bool tints;
  };
  // Expected feedback per kind, crossed below with interactable and children to make 4 x 2 x 2 =
  // 16 cases. A new kind needs a row here and a case in MakeButton.
  const Row kinds[] = {{Kind::Base, "base", false, false},
                       {Kind::Color, "color", false, true},
                       {Kind::Scale, "scale", true, false},
                       {Kind::Tween, "tween", true, true}};
  for (const Row& row : kinds) {
    for (bool interactable : {true, false}) {
      for (bool withChildren : {true, false}) {
        const std::string what = std::string(row.name) + (interactable ? " interactable" : " not interactable") +
                                 (withChildren ? " with children" : " alone");
        ButtonBase* button = MakeButton(row.kind, withChildren);
        button->SetInteractable(interactable);
        GameObject* object = button->GetGameObject();
        // With children the feedback moves to the first child, here "Inner"; without them the
        // button animates itself.
        GameObject* animated = withChildren ? object->GetTransform()->GetChild(0)->GetGameObject() : object;
        EXPECT_EQ(button->GetTTween(), animated->GetTransform()) << what;
        std::vector<bool> pressed;
        // The listener holds a reference to this iteration's vector. The button is destroyed at
        // the end of the same iteration, before the vector goes out of scope.
        button->onPress.Add(System::Action_bool([&pressed](bool down) { pressed.push_back(down); }));

        EventSystem::Click(object);
        // Press and release are reported whether or not the button is interactable; only the
        // visual feedback depends on that.
        EXPECT_EQ(pressed, (std::vector<bool>{true, false})) << what;

        engine::UI::PointerEventData data;
        // Pointer down is called directly, without the matching up, so that the pressed state
        // holds long enough to be measured. A click would start the release at once.
        button->OnPointerDown(data);
        player.Tick(3, 0.1);  // beyond the 0.16 s of the feedback
        const bool feedback = interactable;
        // A button that is not interactable keeps scale 1 and its white colour, whatever its kind.
        const float expectScale = feedback && row.scales ? 0.9f : 1.0f;
        EXPECT_NEAR(animated->GetTransform()->GetLocalScale().x, expectScale, 1e-5) << what;
        const float expectTint = feedback && row.tints ? kGrey : 1.0f;
        EXPECT_NEAR(ColorOf(animated).r, expectTint, 1e-5) << what;
        if (withChildren) {
          // The walk reaches the descendants of the animated child, never the button's own graphic.
          EXPECT_NEAR(ColorOf(animated->GetTransform()->GetChild(0)->GetGameObject()).g, expectTint, 1e-5) << what;
          EXPECT_EQ(ColorOf(object), Color::White()) << what;
          EXPECT_EQ(object->GetTransform()->GetLocalScale().x, 1.0f) << what;
        }
        // The release must bring scale and colour back to 1. For rows without feedback this also
        // confirms that nothing moved.
        button->OnPointerUp(data);
        player.Tick(3, 0.1);
        EXPECT_NEAR(animated->GetTransform()->GetLocalScale().x, 1.0f, 1e-5) << what;
        EXPECT_NEAR(ColorOf(animated).r, 1.0f, 1e-5) << what;
        // Each button goes before the next is made, so the cases do not pile up on the shared
        // canvas.
        engine::DestroyImmediate(object);
      }
    }
  }
}

TEST_F(ButtonsTest, TheReleaseCurveSpringsBack) {
  const tween::AnimationCurve curve = GameUI::feedback::DefaultReleaseCurve();
  // The two inner keys of the curve: about 9.8 percent past the target halfway through, then about
  // 7.2 percent short of it near 0.81.
  EXPECT_NEAR(curve.Evaluate(0.5003868f), 1.09817f, 1e-5);
  EXPECT_NEAR(curve.Evaluate(0.8122246f), 0.9283631f, 1e-5);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
  // Between the keys it overshoots and dips as a spring does.
  EXPECT_GT(curve.Evaluate(0.45f), 1.0f);
  EXPECT_LT(curve.Evaluate(0.85f), 1.0f);

  // Through a release: from 0.9 the scale passes 0.9 + 0.1 * 1.09817 at that part of the duration.
  auto* button = static_cast<GameUI::ButtonScale*>(MakeButton(Kind::Scale, false));
  engine::Transform* animated = button->GetTTween();
  // No press is played, so the pressed scale is set by hand; the release starts from whatever
  // scale the object has.
  animated->SetLocalScale({0.9f, 0.9f, 0.9f});
  button->PlayTweenUp();
  // A single tick of exactly this share of the duration lands on the curve's first inner key,
  // where the scale is 0.9 + 0.109817 = 1.009817, slightly larger than at rest.
  player.Tick(1, 0.5003868 * button->duration);
  EXPECT_NEAR(animated->GetLocalScale().y, 0.9f + 0.1f * 1.09817f, 1e-4);
  // The shares add up to 0.5003868 + 0.5 = 1.0003868, just past the end, so the tween finishes and
  // the scale is exactly 1.
  player.Tick(1, 0.5 * button->duration);
  EXPECT_FLOAT_EQ(animated->GetLocalScale().y, 1);
}

TEST_F(ButtonsTest, AColourButtonWithoutRecursionTintsOnlyItsAnimatedGraphic) {
  auto* button = static_cast<GameUI::ButtonColor*>(MakeButton(Kind::Color, true));
  button->recursive = false;
  // Fetched before the tween starts; "Inner" is the animated object and "Deep" the descendant that
  // a recursive walk would have tinted as well.
  GameObject* inner = button->GetTTween()->GetGameObject();
  GameObject* deep = inner->GetTransform()->GetChild(0)->GetGameObject();
  button->PlayTweenDown();
  player.Tick(3, 0.1);
  EXPECT_NEAR(ColorOf(inner).b, kGrey, 1e-5);
  EXPECT_EQ(ColorOf(deep), Color::White());
  // A destroyed graphic's tween dies silently.
  button->PlayTweenUp();
  // The release is still running when its target goes, so the ticks that follow advance a tween
  // whose graphic no longer exists.
  engine::DestroyImmediate(inner);
  player.Tick(3, 0.1);
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

TEST_F(ButtonsTest, TheFactoryMakesButtonsByTypeAndRefusesOthers) {
  GameObject* plain = ui_test::MakeUi<Image>("Plain", canvas->GetGameObject(), {0, 0, 100, 100})->GetGameObject();
  // For the value 2 both entry points return null, and the object must be left without any
  // ButtonBase, as the GetComponent check confirms.
  EXPECT_EQ(ButtonBase::CreateButtonBase(plain, static_cast<GameUI::ButtonTweenType>(2)), nullptr);
  EXPECT_EQ(ButtonBase::SetEventListener(plain, System::Action([] {}), static_cast<GameUI::ButtonTweenType>(2)), nullptr);
  EXPECT_EQ(plain->GetComponent<ButtonBase>(), nullptr);
  EXPECT_EQ(ButtonBase::CreateButtonBase(nullptr, GameUI::ButtonTweenType::None), nullptr);

  int clicks = 0;
  ButtonBase* scale = ButtonBase::SetEventListener(plain, System::Action([&clicks] { ++clicks; }),
                                                   GameUI::ButtonTweenType::Scale);
  ASSERT_NE(dynamic_cast<GameUI::ButtonScale*>(scale), nullptr);
  EXPECT_EQ(scale->GetTransition(), engine::UI::Selectable::Transition::None);
  // A second call takes the button the object has, whatever type it asks for.
  EXPECT_EQ(ButtonBase::SetEventListener(plain, System::Action([&clicks] { clicks += 10; }),
                                         GameUI::ButtonTweenType::None),
            scale);
  engine::UI::Canvas::ForceUpdateCanvases();
  EventSystem::Click(plain);
  EXPECT_EQ(clicks, 11);
  // This object has neither a graphic nor a canvas, and the factory still gives it a plain button.
  GameObject* other = GameObject::Create("Other");
  ButtonBase* base = ButtonBase::CreateButtonBase(other, GameUI::ButtonTweenType::None);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(dynamic_cast<GameUI::ButtonScale*>(base), nullptr);
}

// Holds one voice button on an image and counts its clicks through a listener that captures the
// fixture, so the fixture has to outlive any click.
class VoiceButtonTest : public ui_components_test::UiComponentsTest {
 protected:
  VoiceButtonTest() {
    image = ui_test::MakeUi<Image>("Mic", canvas->GetGameObject(), {0, 0, 100, 100});
    voice = image->GetGameObject()->AddComponent<club::VoiceButtonEX>();
    voice->m_VoiceName = "hello";
    voice->GetOnClick().AddListener([this] { ++clicks; });
    engine::UI::Canvas::ForceUpdateCanvases();
  }
  Image* image = nullptr;
  club::VoiceButtonEX* voice = nullptr;
  int clicks = 0;
};

TEST_F(VoiceButtonTest, APrimaryClickLogsTheVoiceAndRaisesTheClick) {
  EventSystem::Click(voice->GetGameObject());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Log, "Player Voice hello"), 1u);
  // A right-button click is ignored: the counter stays at 1, as it does for a primary click once
  // the button is not interactable.
  engine::UI::PointerEventData secondary;
  secondary.button = engine::UI::PointerButton::Right;
  voice->OnPointerClick(secondary);
  EXPECT_EQ(clicks, 1);
  voice->SetInteractable(false);
  EventSystem::Click(voice->GetGameObject());
  EXPECT_EQ(clicks, 1);
}

// The loop runs at normal speed and with time stopped. Were the wait counted in scaled time, the
// pressed colour would never go away at scale 0.
TEST_F(VoiceButtonTest, ASubmitShowsThePressedStateForTheFadeTimeOfUnscaledTime) {
  for (float timeScale : {1.0f, 0.0f}) {
    engine::Time::SetTimeScale(timeScale);
    player.Tick(1, 0.02);  // the frame of the submit counts its own unscaled time
    // Submit goes to the selected object. The selection is also why the tint returns to
    // selectedColor and not to the normal colour.
    EventSystem::SetSelectedGameObject(voice->GetGameObject());
    const int before = clicks;
    EXPECT_EQ(EventSystem::Submit(), voice->GetGameObject());
    EXPECT_EQ(clicks, before + 1);
    const engine::UI::ColorBlock& colors = voice->GetColors();
    EXPECT_EQ(image->GetTint(), colors.pressedColor) << timeScale;
    // The submit's own frame counts 0.02 s, so these three bring the total to 0.08 s, still short
    // of the 0.1 s fade time.
    player.Tick(3, 0.02);  // 0.08 s
    EXPECT_EQ(image->GetTint(), colors.pressedColor) << timeScale;
    // The wait that reaches the fade time of 0.1 s ends at the frame after it.
    player.Tick(3, 0.02);
    EXPECT_EQ(image->GetTint(), colors.selectedColor) << timeScale;
  }
  // The time scale is global and the loop leaves it at 0, so it is set back before anything else
  // relies on it.
  engine::Time::SetTimeScale(1);
  // The wait stops with its object: nothing comes back after the object went inactive.
  EventSystem::Submit();
  // Deactivating right after the submit interrupts the wait. The ten ticks cover 0.2 s, twice the
  // fade time, so a wait that went on would have shown up by then.
  voice->GetGameObject()->SetActive(false);
  player.Tick(10, 0.02);
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

// Walks through the lookup in three stages: no child, one child with another name, then a second
// child named "Text". Without a label, reading gives null or an empty optional and writing does
// nothing.
TEST_F(VoiceButtonTest, TheLabelIsTheChildTextElseTheFirstChild) {
  EXPECT_EQ(voice->GetLabel(), nullptr);
  EXPECT_FALSE(voice->GetLabelText().has_value());
  voice->SetLabelText("ignored");  // nothing to write to
  auto* first = ui_test::MakeUi<engine::UI::Text>("Caption", voice->GetGameObject(), {0, 0, 80, 20});
  first->SetText("first");
  // No child is called "Text" yet, so the first child serves as the label.
  EXPECT_EQ(voice->GetLabelText(), "first");
  auto* named = ui_test::MakeUi<engine::UI::Text>("Text", voice->GetGameObject(), {0, 0, 80, 20});
  // The child named "Text" now wins although it comes second. The caption keeps "first", which
  // shows that the label is looked up again and not remembered from the earlier call.
  voice->SetLabelText("Speak");
  EXPECT_EQ(named->GetText(), "Speak");
  EXPECT_EQ(first->GetText(), "first");
}

}  // namespace
