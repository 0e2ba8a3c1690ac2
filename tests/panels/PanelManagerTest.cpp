/*
 * Checks the panel manager from C++ against a recorded environment, without a Lua state. Opening a
 * panel puts its name in requested and leaves the load in pending until Deliver or DeliverAll
 * completes it, so tests can act while a load is under way. Calls meant for Lua are collected as
 * text in adapter.calls, and time moves only through player.Tick. The tests set up panel and
 * function records first, then open, hide or destroy panels and compare ids, scene objects and
 * recorded calls.
 */
#include <algorithm>

#include "assets/loaders/UIResourceManager.h"
#include "tests/panels/PanelFixture.h"

namespace club::test {
namespace {

using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;

// Gives the suite its name and adds nothing to the base fixture; the tests of both namespace
// blocks below use it.
class PanelManagerTest : public PanelFixture {};

// Follows a first opening in two halves: before the template arrives there is only a request and
// the loading flag, and after it the panel, its layer and the callback.
TEST_F(PanelManagerTest, OpensByShortNameAndCallsBackAfterTheLuaCreation) {
  AddPanel(PanelRecord("p_shopPanel", 1, 1));
  std::vector<std::string> seenByCallback;
  // -2 is neither a real id nor INVALID_ID, so a callback that does not run cannot pass for a
  // result.
  int id = -2;
  // The recorded calls are copied inside the callback. Finding Awake and AwakeLate in the copy
  // proves they came before it, which the final list could not show.
  manager->ShowPanel("p_shop", 1, System::Action_int([&](std::int32_t got) {
                       id = got;
                       seenByCallback = adapter.calls;
                     }));
  EXPECT_EQ(requested, std::vector<std::string>{"p_shopPanel"});
  EXPECT_TRUE(manager->IsUILoading());
  DeliverAll();
  EXPECT_FALSE(manager->IsUILoading());
  EXPECT_EQ(id, 0);
  EXPECT_NE(std::find(seenByCallback.begin(), seenByCallback.end(), "p_shopPanel.Awake(0)"), seenByCallback.end());
  EXPECT_NE(std::find(seenByCallback.begin(), seenByCallback.end(), "p_shopPanel.AwakeLate(p_shopPanel)"),
            seenByCallback.end());
  engine::GameObject* panel = Object("p_shopPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(panel->GetParent()->GetName(), "Canvas1") << "a missing layer object is made under the root canvas";
  EXPECT_EQ(panel->GetParent()->GetParent(), canvas);
  EXPECT_EQ(panel->GetLayer(), engine::LayerMask::NameToLayer("UI"));
  // The result is a pointer that is null when no panel is shown, so it may be dereferenced only
  // where one is known to be open.
  EXPECT_EQ(*manager->GetActivePanelNames(), std::vector<std::string>{"p_shopPanel"});
}

// The callback belongs to the first load. A caller that shows a loaded panel again must not wait
// for it.
TEST_F(PanelManagerTest, ShowingAgainReusesThePanelWithoutCallbackOrCreation) {
  AddPanel(PanelRecord("p_shopPanel", 1, 1));
  ASSERT_EQ(Open("p_shop"), 0);
  // Taken as a baseline after the first opening, so that the later comparison sees only additional
  // Awake calls.
  const std::size_t awakes = adapter.With("p_shopPanel.Awake").size();
  int calls = 0;
  System::Action_int count([&calls](std::int32_t) { ++calls; });
  // The shown panel is shown again, hidden and shown once more, all with the same counting
  // callback. No step may load, call back or change the id.
  manager->ShowPanel("p_shopPanel", 1, count);  // already shown
  manager->ShowPanel("p_shopPanel", 0, count);
  EXPECT_FALSE(Object("p_shopPanel")->ActiveSelf());
  manager->ShowPanel("p_shopPanel", 1, count);
  DeliverAll();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(requested.size(), 1u);
  EXPECT_EQ(adapter.With("p_shopPanel.Awake").size(), awakes);
  EXPECT_EQ(Panel("p_shopPanel")->PanelId, 0);
  EXPECT_TRUE(Object("p_shopPanel")->ActiveSelf());
}

TEST_F(PanelManagerTest, ShowAndHideByPanelId) {
  AddPanel(PanelRecord("p_shopPanel", 1, 1));
  const int id = Open("p_shop");
  manager->ShowPanelByID(id, 0);
  EXPECT_FALSE(Object("p_shopPanel")->ActiveSelf());
  manager->ShowPanelByID(id, 1);
  EXPECT_TRUE(Object("p_shopPanel")->ActiveSelf());
  // Ids below the range and just past the last panel are ignored; the open panel must not be
  // hidden in their place.
  for (int missing : {-1, id + 1}) manager->ShowPanelByID(missing, 0);
  EXPECT_TRUE(Object("p_shopPanel")->ActiveSelf());
}

// The wish of the last call wins when the template arrives, while the load and the callback stay
// those of the first call.
TEST_F(PanelManagerTest, HidingWhileTheTemplateLoadsEndsHidden) {
  AddPanel(PanelRecord("p_shopPanel", 1, 1, true, 10));
  std::vector<int> ids;
  System::Action_int record([&ids](std::int32_t got) { ids.push_back(got); });
  manager->ShowPanel("p_shopPanel", 1, record);
  manager->ShowPanel("p_shopPanel", 0, record);
  // Hiding ends the loading state at once, although the template is still on its way.
  EXPECT_FALSE(manager->IsUILoading());
  manager->ShowPanel("p_shopPanel", 1, record);  // the name still waits for its first load
  // Three seconds pass between the two hide calls, so that a delete time counted from the first
  // one would miss the value checked below by 3.
  player.Tick(30, 0.1);
  manager->ShowPanel("p_shopPanel", 0, record);
  DeliverAll();
  EXPECT_EQ(requested.size(), 1u);
  EXPECT_EQ(ids, std::vector<int>{0}) << "only the first call's callback runs";
  ASSERT_NE(Object("p_shopPanel"), nullptr);
  EXPECT_FALSE(Object("p_shopPanel")->ActiveSelf());
  // The panel was hidden before it existed, yet it gets its deadline: the time of hiding plus the
  // 10 seconds of its record.
  EXPECT_NEAR(Panel("p_shopPanel")->close_time, engine::Time::GetTime() + 10, 1e-3);
}

TEST_F(PanelManagerTest, StateChangesAreReportedAndHidingRunsCloseCompanions) {
  AddPanel(PanelRecord("p_shopPanel", 5, 1));
  // The last list names the panels to open when a panel of type 5 is hidden.
  AddFunc(FuncRecord(5, {}, false, {}, {"p_mainPanel", "p_PanelPanel"}));
  std::vector<std::string> reports;
  manager->onSetPanelActive = ClubFramework::PanelActiveDelegate(
      [&reports](std::string name, bool shown) { reports.push_back(name + (shown ? ":on" : ":off")); });
  // Hiding a panel that has no object still reports "off" and still runs the close companions.
  manager->ShowPanel("p_shopPanel", 0);  // never opened
  EXPECT_EQ(reports, std::vector<std::string>{"p_shopPanel:off"});
  // Controller names are made by replacing each "Panel" in the name with "Ctrl", not just the
  // ending: p_PanelPanel becomes p_CtrlCtrl.
  EXPECT_EQ(adapter.With("showPanel"), (std::vector<std::string>{"showPanel(p_mainCtrl)", "showPanel(p_CtrlCtrl)"}));
  Open("p_shopPanel");
  EXPECT_EQ(reports.back(), "p_shopPanel:on");
}

TEST_F(PanelManagerTest, HideAllKeepsTipsAndTopInfoAndTheRegistry) {
  for (const char* name : {"p_TipsPanel", "p_TopInfoPanel", "p_shopPanel"}) {
    AddPanel(PanelRecord(name, 1, 1));
    Open(name);
  }
  // Two names are exempt, and the others are only hidden: the shop panel's object must still exist
  // afterwards.
  manager->HideAllPanel();
  EXPECT_TRUE(Object("p_TipsPanel")->ActiveSelf());
  EXPECT_TRUE(Object("p_TopInfoPanel")->ActiveSelf());
  ASSERT_NE(Object("p_shopPanel"), nullptr);
  EXPECT_FALSE(Object("p_shopPanel")->ActiveSelf());
  EXPECT_EQ(manager->GetActivePanelNames()->size(), 2u);
}

// Ids are slots, not lasting identities. Opening a panel again may give it another id, and its old
// id may by then belong to another panel.
TEST_F(PanelManagerTest, DestroyByExactNameOrShortNameAndSlotReuse) {
  for (const char* name : {"p_aPanel", "p_bPanel", "p_cPanel", "p_dPanel", "p_ePanel"}) {
    AddPanel(PanelRecord(name, 1, 1));
  }
  EXPECT_EQ(Open("p_a"), 0);
  EXPECT_EQ(Open("p_b"), 1);
  EXPECT_EQ(Open("p_c"), 2);
  // The short name matches nothing here, whereas DestroyPanelByName completes it to p_bPanel.
  manager->DestroyPanel("p_b");
  EXPECT_NE(Panel("p_bPanel"), nullptr) << "DestroyPanel takes the exact name";
  manager->DestroyPanelByName("p_b");
  EXPECT_EQ(Panel("p_bPanel"), nullptr);
  EXPECT_TRUE(console.Contains("destroy:p_bPanel"));
  EXPECT_EQ(adapter.With("p_bPanel.OnDestroy").size(), 1u);
  EXPECT_EQ(Open("p_d"), 1) << "the lowest emptied slot first";
  // Slot 1 has been filled by p_d, so this panel extends the list to 3, and p_b then gets 4
  // instead of its former 1.
  EXPECT_EQ(Open("p_e"), 3);
  EXPECT_EQ(Open("p_b"), 4) << "a destroyed panel opens anew";
  manager->DestroyAllPanel();
  EXPECT_EQ(manager->GetActivePanelNames(), nullptr);
  // Destroying all panels empties the slots, so numbering begins at 0 again.
  EXPECT_EQ(Open("p_a"), 0);
}

// A panel whose object is destroyed without the manager (a script's destroy, an engine destroy) is
// forgotten: its slot is reused and showing it again loads it anew and calls back.
TEST_F(PanelManagerTest, APanelDestroyedOutsideTheManagerIsForgotten) {
  for (const char* name : {"p_aPanel", "p_bPanel", "p_cPanel"}) AddPanel(PanelRecord(name, 1, 1));
  // Lambdas without captures convert to plain function pointers, which lets the table hold both
  // ways of destroying.
  const struct {
    const char* name;
    void (*destroy)(engine::GameObject*);
  } cases[] = {
      {"p_a", [](engine::GameObject* panel) { engine::DestroyImmediate(panel); }},
      {"p_b", [](engine::GameObject* panel) { engine::Destroy(panel); }},
  };
  for (const auto& c : cases) {
    const std::string full = std::string(c.name) + "Panel";
    const int id = Open(c.name);
    ASSERT_GE(id, 0) << c.name;
    c.destroy(Object(full));
    // The deferred destroy takes effect only with the frame, so both cases get one tick before the
    // manager is asked.
    player.Tick(1);
    EXPECT_EQ(manager->GetActivePanelNames(), nullptr) << c.name;
    EXPECT_EQ(Open("p_c"), id) << c.name << ": the emptied slot is reused";
    // Frees the slot again, so the reopened panel can be expected at the same id.
    manager->DestroyPanel("p_cPanel");
    EXPECT_EQ(Open(c.name), id) << c.name << ": loaded anew, with its callback";
    EXPECT_EQ(std::count(requested.begin(), requested.end(), full), 2) << c.name;
    // Leaves no panel open for the second case.
    manager->DestroyAllPanel();
  }
}

// A missing or destroyed behaviour takes no slot; the next panel still gets the first one.
TEST_F(PanelManagerTest, OnlyALiveBehaviourTakesASlot) {
  AddPanel(PanelRecord("p_aPanel", 1, 1));
  EXPECT_EQ(PanelManager::AddLuaBehaviour(nullptr), LuaBehaviour::INVALID_ID);
  engine::GameObject* holder = engine::GameObject::Create("holder");
  auto* dead = holder->AddComponent<LuaBehaviour>();
  // Adding the component is enough to register it: it already holds slot 0 before AddLuaBehaviour
  // is called.
  ASSERT_EQ(dead->PanelId, 0);
  const std::shared_ptr<engine::Object> keep = dead->shared_from_this();  // readable once destroyed
  engine::DestroyImmediate(holder);
  EXPECT_EQ(PanelManager::AddLuaBehaviour(dead), LuaBehaviour::INVALID_ID);
  EXPECT_EQ(Open("p_a"), 0) << "the destroyed behaviour's slot is free again";
  // No second slot was taken by the null or the destroyed behaviour.
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID(1), nullptr);
}

// The time a panel stays hidden is compared at intervals, so it goes at the first check after its
// deadline and not at the deadline itself.
TEST_F(PanelManagerTest, PeriodicCheckDestroysHiddenPanelsPastTheirDeleteTime) {
  AddPanel(PanelRecord("p_aPanel", 1, 1, true, 10));
  AddPanel(PanelRecord("p_keepPanel", 1, 1, false, 10));
  AddPanel(PanelRecord("p_layerPanel", 1, 1, false, 10));
  Open("p_a");
  Open("p_keep");
  Open("p_layer", 2);  // an explicit layer keeps the behaviour's own removal settings
  // The record says no removal and 10 seconds, but with layer 2 given the behaviour keeps true and
  // 0, which makes it due as soon as it is hidden.
  EXPECT_TRUE(Panel("p_layerPanel")->auto_remove);
  EXPECT_EQ(Panel("p_layerPanel")->delete_time, 0.0f);
  player.Tick(5, 0.1);  // t = 0.5 s
  for (const char* name : {"p_aPanel", "p_keepPanel", "p_layerPanel"}) manager->ShowPanel(name, 0);
  // Runs to 1.5 s. The layer panel was due at 0.5 + 0 = 0.5 s and goes, while p_aPanel is due at
  // 0.5 + 10 = 10.5 s and stays.
  player.Tick(10, 0.1);  // first check at 1 s
  EXPECT_EQ(Panel("p_layerPanel"), nullptr);
  EXPECT_NE(Panel("p_aPanel"), nullptr);
  player.Tick(100, 0.1);  // second check at 11 s, past 10.5 s
  EXPECT_EQ(Panel("p_aPanel"), nullptr);
  // Goes on to 41.5 s, long past the 10.5 s at which this panel would be due if it were removed at
  // all.
  player.Tick(300, 0.1);
  EXPECT_NE(Panel("p_keepPanel"), nullptr) << "auto_remove off";
}

TEST_F(PanelManagerTest, ExclusionMovesAsideOrHidesAndBringsBack) {
  // When it is false, B stays active but is moved to x = 1000000 and comes back to 0 once A hides.
  // When it is true, B is hidden where it stands and remains hidden after A has gone.
  struct Case {
    bool unexclusion;
    bool bActiveWhileA;
    float bXWhileA;
    bool bShownAfterA;
    float bXAfterA;
  };
  for (const Case& c : {Case{false, true, 1000000.0f, true, 0.0f}, Case{true, false, 0.0f, false, 0.0f}}) {
    SCOPED_TRACE(c.unexclusion ? "unexclusion" : "move aside");
    // Both cases use the same names with different rules, so panels and records of the previous
    // round have to go first.
    manager->DestroyAllPanel();
    config->panel_list->panel_info.clear();
    config->func_list->func_info.clear();
    AddPanel(PanelRecord("p_APanel", 1, 1));
    AddPanel(PanelRecord("p_BPanel", 2, 1));
    AddPanel(PanelRecord("p_GuardPanel", 100, 1));
    AddFunc(FuncRecord(1, {2, -1}, c.unexclusion));
    Open("p_B");
    Open("p_Guard");
    // The openings of B and the guard are dropped from the record, so the last check covers only
    // what A's opening and hiding cause.
    adapter.calls.clear();
    Open("p_A");
    EXPECT_EQ(Object("p_BPanel")->ActiveSelf(), c.bActiveWhileA);
    EXPECT_EQ(AnchoredX("p_BPanel"), c.bXWhileA);
    EXPECT_TRUE(Object("p_GuardPanel")->ActiveSelf()) << "type 100 is never pushed aside";
    EXPECT_EQ(AnchoredX("p_GuardPanel"), 0.0f);
    EXPECT_TRUE(Object("p_APanel")->ActiveSelf()) << "its own opening never hides the panel";
    manager->ShowPanel("p_APanel", 0);
    const auto names = manager->GetActivePanelNames();
    const bool bShown = names && std::find(names->begin(), names->end(), "p_BPanel") != names->end();
    EXPECT_EQ(bShown, c.bShownAfterA);
    EXPECT_EQ(AnchoredX("p_BPanel"), c.bXAfterA);
    EXPECT_TRUE(adapter.With("showPanel").empty()) << "a hidden excluded panel is not reopened";
  }
}

TEST_F(PanelManagerTest, CompanionsOpenThroughLuaAndCloseWithTheirPanel) {
  AddPanel(PanelRecord("p_mainPanel", 3, 1));
  AddPanel(PanelRecord("p_sidePanel", 4, 1));
  AddFunc(FuncRecord(3, {}, false, {"p_sidePanel"}));
  Open("p_main");
  // The manager does not open the companion itself: it asks Lua to show the controller, and
  // nothing more happens until that side opens the panel.
  EXPECT_EQ(adapter.With("showPanel"), std::vector<std::string>{"showPanel(p_sideCtrl)"});
  Open("p_side");  // what the Lua side does
  // Closing needs no help from Lua; the companion is hidden directly in the same call.
  manager->ShowPanel("p_mainPanel", 0);
  EXPECT_FALSE(Object("p_sidePanel")->ActiveSelf());
  EXPECT_EQ(manager->GetActivePanelNames(), nullptr);
}

// Children later in the list are drawn over earlier ones. The order follows the requests, P before
// Q, even though Q arrives first, and p_waitPanel stays last although it was opened before both.
TEST_F(PanelManagerTest, FrontLayerOrderKeepsLaterPanelsAndTheWaitPanelOnTop) {
  AddPanel(PanelRecord("p_PPanel", 1, 2));
  AddPanel(PanelRecord("p_QPanel", 1, 2));
  AddPanel(PanelRecord("p_waitPanel", 1, 2));
  Open("p_wait");
  manager->ShowPanel("p_PPanel", 1);
  manager->ShowPanel("p_QPanel", 1);
  // Q arrives first, then P.
  auto queued = std::move(pending);
  // A vector that was moved from is valid but its contents are unspecified, so it is emptied
  // explicitly.
  pending.clear();
  Deliver(queued[1].first, queued[1].second);
  Deliver(queued[0].first, queued[0].second);
  engine::Transform* layer = Object("p_PPanel")->GetTransform()->GetParent();
  // Stops the test before the child indexes below are used on a shorter list.
  ASSERT_EQ(layer->GetChildCount(), 3u);
  EXPECT_EQ(layer->GetChild(0)->GetGameObject()->GetName(), "p_PPanel");
  EXPECT_EQ(layer->GetChild(1)->GetGameObject()->GetName(), "p_QPanel");
  EXPECT_EQ(layer->GetChild(2)->GetGameObject()->GetName(), "p_waitPanel");
}

// The callback runs in the middle of the opening, so the manager must not go on using the panel
// after it returns.
TEST_F(PanelManagerTest, ACallbackThatDestroysItsPanelEndsTheOpeningSafely) {
  AddPanel(PanelRecord("p_shopPanel", 1, 1));
  manager->ShowPanel("p_shopPanel", 1, System::Action_int([this](std::int32_t) {
                       manager->DestroyPanel("p_shopPanel");
                     }));
  DeliverAll();
  EXPECT_EQ(Panel("p_shopPanel"), nullptr);
  EXPECT_EQ(manager->GetActivePanelNames(), nullptr);
}

TEST_F(PanelManagerTest, UnlistedPanelsNeedADefaultRecord) {
  manager->ShowPanel("p_otherPanel", 1);
  // Without a record the name is not even sent to the loader. The refusal also leaves no pending
  // request, since the same panel opens below once a default exists.
  EXPECT_TRUE(requested.empty());
  config->default_data = PanelRecord("p_defaultPanel", 0, 1);
  AddTemplate("p_otherPanel");
  EXPECT_EQ(Open("p_other"), 0);
}

TEST_F(PanelManagerTest, SubTemplatesLoadLowerCasedIntoTheirPanel) {
  AddPanel(PanelRecord("p_shopPanel", 1, 1));
  const int panel = Open("p_shop");
  AddTemplate("item_gift");
  int index = -2;
  int orphan = -2;
  manager->LoadPrefabid(panel, "Item_Gift", System::Action_int([&index](std::int32_t got) { index = got; }),
                        Object("p_shopPanel"));
  // Panel 7 does not exist, so the callback gets -1; it is still called, and the caller learns of
  // the failure.
  manager->LoadPrefabid(7, "Item_Gift", System::Action_int([&orphan](std::int32_t got) { orphan = got; }));
  DeliverAll();
  EXPECT_EQ(requested.back(), "item_gift");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(orphan, -1);
  // Index 0 is the first object registered with the panel, and it is the loaded item itself.
  auto* item = dynamic_cast<engine::GameObject*>(Panel("p_shopPanel")->GetObjById(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetParent(), Object("p_shopPanel"));
}

// The real UI resource facade, with no template to be found.
TEST_F(PanelManagerTest, AFailedTemplateLoadForgetsTheRequestSoThePanelCanBeAskedForAgain) {
  UIResourceManager::ResetForTests();
  // With no loader set, the manager turns to the UI resource facade.
  PanelManager::panelLoader = {};
  AddPanel(PanelRecord("p_missingPanel", 1, 1));
  std::vector<int> ids;
  // The second round is the real check: a request left over from the first failure would keep the
  // name waiting, and no second -1 would arrive.
  for (int attempt = 0; attempt < 2; ++attempt) {
    manager->ShowPanel("p_missingPanel", 1, System::Action_int([&ids](std::int32_t got) { ids.push_back(got); }));
    EXPECT_TRUE(manager->IsUILoading());
    // At most 20 ticks of 0.1 s, so a load that does not end makes the test fail instead of
    // hanging.
    for (int i = 0; i < 20 && manager->IsUILoading(); ++i) player.Tick(1, 0.1);
    EXPECT_FALSE(manager->IsUILoading());
  }
  EXPECT_EQ(ids, (std::vector<int>{-1, -1}));
  EXPECT_EQ(manager->GetActivePanelNames(), nullptr);
  EXPECT_TRUE(console.Contains("load panel failed."));
  UIResourceManager::ResetForTests();
}

}  // namespace
}  // namespace club::test

namespace club::test {
namespace {

TEST_F(PanelManagerTest, ReleasingTheManagerDestroysEveryPanelAndDropsTheHooks) {
  AddPanel(PanelRecord("p_shopPanel", 1, 1));
  Open("p_shop");
  // Unlike a plain pointer, this reference tests false once the object is destroyed, so it can be
  // checked after the release.
  engine::Ref<engine::GameObject> panel(Object("p_shopPanel"));
  manager->onSetPanelActive = ClubFramework::PanelActiveDelegate([](std::string, bool) {});
  ClubFramework::PanelManager::ReleaseSingle();
  EXPECT_FALSE(panel);
  EXPECT_EQ(adapter.With("p_shopPanel.OnDestroy").size(), 1u);
  // The adapter is a static field and would outlive the instance, so the release has to clear it
  // as well.
  EXPECT_EQ(ClubFramework::PanelManager::callLuaFuncAdapter, nullptr);
  EXPECT_TRUE(ClubFramework::PanelManager::IsReleased());
}

}  // namespace
}  // namespace club::test
