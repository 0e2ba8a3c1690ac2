#include <memory>

#include "panels/PanelManager.h"
#include "panels/UIConfigManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/bridge/Conformance.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

using ClubFramework::PanelManager;

// The login panel of a small game: its life cycle and its guest button reach the Lua controller
// "p_loginCtrl" through the panel's table "p_loginPanel", through the real bindings.
class PanelLuaTest : public ScriptFixture {
 protected:
  void SetUp() override {
    PanelManager::ResetForTests();
    PanelManager::ResetClassStateForTests();
    ScriptFixture::SetUp();
    engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>();
    auto root = std::make_shared<ClubFramework::UIInfo>();
    root->canvas_count = 3;
    root->default_data = std::make_shared<ClubFramework::UIPanelInfo>();
    root->default_data->canvas_type = 1;
    ClubFramework::UIConfigManager::GetInstance()->Init(root);

    login = engine::GameObject::CreateTemplate("p_loginPanel");
    login->AddComponent<engine::RectTransform>();
    engine::GameObject* guest = engine::GameObject::Create("btnGuest", login.get());
    guest->AddComponent<engine::UI::Button>();
    engine::GameObject::Create("title", login.get())->AddComponent<engine::UI::Text>();
    PanelManager::panelLoader = [this](const std::string& name, PanelManager::PanelLoadCompletion done, std::int32_t,
                                       bool) {
      engine::GameObject* copy = name == "p_loginPanel" ? engine::Instantiate(login.get()) : nullptr;
      if (copy != nullptr) copy->SetName(name);
      done(name, copy);
    };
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
    Start();
    manager = PanelManager::Instance();
    manager->Initialize();
    PanelManager::callLuaFuncAdapter = lua;
  }
  void TearDown() override {
    PanelManager::ResetClassStateForTests();
    ClubFramework::UIConfigManager::GetInstance()->Init(nullptr);
    ScriptFixture::TearDown();
  }

  std::shared_ptr<engine::GameObject> login;
  PanelManager* manager = nullptr;
};

TEST_F(PanelLuaTest, LifeCycleAndClicksReachTheController) {
  Run(R"(
    local pm = ClubFramework.PanelManager.Instance
    pm:ShowPanel("p_login", 1, function(id) log[#log + 1] = "opened " .. id end)
  )");
  player.Tick(4);
  EXPECT_EQ(Result("table.concat(log, ',')"), "awake 0,opened 0,start");
  EXPECT_EQ(Result("ClubFramework.PanelManager.GetTextValue(p_loginCtrl.id, p_loginCtrl.title)"), "Welcome\n");
  auto* button = PanelManager::GetBehaviour<engine::UI::Button>(0, 1);
  ASSERT_NE(button, nullptr);
  button->GetOnClick().Invoke();
  EXPECT_EQ(Result("log[#log]"), "guest");
  EXPECT_EQ(Result("tostring(ClubFramework.PanelManager.Instance.IsUILoading)"), "false");
  Run(R"(ClubFramework.PanelManager.Instance:DestroyPanelByName("p_login"))");
  EXPECT_EQ(Result("log[#log]"), "destroy");
  EXPECT_EQ(Result("tostring(ClubFramework.PanelManager.GetLuaBehaviourByID(0))"), "nil");
}

TEST_F(PanelLuaTest, ScriptsSeeTheClassesSettingsAndErrors) {
  struct Case {
    const char* expression;
    const char* value;
  };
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
  Run("ClubFramework.PanelManager.GameEventID_Task_GuideObjActiveChange = 9408");
  EXPECT_EQ(PanelManager::GameEventID_Task_GuideObjActiveChange, 9408);
  Run("ClubFramework.PanelManager.Instance.onSetPanelActive = function(name, on) seen = name .. tostring(on) end");
  manager->ShowPanel("p_login", 1);
  EXPECT_EQ(Result("seen"), "p_loginPaneltrue");
  EXPECT_EQ(ErrorOf("ClubFramework.PanelManager.Instance:ShowPanel('p_login')"),
            "invalid arguments to method: ClubFramework.PanelManager.ShowPanel");
  EXPECT_EQ(ErrorOf("ClubFramework.PanelManager.GetLuaBehaviourByName('a', 'b')"),
            "no overload for method takes '2' arguments");
  const std::string badEscape = ErrorOf("ClubFramework.PanelManager.SetTextValue(0, 0, 'bad \\\\q')");
  EXPECT_NE(badEscape.find("Unrecognized escape"), std::string::npos) << badEscape;
}

// The host list of texts that dropdowns and the store take: scripts build and read it.
TEST_F(PanelLuaTest, ScriptsBuildTheHostListOfTexts) {
  Run(R"(
    texts = System.Collections.Generic.List_string.New()
    texts:Add("one") texts:Add("two") texts:Insert(0, "zero")
  )");
  EXPECT_EQ(Result("texts.Count"), "3");
  EXPECT_EQ(Result("texts[0] .. texts[2]"), "zerotwo");
  EXPECT_EQ(Result("texts:Contains('one') and texts:IndexOf('two')"), "2");
  EXPECT_EQ(Result("table.concat(texts:ToTable(), ',')"), "zero,one,two");
  EXPECT_EQ(Result("tostring(texts)"), "System.Collections.Generic.List_string");
  EXPECT_NE(ErrorOf("texts:Add({})"), "");
}

// A panel whose Lua table is missing entirely still opens, with every call skipped.
TEST_F(PanelLuaTest, AMissingLuaTableIsSkipped) {
  Run("p_loginPanel = nil");
  int id = -2;
  manager->ShowPanel("p_login", 1, System::Action_int([&id](std::int32_t got) { id = got; }));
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
  const bridge::LuaState& state = *lua->GetState();
  EXPECT_EQ(bridge::conformance::BaseName(state, "ClubFramework.PanelManager"),
            "TessorEngine.Utility.MonoBehaviourSingle<ClubFramework.PanelManager>");
  EXPECT_EQ(bridge::conformance::BaseName(state, "ClubFramework.LuaBehaviour"), "engine.MonoBehaviour");
  const std::vector<std::string> single =
      bridge::conformance::Names(state, "TessorEngine.Utility.MonoBehaviourSingle<ClubFramework.PanelManager>");
  EXPECT_EQ(single, (std::vector<std::string>{"__gc", "a", "b", "c", "d", "e", "ReleaseSingle", "GetInstance", "Create",
                                              "Release", "__eq", "__tostring", "HasInstance", "IsReleased", "IsAlive",
                                              "Instance"}));
  const std::vector<std::string> panel = bridge::conformance::Names(state, "ClubFramework.PanelManager");
  const std::vector<std::string> head{"__gc", "GetLuaBehaviourByID", "GetLuaBehaviourByID2", "GetLuaBehaviourByID3",
                                      "GetLuaBehaviourByName", "AddLuaBehaviour", "Initialize", "DestroyAllPanel",
                                      "DestroyPanel", "HideAllPanel", "ShowPanel", "ShowPanelByID"};  // the bridge's collector first
  ASSERT_GE(panel.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(panel.begin(), panel.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(panel.back(), "IsUILoading");
  const std::vector<std::string> behaviour = bridge::conformance::Names(state, "ClubFramework.LuaBehaviour");
  ASSERT_GE(behaviour.size(), 2u);
  EXPECT_EQ(behaviour[1], "CheckClick");
  EXPECT_EQ(behaviour.back(), "canvas_type");
}

}  // namespace
}  // namespace club::test
