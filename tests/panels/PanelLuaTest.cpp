/*
 * Drives the panel manager and its panel behaviours from Lua, so that names, argument checks,
 * return values and callbacks are tested as scripts meet them. The fixture builds a scene, a
 * template and a Main.lua, then makes the running Lua state the manager's adapter. From there
 * control goes both ways: scripts open panels through the bindings, and the manager calls back
 * into the Lua tables. The results come back as strings through Result and ErrorOf, while C++
 * reads the same static fields to show that both sides share one state.
 */
#include <memory>

#include "core/events/ClientEventManager.h"

#include "panels/PanelManager.h"
#include "panels/UIConfigManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/bridge/Conformance.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

using ClubFramework::PanelManager;

// The login panel of a small game: its life cycle and its guest button reach the Lua controller
// "p_loginCtrl" through the panel's table "p_loginPanel", through the real bindings.
class PanelLuaTest : public ScriptFixture {
 protected:
  // The order matters: static state left by an earlier test is dropped before the base fixture
  // starts, the scene and the configuration exist before the manager is initialised, and the
  // adapter is set last, once the Lua state is running.
  void SetUp() override {
    PanelManager::ResetForTests();
    PanelManager::ResetClassStateForTests();
    ScriptFixture::SetUp();
    engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>();
    // There is no panel list, only a default record. The login panel is therefore opened as an
    // unlisted panel, which works only because default_data is set.
    auto root = std::make_shared<ClubFramework::UIInfo>();
    root->canvas_count = 3;
    root->default_data = std::make_shared<ClubFramework::UIPanelInfo>();
    root->default_data->canvas_type = 1;
    ClubFramework::UIConfigManager::GetInstance()->Init(root);

    // The children's names are part of the contract with Main.lua: its Awake looks up "title" and
    // "btnGuest" by name and expects a Text and a Button on them.
    login = engine::GameObject::CreateTemplate("p_loginPanel");
    login->AddComponent<engine::RectTransform>();
    engine::GameObject* guest = engine::GameObject::Create("btnGuest", login.get());
    guest->AddComponent<engine::UI::Button>();
    engine::GameObject::Create("title", login.get())->AddComponent<engine::UI::Text>();
    // This loader answers before it returns, so a panel is created inside the ShowPanel call
    // itself and no tick is needed for Awake or the open callback. It captures the fixture, so it
    // must not be called after the fixture is gone.
    PanelManager::panelLoader = [this](const std::string& name, PanelManager::PanelLoadCompletion done, std::int32_t,
                                       bool) {
      // A name other than the login panel's yields null, which is handed to the completion as a
      // failed load. Each successful load makes a new copy, so the template stays unchanged when a
      // panel is destroyed.
      engine::GameObject* copy = name == "p_loginPanel" ? engine::Instantiate(login.get()) : nullptr;
      if (copy != nullptr) copy->SetName(name);
      done(name, copy);
    };
    // The functions of p_loginCtrl must be defined before the p_loginPanel table, because the
    // table copies their values when it is built. Awake looks up the title before the button,
    // which gives them the object indexes 0 and 1 that the tests use. In this raw string
    // "Welcome\\n" reaches Lua as a backslash followed by n, and SetTextValue turns that pair into
    // a line break.
    WriteScript("Main.lua", R"(
      log = {}
      local function add(text) log[#log + 1] = text end
      function Main() end
      PM = ClubFramework.PanelManager
      p_loginCtrl = {}
      function p_loginCtrl.Awake(id)
        p_loginCtrl.id = id
        p_loginCtrl.title = PM.GetPanelComponent(id, "Text", "title")
        p_loginCtrl.guest = PM.GetPanelComponent(id, "Button", "btnGuest")
        local behaviour = PM.GetLuaBehaviourByID(id)
        behaviour:AddButtonClick(p_loginCtrl.guest, function() add("guest") end)
        add("awake " .. id)
      end
      function p_loginCtrl.Start() PM.SetTextValue(p_loginCtrl.id, p_loginCtrl.title, "Welcome\\n") add("start") end
      -- the panel's table forwards to its controller; OnEnable and OnDisable are missing on purpose
      p_loginPanel = {Awake = p_loginCtrl.Awake, Start = p_loginCtrl.Start,
                      OnDestroy = function() add("destroy") end}
      function showPanel(ctrl) add("showPanel " .. ctrl) end
    )");
    // Main.lua is written before this call, and the tests afterwards rely on the globals it
    // defines: log, PM, the two login tables and showPanel.
    Start();
    manager = PanelManager::Instance();
    manager->Initialize();
    PanelManager::callLuaFuncAdapter = lua;
  }
  // The class state and the configuration are static and outlive the fixture. They are cleared
  // while the Lua state still exists, since the adapter refers to it and the loader refers to this
  // object.
  void TearDown() override {
    PanelManager::ResetClassStateForTests();
    ClubFramework::UIConfigManager::GetInstance()->Init(nullptr);
    ScriptFixture::TearDown();
  }

  // The template the loader copies from. The fixture owns it, so it has to live as long as panels
  // can be asked for.
  std::shared_ptr<engine::GameObject> login;
  // Not owned. It is taken once in SetUp and stays usable for C++ checks even when scripts can no
  // longer get the instance.
  PanelManager* manager = nullptr;
};

// Follows one panel from opening to destruction. The short name "p_login" stands for
// "p_loginPanel" both when it is shown and when it is destroyed.
TEST_F(PanelLuaTest, LifeCycleAndClicksReachTheController) {
  Run(R"(
    local pm = ClubFramework.PanelManager.Instance
    pm:ShowPanel("p_login", 1, function(id) log[#log + 1] = "opened " .. id end)
  )");
  // Awake and the open callback have already run inside ShowPanel; the ticks are there for Start,
  // which comes in a later frame.
  player.Tick(4);
  // The order is the rule being checked: the controller is awake before the caller hears the id,
  // and Start follows both. The missing OnEnable and OnDisable leave no trace in the log.
  EXPECT_EQ(Result("table.concat(log, ',')"), "awake 0,opened 0,start");
  EXPECT_EQ(Result("ClubFramework.PanelManager.GetTextValue(p_loginCtrl.id, p_loginCtrl.title)"), "Welcome\n");
  // Panel 0, object 1: Awake registered the title first as 0 and the button second as 1. Swapping
  // these two lookups in Main.lua would make this cast fail.
  auto* button = PanelManager::GetBehaviour<engine::UI::Button>(0, 1);
  ASSERT_NE(button, nullptr);
  // Invoking the engine's own click event proves the whole way back: button, behaviour, then the
  // Lua closure given to AddButtonClick.
  button->GetOnClick().Invoke();
  EXPECT_EQ(Result("log[#log]"), "guest");
  EXPECT_EQ(Result("tostring(ClubFramework.PanelManager.Instance.IsUILoading)"), "false");
  Run(R"(ClubFramework.PanelManager.Instance:DestroyPanelByName("p_login"))");
  EXPECT_EQ(Result("log[#log]"), "destroy");
  // Once the panel is destroyed its id no longer resolves, and scripts get nil rather than a dead
  // object.
  EXPECT_EQ(Result("tostring(ClubFramework.PanelManager.GetLuaBehaviourByID(0))"), "nil");
}

// Reads and writes class members from Lua and compares the exact texts, including the error
// messages that scripts may see for bad calls.
TEST_F(PanelLuaTest, ScriptsSeeTheClassesSettingsAndErrors) {
  struct Case {
    const char* expression;
    const char* value;
  };
  // Each expression is evaluated with no panel open. That is why the list of active names is nil
  // rather than an empty list, and why the screen position for panel 5 falls back to 0. The select
  // call skips the first returned value and looks at the second.
  for (const Case& c : {
           Case{"ClubFramework.PanelManager.Instance == ClubFramework.PanelManager.GetInstance()", "true"},
           Case{"ClubFramework.PanelManager.HasInstance", "true"},
           Case{"TessorEngine.Utility.MonoBehaviourSingle_ClubFramework_PanelManager.b()", "check"},
           Case{"ClubFramework.PanelManager.Instance:GetActivePanelNames()", "nil"},
           Case{"ClubFramework.LuaBehaviour.INVALID_ID", "-1"},
           Case{"ClubFramework.PanelManager.GameEventID_Task_GuideObjActiveChange", "nil"},
           Case{"ClubFramework.PanelManager.callLuaFuncAdapter ~= nil", "true"},
           Case{"select(2, ClubFramework.PanelManager.GetUIPositionInScreen(5, 1, nil, nil))", "0"},
       }) {
    EXPECT_EQ(Result(c.expression), c.value) << c.expression;
  }
  // The event id reads as nil until something sets it. The assignment in Lua lands in the static
  // C++ field, with no copy kept on the script side.
  Run("ClubFramework.PanelManager.GameEventID_Task_GuideObjActiveChange = 9408");
  EXPECT_EQ(PanelManager::GameEventID_Task_GuideObjActiveChange, 9408);
  // A plain Lua function is converted to the delegate type on assignment. It gets the full panel
  // name and a boolean, so "p_login" shown gives "p_loginPanel" and true, joined to
  // "p_loginPaneltrue".
  Run("ClubFramework.PanelManager.Instance.onSetPanelActive = function(name, on) seen = name .. tostring(on) end");
  manager->ShowPanel("p_login", 1);
  EXPECT_EQ(Result("seen"), "p_loginPaneltrue");
  // Two different messages are possible. Here the show flag is missing and the arguments are
  // called invalid, while the next call is rejected for its number of arguments, which the message
  // quotes.
  EXPECT_EQ(ErrorOf("ClubFramework.PanelManager.Instance:ShowPanel('p_login')"),
            "invalid arguments to method: ClubFramework.PanelManager.ShowPanel");
  EXPECT_EQ(ErrorOf("ClubFramework.PanelManager.GetLuaBehaviourByName('a', 'b')"),
            "no overload for method takes '2' arguments");
  // The text is unescaped twice before SetTextValue sees it: four backslashes in C++ become two in
  // the Lua source and one in the Lua string. The method then meets a backslash followed by q,
  // which is not an escape it knows, and raises an error instead of storing the text.
  const std::string badEscape = ErrorOf("ClubFramework.PanelManager.SetTextValue(0, 0, 'bad \\\\q')");
  EXPECT_NE(badEscape.find("Unrecognized escape"), std::string::npos) << badEscape;
}

// The host list of texts that dropdowns and the store take: scripts build and read it.
TEST_F(PanelLuaTest, ScriptsBuildTheHostListOfTexts) {
  // Insert counts from zero as the host list does, not from one as Lua tables do. Adding "one" and
  // "two" and inserting at 0 gives zero, one, two.
  Run(R"(
    texts = System.Collections.Generic.List_string.New()
    texts:Add("one") texts:Add("two") texts:Insert(0, "zero")
  )");
  EXPECT_EQ(Result("texts.Count"), "3");
  EXPECT_EQ(Result("texts[0] .. texts[2]"), "zerotwo");
  // In Lua "and" yields its second operand when the first is true, so the answer 2 proves both
  // that "one" is contained and that "two" sits at index 2.
  EXPECT_EQ(Result("texts:Contains('one') and texts:IndexOf('two')"), "2");
  // The list is not a Lua table, so table.concat needs the copy made by ToTable.
  EXPECT_EQ(Result("table.concat(texts:ToTable(), ',')"), "zero,one,two");
  EXPECT_EQ(Result("tostring(texts)"), "System.Collections.Generic.List_string");
  // The colon passes the list itself as argument 1, which makes the wrong value argument 2 in the
  // message.
  EXPECT_EQ(ErrorOf("texts:Add({})"), "bad argument #2 to 'Add' (string expected, got table)");
}

// A panel whose Lua table is missing entirely still opens, with every call skipped.
TEST_F(PanelLuaTest, AMissingLuaTableIsSkipped) {
  // Only the panel's table goes. The controller p_loginCtrl still exists, but the manager does not
  // reach it without that table.
  Run("p_loginPanel = nil");
  // The start value is neither a real id, which begins at 0, nor the -1 of a failed opening, so a
  // callback that does not run would show up.
  int id = -2;
  manager->ShowPanel("p_login", 1, System::Action_int([&id](std::int32_t got) { id = got; }));
  // Runs the frames in which Start would be due, so that call is covered by the checks for errors
  // and exceptions as well.
  player.Tick(2);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "LuaBehaviour"), 0u);
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

}  // namespace
}  // namespace club::test

namespace club::test {
namespace {

// The registrations keep the design's order: the lists below are what scripts and later binding
// tables rely on (a later member joins at its place, never at the end).
TEST_F(PanelLuaTest, RegistrationsKeepTheirOrderAndBases) {
  // Reads the registered names from the Lua state's own tables, so a member that is added, lost or
  // moved in the bindings fails here even if no script uses it.
  const bridge::LuaState& state = *lua->GetState();
  EXPECT_EQ(bridge::conformance::BaseName(state, "ClubFramework.PanelManager"),
            "TessorEngine.Utility.MonoBehaviourSingle<ClubFramework.PanelManager>");
  EXPECT_EQ(bridge::conformance::BaseName(state, "ClubFramework.LuaBehaviour"), "engine.MonoBehaviour");
  const std::vector<std::string> single =
      bridge::conformance::Names(state, "TessorEngine.Utility.MonoBehaviourSingle<ClubFramework.PanelManager>");
  // The list follows the same pattern as the larger ones below: the collector, the functions with
  // the two operators last, then the properties.
  EXPECT_EQ(single, (std::vector<std::string>{"__gc", "a", "b", "c", "d", "e", "ReleaseSingle", "GetInstance", "Create",
                                              "Release", "__eq", "__tostring", "HasInstance", "IsReleased", "IsAlive",
                                              "Instance"}));
  const std::vector<std::string> panel = bridge::conformance::Names(state, "ClubFramework.PanelManager");
  const std::vector<std::string> head{"__gc", "GetLuaBehaviourByID", "GetLuaBehaviourByID2", "GetLuaBehaviourByID3",
                                      "GetLuaBehaviourByName", "AddLuaBehaviour", "Initialize", "DestroyAllPanel",
                                      "DestroyPanel", "HideAllPanel", "ShowPanel", "ShowPanelByID"};  // the bridge's collector first
  // Must stop the test when it fails, because the range built below takes head.size() elements
  // from panel and would run past the end of a shorter list.
  ASSERT_GE(panel.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(panel.begin(), panel.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(panel.back(), "IsUILoading");
  const std::vector<std::string> behaviour = bridge::conformance::Names(state, "ClubFramework.LuaBehaviour");
  // Guards the index 1 below; index 0 holds the collector, so the first function of the class is
  // at 1.
  ASSERT_GE(behaviour.size(), 2u);
  EXPECT_EQ(behaviour[1], "CheckClick");
  EXPECT_EQ(behaviour.back(), "canvas_type");
  // The whole lists: the collector, the functions (the operators last), then the properties.
  EXPECT_EQ(panel, (std::vector<std::string>{
      "__gc", "GetLuaBehaviourByID", "GetLuaBehaviourByID2", "GetLuaBehaviourByID3", "GetLuaBehaviourByName",
      "AddLuaBehaviour", "Initialize", "DestroyAllPanel", "DestroyPanel", "HideAllPanel", "ShowPanel",
      "ShowPanelByID", "LoadPrefabid", "CallLuaLoadUI", "GetActivePanelNames", "GetCanvasWidth",
      "GetCanvasHeight", "DestroyPanelByName", "RegisterWidgetActiveNotice", "UnregisterWidgetActiveNotice",
      "RegisterImageGrayNotice", "UnregisterImageGrayNotice", "IsPanelFading", "SetButtonEnable",
      "SetButtonValue", "GetButtonValue", "ButtonAddClick", "ButtonRemoveClick", "CloneGameObject",
      "GetPanelCloneGameObject", "GetDOTweenAnimation", "DOTweenAnimationPlayMove",
      "SetDOTweenAnimationPlayMove", "DOTweenAnimationPlayMove_Type", "DOTweenBezierAnimationPlayMove",
      "DOTweenAnimationPlayScale", "DOTweenAnimationPlayEnd", "DOTweenAnimationPlayText",
      "DOTweenAnimationPlayFade", "DOTweenAnimationPlayFade_Type", "DOTweenAnimationPlay",
      "DOTweenAnimationPlayAll", "DOTweenAnimationRewind", "DOTweenAnimationRewindAll",
      "DOTweenAnimationPlayForward", "DOTweenAnimationPlayBackwards", "RemoveAllOnComplete", "SetOnComplete",
      "SetOnPlay", "InitDropdownValue", "GetCurDropdowmValue", "AddDropdownChange", "RemoveDropdownChange",
      "SetExButtonEnable", "SetExButtonValue", "GetExButtonValue", "ExButtonAddClick", "ExButtonRemoveClick",
      "SetHpBarFollowItem", "ClearFollowItem", "GetObjPositionY", "GetObjPositionX", "SetObjPosition",
      "SetObjRelativePosition", "SetObjPositionByTemplate", "SetObjSize", "SetObjRotation",
      "SetObjRotationAbsolute", "SetObjOffset_X", "ResetObj", "SetObjName", "SetObjFirstSibling",
      "SetObjLastSibling", "SetSiblingIndex", "SetCanvasAlpha", "SetGridLayoutGroupSpacing",
      "GetGridLayoutGroupSpacing", "SetIcon", "SetWebTexture", "SetGrey", "ClearWebTexture", "SetImageValue",
      "SetImageValueAndResize", "SetNativeSize", "GetImageAtlas", "SetImageFillAmount", "SetImageColor",
      "SetImageRaycastTarget", "SetImageAlphaHitTestMinimumThreshold", "SetImageGray",
      "SetMaterialAttributeValueByName", "SetMaterial", "SetImageAlpha", "SetImageEnable", "ClearImageRef",
      "SetInputFieldValue", "SetInputLimit", "SetInputType", "SelectInputAll", "GetInputFieldValue",
      "OnValueChanged", "RemoveValueChanged", "SetParticle", "SetParticleScale", "SetParticlePos",
      "PlayParticle", "SetMaterialAttribute", "RemoveParticleAllChildren", "SetLocalScale", "SetLocalRotation",
      "SetLocalPosition", "GetLocalPosition", "SetSizeDelta", "GetSizeDelta", "GetAnchoredPosition",
      "SetAnchoredPosition", "SetOffsetMin", "GetOffsetMin", "SetOffsetMax", "GetOffsetMax", "StopMovement",
      "AddScrollRectChange", "RemoveScrollValueChanged", "SetScrollRectVertical", "SetScrollRectHorizontal",
      "SetSliderValue", "SetSliderMinValue", "SetSliderMaxValue", "GetSliderValue", "GetSliderMinValue",
      "GetSliderMaxValue", "AddSliderChange", "RemoveSliderChange", "ChangeSliderValue", "DeleteSpine",
      "SetSpine", "SetSpineSkin", "SpinePlay", "SpinePlay2", "SpinePlayFunc", "SpineStop", "PlaySpineFadeIn",
      "SetSpineGray", "SetAnimationMix", "GetAnimEndTime", "SetTextValue", "SetTextValueAutoSize",
      "GetTextValue", "GetTextLength", "SetTextColor", "SetTextAlignment", "GetTextPreferredWidth", "SetRT",
      "SetTexture", "SetGray", "SetGrayValu", "SetGrayColor", "SetMaterialAttributeByAttributeName",
      "SetTextureMaterial", "SetMatRT", "ClearTexrueRef", "SetToggleEnable", "SetToggleisOn", "GetToggleValue",
      "AddToggleChange", "RemoveToggleChange", "SetParent", "SetActive", "GetActive", "GetPath",
      "GetPanelComponent", "InitWarpContent", "InitWarpMultiContent", "ClearWarpMultiContent", "SetViewCount",
      "InitWarpLoopContent", "ClearWarpLoopContent", "SetWarpLoopContentIndex", "RemoveItem", "InsertItem",
      "JumpToIndex", "JumpToIndexNew", "JumpToIndex_Bottom_MultiWarp", "JumpToPosByPercent",
      "RemoveItemBydataIndex", "InsertItemBytemplateIdx", "OnValueChangeVec3", "OnChangeArrangement",
      "GetMousePos", "GetUIMousePos", "GetUIPosition", "GetUIPositionInCanvas", "GetUIPositionInScreen",
      "GetUI3DPosition", "SetUIPosition", "SetUIRootScale", "SetUIScale", "SetUIScaleWithGameView", "SetUISize",
      "GetUISize", "SetUIRotation", "SetUIAnchorType", "SetUIPos_Size", "SetSibling_Index", "DestroyGameObject",
      "PlayBaseResAnim", "StopBaseResAnim", "PlayResAnim", "SetEventClickDown", "DelEventClickDown",
      "SetEventClickUp", "DelEventClickUp", "SetEventClickEnter", "DelEventClickEnter", "SetEventClickExit",
      "DelEventClickExit", "SetEventClick", "DelEventClick", "SetEventBeginDrag", "DelEventBeginDrag",
      "SetEventDrag", "DelEventDrag", "SetEventEndDrag", "DelEventEndDrag", "SetEventSelect", "DelEventSelect",
      "GetComponent", "__eq", "__tostring", "GameEventID_Task_GuideImageGrayChange",
      "GameEventID_Task_GuideObjActiveChange", "callLuaFuncAdapter", "onSetPanelActive", "getCameraScale",
      "getGetHeadPosition", "OutFactoryLog", "uiControlFunc", "IsUILoading"
  }));
  // One collector, 228 functions counting the two operators, and 9 properties. When a member is
  // added, this sum has to change together with the list above.
  EXPECT_EQ(panel.size(), 1u + 228u + 9u);
  // Again the collector, 45 functions ending with the two operators, and 9 properties from
  // GameEventID_Game_UIFadePlay to canvas_type, 55 names in all.
  EXPECT_EQ(behaviour, (std::vector<std::string>{
      "__gc", "CheckClick", "IsFading", "Update", "GetObjById", "AddObj", "ClearObjs", "ClearClick",
      "PanelClear", "SetImageSprite", "IsImageSpriteCorrect", "GetGameObjectById", "AddButtonClick",
      "AddExButtonClick", "RemoveButtonClick", "RemoveExButtonClick", "AddToggleChange", "RemoveToggleChange",
      "InitDropdownView", "AddDropDownChange", "RemoveDropDownChange", "AddSliderChange", "RemoveSliderChange",
      "OnValueChanged", "RemoveOnValueChanged", "GetBehaviour", "AddBehaviour", "InitWarpContent",
      "SetViewCount", "InitWarpMultiContent", "ClearWarpMultiContent", "InitWarpLoopContent",
      "ClearWarpLoopContent", "SetWarpLoopContentMoveDuration", "SetWarpLoopContentIndex", "InsertItem",
      "SetWarpContentCellSize", "RemoveItem", "JumpToIndex", "JumpToIndexNew", "JumpToIndex_Bottom_MultiWarp",
      "JumpToPosByPercent", "InsertItemBytemplateIdx", "RemoveItemBydataIndex", "__eq", "__tostring",
      "GameEventID_Game_UIFadePlay", "GameEventID_Game_UIShowClose", "INVALID_ID", "OutLog", "PanelId",
      "auto_remove", "delete_time", "close_time", "canvas_type"
  }));
  EXPECT_EQ(behaviour.size(), 1u + 45u + 9u);
}

// The single-instance members as scripts reach them through the panel manager's class.
TEST_F(PanelLuaTest, TheSingleInstanceMembersThroughThePanelManagersClass) {
  // Create is called although the instance exists. It logs an error, yet still returns that
  // instance and runs the callback before it returns, so got can be compared at once. S reaches
  // the generic base class by a name in which underscores replace the brackets and the dot.
  Run(R"(
    PM = ClubFramework.PanelManager
    S = TessorEngine.Utility.MonoBehaviourSingle_ClubFramework_PanelManager
    first = PM.Instance
    got = nil
    again = PM.Create(function(m) got = m end)
  )");
  EXPECT_EQ(Result("again == first and got == first"), "true");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "ClubFramework.PanelManager is Init before Create"), 1u);
  // "a" forgets the cached reference; Instance finds the same object in the scene again.
  EXPECT_EQ(Result("PM.a()"), "check");
  EXPECT_EQ(Result("PM.HasInstance"), "false");
  EXPECT_EQ(Result("S.c()"), "check");
  // The order inside the expression counts: reading Instance finds the object and caches it, and
  // only then does HasInstance become true.
  EXPECT_EQ(Result("PM.Instance == first and PM.HasInstance"), "true");
  EXPECT_EQ(Result("PM.c()"), "");
  // Nothing cached: ReleaseSingle does nothing.
  Run("PM.a() PM.ReleaseSingle()");
  // Since nothing was released, the class is not marked as released, and the next read finds the
  // same object once more.
  EXPECT_EQ(Result("PM.IsReleased"), "false");
  EXPECT_EQ(Result("PM.Instance == first"), "true");
  // These bindings count every value passed. With the dot the number 1 is the extra argument; with
  // the colon in the next call it is PM itself.
  EXPECT_EQ(ErrorOf("PM.GetInstance(1)"), "no overload for method takes '1' arguments");
  EXPECT_EQ(ErrorOf("PM:ReleaseSingle()"), "no overload for method takes '1' arguments");
  // Inherited methods are reported under the base class that registers them, whereas the read-only
  // property below is reported under the class the script used.
  EXPECT_EQ(ErrorOf("PM.Create(nil, nil)"),
            "invalid arguments to method: TessorEngine.Utility.MonoBehaviourSingle<ClubFramework.PanelManager>.Create");
  EXPECT_EQ(ErrorOf("PM.Create(5)"),
            "bad argument #1 to 'Create' (System.Action_ClubFramework_PanelManager expected, got number)");
  EXPECT_EQ(ErrorOf("PM.Instance = nil"), "property ClubFramework.PanelManager.Instance is read-only");

  // Released: nil and the error on every read, twice from Create, no callback.
  Run("PM.Release(first)");
  // The counts below are running totals over the whole test: two reads make 2, and the two errors
  // from Create raise it to 4.
  const std::string released = "SingletonMonoBehaviour<PanelManager> is Released.";
  EXPECT_EQ(Result("tostring(PM.Instance) .. tostring(PM.GetInstance())"), "nilnil");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, released), 2u);
  // got still holds the instance from the first Create, so it is set to nil first; otherwise a
  // callback that did not run could not be told from one that did.
  Run("got = nil made = PM.Create(function(m) got = 'called' end)");
  EXPECT_EQ(Result("tostring(made) .. tostring(got)"), "nilnil");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, released), 4u);
  EXPECT_EQ(Result("tostring(PM.IsReleased) .. tostring(S.IsAlive)"), "truefalse");
  EXPECT_EQ(Result("S.d()"), "") << "nothing is cached any more";
}

// "d" keeps the panel manager alive but every later read of Instance gives nil.
TEST_F(PanelLuaTest, DMarksTheSingleInstanceReleased) {
  EXPECT_EQ(Result("ClubFramework.PanelManager.d()"), "check");
  EXPECT_EQ(Result("tostring(ClubFramework.PanelManager.Instance)"), "nil");
  EXPECT_EQ(Result("ClubFramework.PanelManager.IsReleased"), "true");
  // Scripts can no longer get the object, so its state is read through the pointer taken in SetUp.
  EXPECT_FALSE(manager->IsDestroyed());
}

// The calling conventions of the panel manager's class as scripts meet them.
TEST_F(PanelLuaTest, ArgumentKindsCountsAndDefaults) {
  // Four arguments: the canvas layer 0.
  Run("PM = ClubFramework.PanelManager M = PM.Instance M:ShowPanel('p_login', 1, function(id) opened = id end)");
  player.Tick(2);
  EXPECT_EQ(Result("opened"), "0");
  // What comes back is the object's index within panel 0, not the component. Every later call
  // names the widget by this pair of panel id and index.
  Run("title = PM.GetPanelComponent(0, 'Text', 'title')");
  struct Case {
    const char* call;
    const char* error;
  };
  // The cases cover a missing value, an extra argument counted together with the receiver (M and 1
  // make 2), missing places for returned values, and nil where a boolean is needed: nil is not
  // taken as false.
  for (const Case& c : {
           Case{"PM.SetSliderMinValue(1, 2)", "invalid arguments to method: ClubFramework.PanelManager.SetSliderMinValue"},
           Case{"M:HideAllPanel(1)", "no overload for method takes '2' arguments"},
           Case{"PM.GetSizeDelta(0, title)", "invalid arguments to method: ClubFramework.PanelManager.GetSizeDelta"},
           Case{"PM.SetToggleisOn(0, title, nil)", "boolean expected, got nil"},
       }) {
    // Compares a part of the message, so a case may leave out the words around it. When a check
    // fails the call is run a second time to print its error, so a case must be repeatable.
    EXPECT_NE(ErrorOf(c.call).find(c.error), std::string::npos) << c.call << ": " << ErrorOf(c.call);
  }
  // The two nils hold the places of the values to be filled in, and the method returns just those
  // two. The '#' form of select counts the results, even ones that are nil.
  EXPECT_EQ(Result("select('#', PM.GetSizeDelta(0, title, nil, nil))"), "2");
  // A number is accepted where a text is expected and is stored as Lua writes it.
  Run("PM.SetTextValue(0, title, 12)");
  EXPECT_EQ(Result("PM.GetTextValue(0, title)"), "12");
  // -1 as an unsigned id is 4294967295: the notice registered under that id goes.
  PanelManager::GameEventID_Task_GuideObjActiveChange = 9408;
  int notices = 0;
  TessorEngine::ClientEvents::ClientEventManager::Instance()->AddListener(
      9408, TessorEngine::ClientEvents::ClientEventManager::EventDelegate(
                [&notices](TessorEngine::ClientEvents::ClientEvent&) { ++notices; }));
  // The id used to register is not the panel's own id 0, and hiding the title still sends one
  // event.
  Run("M:RegisterWidgetActiveNotice(4294967295, 'title') M:SetActive(0, title, false)");
  EXPECT_EQ(notices, 1);
  // Converted to 32 unsigned bits, -1 is 4294967296 - 1 = 4294967295, the id registered above. The
  // count staying at 1 shows that the entry was removed.
  Run("M:UnregisterWidgetActiveNotice(-1, 'title') M:SetActive(0, title, true)");
  EXPECT_EQ(notices, 1);
  // The adapter can be cleared; equality is identity.
  Run("PM.callLuaFuncAdapter = nil");
  EXPECT_EQ(Result("tostring(PM.callLuaFuncAdapter)"), "nil");
  // Nil from Lua clears the static field itself, so C++ sees a null adapter too.
  EXPECT_EQ(PanelManager::callLuaFuncAdapter, nullptr);
  // The panel is still open, so the adapter is put back before any later call into Lua.
  PanelManager::callLuaFuncAdapter = lua;
  // Two reads of the same object compare equal, while the behaviour of panel 0 is a different
  // object although it belongs to the same manager.
  EXPECT_EQ(Result("M == PM.GetInstance()"), "true");
  EXPECT_EQ(Result("M == PM.GetLuaBehaviourByID(0)"), "false");
}

}  // namespace
}  // namespace club::test
