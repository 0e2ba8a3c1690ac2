// The scripted player's link locator over the client's link texts: a link only once the text is
// shown, laid out and typed out.
#include <optional>
#include <string>

#include "app/LinkSpots.h"
#include "core/events/ClientEventManager.h"
#include "platform/engine/ui/Image.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/text/InlieSpriteText.h"
#include "ui/text/InlieText.h"
#include "ui/text/TypewriterText.h"

namespace {

using club_client::FirstLinkOf;
using TessorEngine::ClientEvents::ClientEventManager;

// GoogleTest builds a fixture object for each test, so the event manager is reset before every
// test body.
class LinkSpotsTest : public ui_components_test::UiComponentsTest {
 protected:
  LinkSpotsTest() { ClientEventManager::ResetForTests(); }
  // The label type is a parameter so that the same kind of markup can go through the club's link
  // texts and the engine's plain text.
  template <class T>
  T* MakeText(const std::string& text) {
    auto* label = ui_test::MakeUi<T>("Line", canvas->GetGameObject(), {0, 0, 600, 60});
    label->SetFontSize(20);
    label->SetText(text);
    return label;
  }
};

TEST_F(LinkSpotsTest, TheFirstLinksFirstBoxOnceTheTextIsTypedOut) {
  auto* text = MakeText<club::InlieSpriteText>("read <a href=news>the news</a> or <a href=faq>help</a>");
  engine::GameObject* object = text->GetGameObject();
  // The typewriter is added while the object is inactive, so its speed is already set when it
  // first becomes active.
  object->SetActive(false);
  object->AddComponent<club::TypewriterText>()->charsPerSecond = 100;
  object->SetActive(true);
  player.Tick(2, 0.02);
  EXPECT_EQ(FirstLinkOf(object), std::nullopt) << "hidden until the typing starts";
  ClientEventManager::Instance()->PushEvent(club::TypewriterText::kPlayEvent, true, 0, std::nullopt);
  player.Tick(12, 0.02);  // one character a frame: "read the" shown
  // These two checks show that the link's box is already laid out, so the empty result below can
  // only come from the unfinished typing.
  ASSERT_FALSE(text->m_links.empty());
  ASSERT_GT(text->m_links[0].boxes.at(0).width, 0);
  EXPECT_EQ(FirstLinkOf(object), std::nullopt) << "still typing";
  // The visible text, "read the news or help", has 21 characters; at one a frame, 60 more frames
  // are plenty.
  player.Tick(60, 0.02);
  const std::optional<club_client::LinkSpot> spot = FirstLinkOf(object);
  ASSERT_TRUE(spot.has_value());
  EXPECT_EQ(spot->href, "news");
  // The expected box is read from the label itself, so the test does not depend on font metrics.
  const engine::Rect& box = text->m_links.at(0).boxes.at(0);
  EXPECT_EQ(spot->box.x, box.x);
  EXPECT_EQ(spot->box.y, box.y);
  EXPECT_EQ(spot->box.width, box.width);
  EXPECT_GT(spot->box.width, 0);
  EXPECT_EQ(spot->box.height, box.height);
}

TEST_F(LinkSpotsTest, NothingWithoutALinkText) {
  // The extra color attribute must not end up in the href, which is expected to be just "rules".
  auto* own = MakeText<club::InlieText>("see <a href=rules color=9>the rules</a>");
  auto* plain = MakeText<engine::UI::Text>("see <a href=rules>the rules</a>");
  auto* none = MakeText<club::InlieSpriteText>("no link here");
  auto* image = ui_test::MakeUi<engine::UI::Image>("Picture", canvas->GetGameObject(), {0, 0, 60, 60});
  player.Tick(1, 0.02);
  ASSERT_TRUE(FirstLinkOf(own->GetGameObject()).has_value());
  EXPECT_EQ(FirstLinkOf(own->GetGameObject())->href, "rules");
  EXPECT_EQ(FirstLinkOf(plain->GetGameObject()), std::nullopt);
  EXPECT_EQ(FirstLinkOf(none->GetGameObject()), std::nullopt);
  EXPECT_EQ(FirstLinkOf(image->GetGameObject()), std::nullopt);
  EXPECT_EQ(FirstLinkOf(nullptr), std::nullopt);
  // Only the component is disabled and its object stays active, so the locator has to look at the
  // text's own state.
  own->SetEnabled(false);
  EXPECT_EQ(FirstLinkOf(own->GetGameObject()), std::nullopt) << "a hidden text";
}

}  // namespace
