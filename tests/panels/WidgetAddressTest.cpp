/*
 * Drives PanelManager's static calls against one open panel, whose widgets are named by a panel id
 * and an index into the list of its LuaBehaviour. Registering a component by type name and path
 * gives the index, and later calls pass that index back to clone, read or change the object. A
 * control behaviour is itself an entry and holds a list of its own, which is how addresses reach
 * deeper. The tests also pin what a wrong address gives: null, -1 or zeros, with a warning in some
 * cases.
 */
#include "panels/ControlLuaBehaviour.h"
#include "platform/engine/ui/Image.h"
#include "tests/panels/PanelFixture.h"

namespace club::test {
namespace {

using ClubFramework::ControlLuaBehaviour;
using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;

// Opens p_shopPanel anew for each test, so indices start at 0 every time. The record is added
// before Open, which takes the name without the Panel ending that the object carries.
class WidgetAddressTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    AddPanel(PanelRecord("p_shopPanel", 1, 1));
    panel = Open("p_shop");
    behaviour = Panel("p_shopPanel");
  }
  int panel = -1;
  // Borrowed from the panel's object: once that object is destroyed, the pointer must not be used.
  LuaBehaviour* behaviour = nullptr;
};

TEST_F(WidgetAddressTest, PanelIdsAndComponentIndicesResolveOrWarn) {
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID(panel), behaviour);
  const std::size_t before = console.Count();
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID(-1), nullptr);
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID(1), nullptr);
  EXPECT_EQ(console.Count(), before) << "a missing panel is silent";

  // Type and path together identify an entry, so asking again gives index 0 back and the list
  // stays at one.
  const int button = PanelManager::GetPanelComponent(panel, "Button", "btnOk");
  EXPECT_EQ(button, 0);
  EXPECT_EQ(PanelManager::GetPanelComponent(panel, "Button", "btnOk"), 0) << "registered once";
  EXPECT_EQ(behaviour->GetBehaviourCount(), 1u);
  // Index 1 is the first past a list of one. The warning carries both the index asked for and the
  // count.
  EXPECT_EQ(PanelManager::GetBehaviour<engine::UI::Button>(panel, 1), nullptr);
  EXPECT_TRUE(console.Contains("LuaBehaviour.GetBehaviourByID id 1 faild, behaviourCache.Count is 1"));
  // A child index that names a button is no behaviour: two warnings, the second the object's name.
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID2(panel, button), nullptr);
  const auto warnings = console.Texts(engine::LogType::Warning);
  // Must be fatal: with fewer than two warnings, the unsigned size() - 2 below would wrap to a
  // huge index.
  ASSERT_GE(warnings.size(), 2u);
  EXPECT_EQ(warnings[warnings.size() - 2], "LuaBehaviour.GetBehaviour<LuaBehaviour> faild behaviour type is Button");
  EXPECT_EQ(warnings.back(), "btnOk");
  // The switch is static, so it is not tied to this panel's behaviour. It stops the warnings only;
  // the lookup still gives null.
  LuaBehaviour::OutLog = false;
  const std::size_t quiet = console.Count();
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID2(panel, button), nullptr);
  EXPECT_EQ(console.Count(), quiet);
}

TEST_F(WidgetAddressTest, RegistrationByTypeNameFactoriesAndControls) {
  EXPECT_EQ(PanelManager::GetPanelComponent(panel, "Button", "missing/path"), -1);
  EXPECT_TRUE(console.Contains("PanelManager.GetPanelComponentByTypeName( p_shopPanel, Button, missing/path ) faild"));
  // A factory that gives nothing falls back to the type name.
  int factoryCalls = 0;
  PanelManager::uiControlFunc = std::make_shared<bridge::HostDictionary<std::string, ClubFramework::UIControlFactoryDelegate>>();
  PanelManager::uiControlFunc->items["Text"] = ClubFramework::UIControlFactoryDelegate(
      [&factoryCalls](LuaBehaviour*, std::string, std::string) -> engine::Component* {
        ++factoryCalls;
        return nullptr;
      });
  // The factory was asked once and gave null, yet the entry exists, so the component came from the
  // lookup by type name.
  EXPECT_EQ(PanelManager::GetPanelComponent(panel, "Text", "title"), 0);
  EXPECT_EQ(factoryCalls, 1);
  // The panel's own object gets a control behaviour whose own id is its index.
  const int control = PanelManager::GetPanelComponent(panel, "ControlLuaBehaviour", "");
  EXPECT_EQ(control, 1);
  auto* own = Object("p_shopPanel")->GetComponent<ControlLuaBehaviour>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->PanelId, 1);
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID2(panel, control), own) << "a control behaviour is a behaviour";
  // Two behaviours now sit on one object. The control's PanelId is 1, its index in the panel's
  // list after the text at 0, while the first keeps the id of the open panel.
  EXPECT_EQ(behaviour->PanelId, panel) << "the panel keeps its slot";
}

TEST_F(WidgetAddressTest, ClonesGoUnderTheTargetAndRegisterInTheTemplatesBehaviour) {
  // These take entries 0 and 1, so the two clones below are entries 2 and 3 of the same list,
  // although the second is placed under another parent.
  const int button = PanelManager::GetPanelComponent(panel, "RectTransform", "btnOk");
  const int title = PanelManager::GetPanelComponent(panel, "RectTransform", "title");
  // With -1 as the target panel the clone lands beside its template, after btnOk and title, hence
  // sibling index 2.
  const int first = PanelManager::GetPanelCloneGameObject({panel, button}, -1, 0, 0, 0);
  const int second = PanelManager::GetPanelCloneGameObject({panel, button}, panel, -1, -1, title);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 3);
  auto* copy = PanelManager::GetBehaviour<ControlLuaBehaviour>(panel, first);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetGameObject()->GetParent(), Object("p_shopPanel"));
  EXPECT_EQ(copy->GetGameObject()->GetTransform()->GetSiblingIndex(), 2u) << "the last child";
  // A clone's own list starts with the clone itself at entry 0.
  EXPECT_EQ(copy->GetGameObjectById(0), copy->GetGameObject());
  auto* inner = PanelManager::GetBehaviour<ControlLuaBehaviour>(panel, second);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetGameObject()->GetParent()->GetName(), "title");
  // Both child indices at -1 mean no child, as in the second clone above. With only the first at
  // -1, it is looked up as a real child, which warns and makes no clone.
  EXPECT_EQ(PanelManager::GetPanelCloneGameObject({panel, button}, panel, -1, 3, title), -1);
  EXPECT_TRUE(console.Contains("LuaBehaviour.GetBehaviourByID id -1 faild"));
}

TEST_F(WidgetAddressTest, DestroyingAlphaScaleAndPositions) {
  const int rect = PanelManager::GetPanelComponent(panel, "RectTransform", "");
  PanelManager::SetCanvasAlpha({panel, rect}, 0.25f);
  EXPECT_EQ(Object("p_shopPanel")->GetComponent<engine::UI::CanvasGroup>()->GetAlpha(), 0.25f);
  PanelManager::SetUIRootScale(panel, 2, 3, 1);
  EXPECT_EQ(Object("p_shopPanel")->GetTransform()->GetLocalScale().y, 3.0f);
  // Starting at 7 shows that a missing entry still writes both results, as zeros, and does not
  // leave them as they were.
  float x = 7;
  float y = 7;
  PanelManager::GetUIPositionInScreen({panel, 9}, x, y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);

  // An object that exists: the overlay canvas (no camera) maps world points to screen pixels one to
  // one, and the canvas position is measured from the canvas rectangle's pivot, in canvas units.
  const int title = PanelManager::GetPanelComponent(panel, "RectTransform", "title");
  ASSERT_GE(title, 0);
  // The title lies at (700, 400) and the canvas at (640, 360), a distance of (60, 40). At canvas
  // scale 2 the same distance is (30, 20) canvas units, while the screen position stays at (700,
  // 400).
  const struct {
    float canvasScale;
    float inCanvasX;
    float inCanvasY;
  } cases[] = {{1, 60, 40}, {2, 30, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.canvasScale);
    canvas->GetTransform()->SetLocalScale({c.canvasScale, c.canvasScale, 1});
    canvas->GetTransform()->SetPosition({640, 360, 0});
    // Placed after the canvas is scaled and moved, so those two changes cannot shift the world
    // position under test.
    Object("p_shopPanel")->GetTransform()->Find("title")->SetPosition({700, 400, 0});
    PanelManager::GetUIPositionInScreen({panel, title}, x, y);
    EXPECT_FLOAT_EQ(x, 700.0f);
    EXPECT_FLOAT_EQ(y, 400.0f);
    PanelManager::GetUIPositionInCanvas({panel, title}, x, y);
    EXPECT_FLOAT_EQ(x, c.inCanvasX);
    EXPECT_FLOAT_EQ(y, c.inCanvasY);
  }
  canvas->GetTransform()->SetLocalScale({1, 1, 1});
  canvas->GetTransform()->SetPosition({0, 0, 0});

  PanelManager::DestroyGameObject(panel, "nothing/here");
  EXPECT_NE(Object("p_shopPanel")->GetTransform()->Find("btnOk"), nullptr);
  PanelManager::DestroyGameObject(panel, "btnOk");
  EXPECT_EQ(Object("p_shopPanel")->GetTransform()->Find("btnOk"), nullptr);
  // An empty path means the panel's own object, as it does for GetPanelComponent, so the panel id
  // resolves to null afterwards.
  PanelManager::DestroyGameObject(panel, "");
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID(panel), nullptr);
}

TEST_F(WidgetAddressTest, ByNameTheLowerSlotWins) {
  // Adding a LuaBehaviour to a second object of the same name takes slot 1. The lookup by name
  // still gives the behaviour in slot 0.
  engine::GameObject* twin = engine::GameObject::Create("p_shopPanel");
  auto* second = twin->AddComponent<LuaBehaviour>();
  EXPECT_EQ(second->PanelId, 1);
  EXPECT_EQ(PanelManager::GetLuaBehaviourByName("p_shopPanel"), behaviour);
  EXPECT_EQ(PanelManager::GetLuaBehaviourByName(""), nullptr);
}

}  // namespace
}  // namespace club::test
