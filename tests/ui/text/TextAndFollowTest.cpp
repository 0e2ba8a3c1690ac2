// Bubble sizing against the numbers the templates were made for, the world follow over frames,
// and the number text.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/text/NumberText.h"
#include "ui/text/TextBubbleAutoSize.h"
#include "ui/motion/UIFollowTarget.h"

namespace {

using club::TextBubbleAutoSize;
using engine::RectTransform;
using engine::UI::Text;

class BubbleTest : public ui_components_test::UiComponentsTest {
 protected:
  // A bubble (100 x 100 at the centre) with a text of the given width inside; the bubble sizer
  // is added by the caller, who sets its fields first.
  BubbleTest() {
    bubble = ui_test::MakeUi<engine::UI::Image>("Bubble", canvas->GetGameObject(), {0, 0, 100, 100})
                 ->GetGameObject()
                 ->GetComponent<RectTransform>();
  }
  Text* MakeText(float width, float wanted) {
    text = ui_test::MakeUi<Text>("Words", bubble->GetGameObject(), {0, 0, width, 40});
    std::string words;
    while (text->GetPreferredWidth() < wanted) {
      words += "talk ";
      text->SetText(words);
    }
    return text;
  }
  TextBubbleAutoSize* AddSizer(bool iscenter, bool flip, bool lower) {
    auto* sizer = text->GetGameObject()->AddComponent<TextBubbleAutoSize>();
    sizer->m_iscenter = iscenter;
    sizer->m_isFlip = flip;
    sizer->m_Lower_corner_alignment = lower;
    sizer->Refresh();
    return sizer;
  }

  RectTransform* bubble = nullptr;
  Text* text = nullptr;
};

TEST_F(BubbleTest, AWrappingTextCapsTheBubbleAtItsOwnWidthPlusTheMargin) {
  MakeText(300, 600);
  AddSizer(true, false, false);
  EXPECT_FLOAT_EQ(bubble->GetSizeDelta().x, 402);
  EXPECT_NEAR(bubble->GetSizeDelta().y, text->GetPreferredHeight() + 160, 1e-3);
  EXPECT_GT(text->GetPreferredHeight(), 40);  // it wraps onto several lines
  EXPECT_EQ(text->GetRectTransform()->GetAnchoredPosition(), engine::Vector2(0, 0));  // centred: left alone
}

TEST_F(BubbleTest, PlacementWidthsAndTheLowerEdge) {
  struct Case {
    const char* what;
    float textWidth;
    float wanted;
    bool multline;
    bool flip;
    float width;  // of the bubble; < 0: the text's preferred width + 102
    float textX;
  };
  const Case cases[] = {
      {"flipped, capped at 600", 498, 700, true, true, 600, 549},
      {"from the left", 498, 700, true, false, 600, 51},
      {"not capped", 300, 650, false, false, -1, 51},
      // Below the threshold the bubble is the minimum plus the margin: 602, m_offset_x more than a
      // text just at the threshold (398 + 102 = 500) gets.
      {"short text", 300, 10, true, false, 602, 51},
  };
  for (const Case& c : cases) {
    MakeText(c.textWidth, c.wanted);
    auto* sizer = text->GetGameObject()->AddComponent<TextBubbleAutoSize>();
    sizer->m_iscenter = false;
    sizer->m_isFlip = c.flip;
    sizer->m_multline = c.multline;
    sizer->Refresh();
    const float width = c.width >= 0 ? c.width : text->GetPreferredWidth() + 102;
    EXPECT_NEAR(bubble->GetSizeDelta().x, width, 1e-3) << c.what;
    const float x = c.flip ? width - 51 : 51;
    EXPECT_NEAR(text->GetRectTransform()->GetAnchoredPosition().x, x, 1e-3) << c.what;
    EXPECT_FLOAT_EQ(text->GetRectTransform()->GetAnchoredPosition().y, 25) << c.what;
    if (c.flip) {
      EXPECT_FLOAT_EQ(x, c.textX);
    }
    engine::DestroyImmediate(text->GetGameObject());
  }
}

TEST_F(BubbleTest, ASecondRefreshOfTheSameTextChangesNothingAndTheLowerEdgeStays) {
  MakeText(300, 600);
  AddSizer(true, false, true);
  const float height = bubble->GetSizeDelta().y;
  // The bubble pivots at its centre: its lower edge (-50 before) stays where it was.
  EXPECT_NEAR(bubble->GetAnchoredPosition().y - height / 2, -50, 1e-3);
  bubble->SetSizeDelta({10, 10});
  text->GetGameObject()->GetComponent<TextBubbleAutoSize>()->Refresh();
  EXPECT_EQ(bubble->GetSizeDelta(), engine::Vector2(10, 10));  // within 0.01 of the last width: stops
}

TEST_F(BubbleTest, WithoutTextOrParentRectangleNothingHappens) {
  auto* lone = engine::GameObject::Create("Lone")->AddComponent<RectTransform>();
  lone->GetGameObject()->AddComponent<Text>()->SetText("no bubble");
  lone->GetGameObject()->AddComponent<TextBubbleAutoSize>()->Refresh();
  auto* textless = ui_test::MakeUi<RectTransform>("Empty", bubble->GetGameObject(), {0, 0, 50, 50});
  textless->GetGameObject()->AddComponent<TextBubbleAutoSize>()->Refresh();
  player.Tick(1);
  EXPECT_EQ(bubble->GetSizeDelta(), engine::Vector2(100, 100));
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

class FollowAndNumberTest : public ui_components_test::UiComponentsTest {};

TEST_F(FollowAndNumberTest, TheFollowerTracksItsTargetThroughTheWorldCamera) {
  // 720 pixels over 7.2 units: 100 pixels a unit, the camera at the origin looking along +z.
  engine::GameObject* eye = engine::GameObject::Create("Eye");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(3.6f);
  engine::GameObject* hero = engine::GameObject::Create("Hero");
  hero->GetTransform()->SetPosition({1, 2, 5});
  auto* bar = ui_test::MakeUi<RectTransform>("Bar", canvas->GetGameObject(), {0, 0, 80, 10});
  auto* follow = bar->GetGameObject()->AddComponent<club::UIFollowTarget>();
  engine::UI::Canvas::ForceUpdateCanvases();
  player.Tick(1);
  EXPECT_EQ(bar->GetLocalPosition(), engine::Vector3(0, 0, 0));  // nothing set: it stands still

  follow->SetTarget(hero->GetTransform(), {0, 1, 0}, canvas->GetRectTransform(), nullptr, camera);
  struct Step {
    engine::Vector3 heroAt;
    engine::Vector3 barAt;
  };
  const Step steps[] = {{{1, 2, 5}, {100, 300, 0}}, {{-2, 0, 5}, {-200, 100, 0}}, {{0, -1.5f, 9}, {0, -50, 0}}};
  for (const Step& step : steps) {
    hero->GetTransform()->SetPosition(step.heroAt);
    player.Tick(1);
    EXPECT_NEAR(bar->GetLocalPosition().x, step.barAt.x, 1e-3);
    EXPECT_NEAR(bar->GetLocalPosition().y, step.barAt.y, 1e-3);
    EXPECT_EQ(bar->GetLocalPosition().z, 0);
  }
  follow->SetFollowItem(7);
  player.Tick(1);
  EXPECT_NEAR(bar->GetLocalPosition().y, -50, 1e-3);
  follow->Clear();
  hero->GetTransform()->SetPosition({3, 3, 5});
  player.Tick(1);
  EXPECT_NEAR(bar->GetLocalPosition().y, -50, 1e-3);  // stays where it was

  // A destroyed target or camera stops it without a fault.
  follow->SetTarget(hero->GetTransform(), {0, 0, 0}, canvas->GetRectTransform(), nullptr, camera);
  player.Tick(1);
  EXPECT_NEAR(bar->GetLocalPosition().x, 300, 1e-3);
  engine::DestroyImmediate(eye);
  hero->GetTransform()->SetPosition({0, 0, 5});
  player.Tick(1);
  EXPECT_NEAR(bar->GetLocalPosition().x, 300, 1e-3);
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

TEST_F(FollowAndNumberTest, NumberTextShowsPlainDigits) {
  auto* text = ui_test::MakeUi<Text>("Coins", canvas->GetGameObject(), {0, 0, 100, 20});
  auto* number = text->GetGameObject()->AddComponent<club::NumberText>();
  number->SetNumber(5);  // no text element set: nothing
  EXPECT_EQ(text->GetText(), "");
  number->m_TextNum = text;
  for (const auto& [value, shown] : {std::pair<std::int64_t, const char*>{-1234567, "-1234567"},
                                     {0, "0"},
                                     {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
                                     {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"}}) {
    number->SetNumber(value);
    EXPECT_EQ(text->GetText(), shown);
  }
}

}  // namespace
