// Tween operations of the panel manager on the tween components of a panel template.
#include <cmath>
#include <limits>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"
#include "tests/panels/PanelFixture.h"

namespace club::test {
namespace {

using ClubFramework::PanelManager;
using ClubFramework::WidgetAddress;
using tween::TweenAnimation;
using Kind = tween::TweenAnimationKind;

// The reward panel: "coin" carries a local move (linear), a scale and a second local move; "item"
// (a control behaviour) carries a local move of its own. None builds a tween when it is created.
class WidgetTweenTest : public PanelFixture {
 protected:
  // PanelFixture::SetUp must run first, and the template is filled before Open so that the opened
  // panel has the components the lookups below search for. Both moves are looked up once here and
  // addressed by number from then on: {panel, move} for the coin, {panel, item, itemMove} for the
  // move on the item.
  void SetUp() override {
    PanelFixture::SetUp();
    AddPanel(PanelRecord("p_rewardPanel", 1, 1));
    engine::GameObject* root = templates["p_rewardPanel"].get();
    engine::GameObject* coin = AddMover(root, "coin");
    AddTween(coin, Kind::Scale);
    AddTween(coin, Kind::LocalMove);
    AddMover(root, "item");
    panel = Open("p_reward");
    // A lookup answers with an index, or -1 when nothing matches. Indexes count separately for
    // each owner, so move and itemMove are both 0 although they stand for different components.
    move = PanelManager::GetDOTweenAnimation(panel, static_cast<int>(Kind::LocalMove), "coin");
    item = PanelManager::GetPanelComponent(panel, "ControlLuaBehaviour", "item");
    itemMove = PanelManager::GetDOTweenAnimation({panel, item}, static_cast<int>(Kind::LocalMove), "");
  }
  // The order of calls on one object matters: the move added here comes before whatever the caller
  // adds later, so the coin ends up with move, scale, move, and its first move is the one a lookup
  // should find.
  static engine::GameObject* AddMover(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    AddTween(object, Kind::LocalMove);
    return object;
  }
  // The linear ease makes a position proportional to the time passed, which the halfway checks
  // rely on: 0.3 s into a 1 s move to 100 gives 30. Another ease would break those numbers. The
  // target is the object itself, so Local can read the effect from the component's own object.
  static TweenAnimation* AddTween(engine::GameObject* object, Kind kind) {
    auto* component = object->AddComponent<TweenAnimation>();
    component->animationType = kind;
    component->target = object;
    component->easeType = tween::Ease::Linear;
    component->isActive = false;
    return component;
  }
  TweenAnimation* Component(const WidgetAddress& at) const { return at.Get<TweenAnimation>(); }
  // Reads the object that holds the component, which AddTween also made the tween's target.
  engine::Vector3 Local(const WidgetAddress& at) const {
    return Component(at)->GetGameObject()->GetTransform()->GetLocalPosition();
  }

  // -1 is also what a failed lookup returns, so an address that was never set cannot pass for
  // index 0.
  int panel = -1;
  int move = -1;
  int item = -1;
  int itemMove = -1;
};

TEST_F(WidgetTweenTest, FindingComponentsByKindAndName) {
  EXPECT_EQ(move, 0);
  // Asking again must give the same index, not register the component a second time.
  EXPECT_EQ(PanelManager::GetDOTweenAnimation(panel, static_cast<int>(Kind::LocalMove), "coin"), move);
  const std::vector<TweenAnimation*> onCoin = Component({panel, move})->GetGameObject()->GetComponents<TweenAnimation>();
  EXPECT_EQ(Component({panel, move}), onCoin[0]) << "the first of its kind";
  EXPECT_EQ(PanelManager::GetDOTweenAnimation(panel, static_cast<int>(Kind::LocalMove), "nothere"), -1);
  EXPECT_EQ(PanelManager::GetDOTweenAnimation(panel, static_cast<int>(Kind::Fade), "coin"), -1);
  // An empty name finds nothing when the search starts at the panel, but with the address of a
  // control behaviour, as for itemMove, it finds the tween on that behaviour's own object.
  EXPECT_EQ(PanelManager::GetDOTweenAnimation(panel, static_cast<int>(Kind::LocalMove), ""), -1);
  EXPECT_EQ(PanelManager::GetDOTweenAnimation(9, static_cast<int>(Kind::LocalMove), "coin"), -1);
  EXPECT_EQ(itemMove, 0);
  EXPECT_EQ(PanelManager::GetDOTweenAnimation({panel, item}, static_cast<int>(Kind::LocalMove), ""), itemMove);
}

TEST_F(WidgetTweenTest, StartAndEndMovesTakeTheirFormsDurations) {
  // The shortest form moves in 0.3 s; the nested one without a duration in 1 s.
  PanelManager::SetDOTweenAnimationPlayMove({panel, move}, 0, 0, 100, 0);
  // Both moves run together to x = 100. After 3 ticks of 0.1 s the 0.3 s move has arrived while
  // the 1 s move stands at 30; 7 more ticks complete the second one.
  PanelManager::SetDOTweenAnimationPlayMove({panel, item, itemMove}, 0, 0, 100, 0);
  EXPECT_EQ(Local({panel, move}).x, 0.0f);
  player.Tick(3, 0.1f);
  EXPECT_NEAR(Local({panel, move}).x, 100.0f, 0.01f);
  EXPECT_NEAR(Local({panel, item, itemMove}).x, 30.0f, 0.5f);
  player.Tick(7, 0.1f);
  EXPECT_NEAR(Local({panel, item, itemMove}).x, 100.0f, 0.01f);
  // A start flag: from the end back to the start, 1 s.
  PanelManager::SetDOTweenAnimationPlayMove({panel, move}, true, 10, 0, 50, 0);
  EXPECT_TRUE(Component({panel, move})->isFrom);
  EXPECT_EQ(Component({panel, move})->duration, 1.0f);
}

TEST_F(WidgetTweenTest, InvalidMovesAreLoggedAndMoveNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float duration, startX, endX;
    const char* logged;
  };
  // Each row has one bad value, and the expected text shows which check caught it. A duration of 0
  // is refused like a negative one, and an infinite start is reported apart from a bad end.
  for (const Case& c : {
           Case{0, 5, 10, "SetDOTweenAnimationPlayMove failed. p_duration is less than zero! 0"},
           Case{1, 5, nan, "SetDOTweenAnimationPlayMove failed. end_pos value has a NaN! (NaN, 0.00, 0.00)"},
           Case{1, 5, inf, "SetDOTweenAnimationPlayMove failed. end_pos value has a Infinity! (Infinity, 0.00, 0.00)"},
           Case{1, inf, 10, "SetDOTweenAnimationPlayMove failed. start_pos is invalid! (Infinity, 0.00, 0.00)"},
       }) {
    console.Clear();
    PanelManager::SetDOTweenAnimationPlayMove({panel, move}, c.duration, 0, false, c.startX, 0, c.endX, 0);
    EXPECT_EQ(console.Texts(engine::LogType::Error), std::vector<std::string>{c.logged});
    // Time has to pass before the position is checked, or a tween that was built by mistake would
    // not have moved anything yet. The null tween then shows that none was built at all.
    player.Tick(2, 0.1f);
    EXPECT_EQ(Local({panel, move}), (engine::Vector3{0, 0, 0})) << c.logged;
    EXPECT_EQ(Component({panel, move})->tween, nullptr);
  }
  // A missing panel is silent; a missing component after the checks too.
  console.Clear();
  // Duration 0 would be logged for an open panel, so the silence here shows that the panel is
  // looked up before the values are checked. The next call uses a valid duration, which leaves the
  // missing component as its only obstacle.
  PanelManager::SetDOTweenAnimationPlayMove({8, move}, 0, 0, false, 0, 0, 1, 0);
  PanelManager::SetDOTweenAnimationPlayMove({panel, 7}, 1, 0, false, 0, 0, 1, 0);
  EXPECT_TRUE(console.Texts(engine::LogType::Error).empty());
}

TEST_F(WidgetTweenTest, BezierHopsEndsAndDelays) {
  // The curve is laid out from the start point alone: from (10, 20) the control points lie at
  // +(50, 100) and +(150, 100), and the end at +(80, 0). The last two arguments, 999 and -999,
  // show up in none of these points.
  PanelManager::DOTweenBezierAnimationPlayMove({panel, move}, 10, 20, 999, -999);
  TweenAnimation* component = Component({panel, move});
  EXPECT_EQ(Local({panel, move}), (engine::Vector3{10, 20, 0}));
  EXPECT_EQ(component->controlPoint1, (engine::Vector2{60, 120}));
  EXPECT_EQ(component->controlPoint2, (engine::Vector2{160, 120}));
  EXPECT_EQ(component->endValueV3, (engine::Vector3{90, 20, 0}));

  // The delay written by a move stays for the end move.
  PanelManager::DOTweenAnimationPlayMove({panel, item, itemMove}, 0.5f, 0.5f, false, 40, 0);
  // Ten ticks make 1.0 s, just enough for the 0.5 s delay and the 0.5 s move.
  player.Tick(10, 0.1f);
  EXPECT_NEAR(Local({panel, item, itemMove}).x, 40.0f, 0.01f);
  PanelManager::DOTweenAnimationPlayEnd({panel, item, itemMove}, 0.5f, 80, 0);
  // PlayEnd is given no delay, so the 0.5 s from the previous move applies: after 0.4 s the object
  // still stands at 40, and after 1.2 s both the wait and the move are over.
  player.Tick(4, 0.1f);
  EXPECT_NEAR(Local({panel, item, itemMove}).x, 40.0f, 0.01f) << "still waiting";
  player.Tick(8, 0.1f);
  EXPECT_NEAR(Local({panel, item, itemMove}).x, 80.0f, 0.01f);
  // Eases are stored as given.
  PanelManager::DOTweenAnimationPlayMove_Type({panel, move}, 5, 0.2f, 0, false, 1, 1);
  EXPECT_EQ(component->easeType, tween::Ease::InQuad);
}

TEST_F(WidgetTweenTest, CompletionAndPlayCallbacks) {
  TweenAnimation* component = Component({panel, item, itemMove});
  // Both switches must be on before the move is played, because building the tween drops an event
  // whose switch is off, as the coin shows at the end of this test.
  component->hasOnComplete = true;
  component->hasOnPlay = true;
  std::vector<std::string> heard;
  manager->SetOnComplete({panel, item, itemMove}, System::Action([&heard] { heard.push_back("first"); }));
  // A second registration replaces the first, so "first" must never be heard.
  manager->SetOnComplete({panel, item, itemMove}, System::Action([&heard] { heard.push_back("second"); }));
  // The flag given here is kept with the callback and handed to it when the tween plays, hence
  // "play:false".
  manager->SetOnPlay({panel, item, itemMove}, false,
                     System::Action_bool([&heard](bool flag) { heard.push_back(flag ? "play:true" : "play:false"); }));
  PanelManager::DOTweenAnimationPlayMove({panel, item, itemMove}, 0.2f, 0, false, 5, 0);
  player.Tick(4, 0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"play:false", "second"}));
  // The second run separates the two kinds of callback: the play callback stays registered and is
  // heard again, while the completion callback was used up by the first run.
  PanelManager::DOTweenAnimationPlayMove({panel, item, itemMove}, 0.2f, 0, false, 0, 0);
  player.Tick(4, 0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"play:false", "second", "play:false"})) << "a completion runs once";

  // With the completion switch off, a registered callback never runs.
  TweenAnimation* coin = Component({panel, move});
  int completions = 0;
  manager->SetOnComplete({panel, move}, System::Action([&completions] { ++completions; }));
  PanelManager::DOTweenAnimationPlayMove({panel, move}, 0.2f, 0, false, 5, 0);
  player.Tick(4, 0.1f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(coin->onComplete, nullptr) << "the build drops a switched-off event";
  manager->RemoveAllOnComplete({panel, item, itemMove});
  EXPECT_EQ(component->onComplete->GetListenerCount(), 0u);
}

TEST_F(WidgetTweenTest, TwoTweensRunAtOnceAndRewindAll) {
  PanelManager::DOTweenAnimationPlayMove({panel, move}, 1, 0, false, 100, 0);
  player.Tick(5, 0.1f);
  // The first move is at 0.5 s of 1 s when the second one starts. After 0.2 s more neither has
  // finished, so the object must own two tweens: starting a move does not end the one already
  // running.
  PanelManager::DOTweenAnimationPlayMove({panel, move}, 1, 0, false, 0, 100);
  player.Tick(2, 0.1f);
  EXPECT_EQ(tween::TweenManager::Get().GetTweens(Component({panel, move})->GetGameObject()).size(), 2u);
  PanelManager::DOTweenAnimationRewindAll({panel, move});
  // A tick of zero length runs an update without moving the tweens forward in time.
  player.Tick(1, 0.0f);
  const engine::Vector3 rewound = Local({panel, move});
  EXPECT_LT(std::fabs(rewound.y), 60.0f);
  // The remaining playback calls follow one another on the same pair of tweens and are checked
  // only for logging no exception; where the object ends up is left open.
  PanelManager::DOTweenAnimationPlay({panel, move}, true);
  PanelManager::DOTweenAnimationRewind({panel, move});
  PanelManager::DOTweenAnimationPlayAll({panel, move});
  PanelManager::DOTweenAnimationPlayForward({panel, move});
  PanelManager::DOTweenAnimationPlayBackwards({panel, move});
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

}  // namespace
}  // namespace club::test
