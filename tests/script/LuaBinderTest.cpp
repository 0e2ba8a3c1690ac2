// The binder's module tree: which tables and callback constructors it registers, in which order and
// under which dotted paths, and that the sample game's scripts name only what is there.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "startup/LuaBinder.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

// Everything the binder registers, once, in its order: the tables (classes, static libraries,
// enumerations) and the callback constructors, by the dotted path scripts reach them at. Where a
// class name is also a module, the constructors follow under the class's path.
const std::vector<std::string> kWholeList = {
    // The global module. (The bridge library's own log and profiler libraries would come first:
    // this host's bridge has none; scripts log through engine.Debug and LogUtils.)
    "Util", "Lua2CsBridge", "NetManagertoLua", "LocalDatabaseManager", "OrvaneCoinParticleSystem", "LogUtils",
    "FaceUnityManager", "AgoraManager", "CustomSDK", "YQPassportResult", "YQUser", "YQSocialUser",
    "AccountSdkEnum",
    // The classes that own a callback type hold its constructor in their own table too.
    "SpinRoot", "SpinRoot.OnFinishCallback", "OrvaneScrollNumberAnimationScript", "OrvaneNumberConverter",
    "OrvaneAniFinishHandler", "OrvaneAniFinishHandler.OnFinishCallback", "OrvaneUIGameObjectHandler",
    "CustomSDK_Utils", "PigIcon", "PigVedio", "CustomSDK_Passport", "YQPlayer", "UIListView", "UIPageDotMgr",
    "Vibration", "UIRecycleScrollViewAssister", "QGradBlurAnim", "CoinAnimationCSMonoBehaviour",
    "OrvaneScrollViewHasJunpScript", "UIPageView", "YQKVObject", "OrvanePressAndDragScript",
    "OrvanePressAndDragScript.OnDragEventHandler", "YQResult", "AdManager", "PermissionManager", "RobotVideo",
    "CustomSDK_Push", "AppTrackingTransparencyRequest", "OrvaneAVComponentScript", "SpineFontComponent",
    "SystemShareManager", "LayerOrder", "OrvaneUIDragerScript", "PlatformManager", "ServiceManager",
    "ServiceManager.ServiceDelegate", "CustomSDK_Event", "ParticleSystemPlayer", "LoadWebImageMgr",
    "LoadWebVideoMgr", "CustomSDK_facebook", "IAPManager", "CustomProduct",
    // The store package's product that the purchase manager lists and hands to the scripts.
    "sdk.Product", "sdk.ProductDefinition", "sdk.ProductMetadata", "OrvaneDynamicLayer",
    "SingletonBase_SystemShareManager",
    // The newcomer guide's overlay, which the sample game's first-run guide drives.
    "MaskImage",
    // The list types that the UI components' fields take.
    "List_int", "List_float", "List_AnimationCurve", "List_CharRegion",
    // The value-tweening package's modules come here; no script of the game tweens values through
    // the host yet, so there is none.
    // The engine: what the scripts and the panel operations use.
    "engine.Object", "engine.GameObject", "engine.Component", "engine.Transform", "engine.RectTransform",
    "engine.Behaviour", "engine.MonoBehaviour", "engine.Time", "engine.Application", "engine.Screen",
    "engine.Debug", "engine.PlayerPrefs", "engine.LogType", "engine.TextAnchor", "engine.WebForm",
    "engine.JavaClass", "engine.JavaObject", "engine.UI.Graphic", "engine.UI.MaskableGraphic",
    "engine.UI.Text", "engine.UI.Image", "engine.UI.RawImage", "engine.UI.Selectable", "engine.UI.Button",
    "engine.UI.Toggle", "engine.UI.CanvasGroup",
    // The framework; the panel manager's table of control factories comes with it.
    "ClubFramework.LuaBehaviour", "ClubFramework.GameManager", "ClubFramework.LuaManager",
    "ClubFramework.Dictionary_string_UIControlFunc", "ClubFramework.PanelManager",
    // The network manager: the class, and under the same path its callback constructors.
    "QVNetwork.NetManager", "QVNetwork.NetManager.MsgStreamCallbackDelegate",
    "QVNetwork.NetManager.MsgLuaCallbackDelegate", "QVNetwork.NetManager.MsgCallbackDelegate",
    // Client events, HTTP and the single-instance bases of the managers.
    "TessorEngine.ClientEvents.ClientEvent", "TessorEngine.ClientEvents.ClientEventHelper",
    "TessorEngine.ClientEvents.ClientEventManager",
    "TessorEngine.ClientEvents.ClientEventManager.EventDelegate", "TessorEngine.Http.HttpAccessorManager",
    "TessorEngine.Http.HttpAccessor", "TessorEngine.Http.HttpAccessor.ResponseDelegate",
    "TessorEngine.Utility.MonoBehaviourSingle_ClubFramework_PanelManager",
    "TessorEngine.Utility.MonoBehaviourSingle_FaceUnityManager",
    "TessorEngine.Utility.MonoBehaviourSingle_AgoraManager",
    "TessorEngine.Utility.MonoBehaviourSingle_Tessor_Common_ObjectManager",
    "TessorEngine.Utility.MonoBehaviourSingle_AdManager",
    "TessorEngine.Utility.MonoBehaviourSingle_PermissionManager",
    "TessorEngine.Utility.MonoBehaviourSingle_LoadWebImageMgr",
    "TessorEngine.Utility.MonoBehaviourSingle_LoadWebVideoMgr",
    "TessorEngine.Utility.MonoBehaviourSingle_IAPManager",
    // The video call SDK's module: its engine, its video surface, the surface's callback constructor.
    "agora_gaming_rtc.IRtcEngine", "agora_gaming_rtc.VideoSurface", "agora_gaming_rtc.OnTextureSizeModifyHandler",
    // Pooled objects and the game socket.
    // The instance's callback constructor is in its class table and again, under the same path, in
    // the sub-table; the live list of a type's instances comes with the class.
    "Tessor.Common.ObjectType", "Tessor.Common.ObjectInstance",
    "Tessor.Common.ObjectInstance.ObjectLoadedComplete", "Tessor.Common.List_Tessor_Common_ObjectInstance",
    "Tessor.Common.ObjectManager", "Tessor.Common.ObjectManager.State",
    "Tessor.Common.ObjectInstance.ObjectLoadedComplete", "Tessor.Engine.QVNetwork.GameSocketClient",
    // The general callback constructors, named by their shape, then the collection types.
    "System.Action", "System.Action_int", "System.Action_float", "System.Action_bool", "System.Action_string",
    "System.Action_int_int", "System.Action_int_int_int", "System.Action_float_float",
    "System.Action_int_string", "System.Action_string_string", "System.Action_GameObject",
    "System.Action_Texture2D", "System.Func_bool", "System.Func_int", "System.Func_float",
    "System.Func_string",
    "System.Func_RecycleScrollView_OrvaneListViewTwo_int_RecycleScrollView_OrvanelistVItem2",
    "System.Action_RecycleScrollView_OrvaneListViewTwo_RecycleScrollView_OrvanelistVItem2",
    "System.Action_RecycleScrollView_OrvanelistVItem2_object", "System.Action_YQResult",
    "System.Action_YQPassportHandlerType_YQPassportResult", "System.Action_YQSize",
    "System.Collections.Generic.Dictionary_string_object", "System.Collections.Generic.Dictionary_string_string",
    "System.Collections.Generic.List_GameObject", "System.Collections.Generic.List_string",
    "System.Collections.Generic.List_CustomProduct", "System.Collections.Generic.List_Product",
    "System.Collections.Generic.ReadOnlyList_Product",
    "System.Collections.Generic.Dictionary_string_GameObject",
    // The video-player package's one class and the event kinds and error codes its scripts read.
    "video.MediaPlayer", "video.EventType", "video.ErrorCode",
    // The recycling list view, with its settings' enumerations and list types.
    "RecycleScrollView.OrvaneListViewTwo", "RecycleScrollView.OrvanelistVItem2",
    "RecycleScrollView.OrvaneItemPrefabConfInfo", "RecycleScrollView.OrvaneLVInitParam",
    "RecycleScrollView.ClickEventListener", "RecycleScrollView.ListArrangement",
    "RecycleScrollView.ItemCorner", "RecycleScrollView.List_OrvanelistVItem2",
    "RecycleScrollView.List_OrvaneItemPrefabConfInfo", "com.Tarvos.plugin.tools.UnityPluginTools",
    // Modules named after classes, with the constructors of the classes' callback types (for the
    // classes bound above, again under the path their table already holds them at).
    "UIWarpContent", "UIWarpContent.OnInitializeItem", "UIWarpMultiContent",
    "UIWarpMultiContent.OnInitializeItem", "UIWarpLoopContent", "UIWarpLoopContent.OnInitializeItem",
    "UIWarpLoopContent.OnSelectIndex", "SpinRoot.OnFinishCallback", "OrvaneAniFinishHandler.OnFinishCallback",
    "OrvanePressAndDragScript.OnDragEventHandler", "ServiceManager.ServiceDelegate"};

// The entries of the list whose binding tables are not built yet. Shrink it as they land.
const std::set<std::string> kNotBuiltYet = {};

std::vector<std::string> Built() {
  std::vector<std::string> built;
  for (const std::string& entry : kWholeList) {
    if (!kNotBuiltYet.contains(entry)) built.push_back(entry);
  }
  return built;
}

std::string Lines(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += "  " + entry + "\n";
  return text;
}

class LuaBinderTest : public ScriptFixture {};

// A fresh state after Bind holds exactly the built part of the list, in the list's order: a table
// left out, added without a place in the list, or registered out of turn fails here.
TEST_F(LuaBinderTest, RegistersTheBuiltPartOfTheWholeListInOrder) {
  for (const std::string& entry : kNotBuiltYet) {
    EXPECT_NE(std::find(kWholeList.begin(), kWholeList.end(), entry), kWholeList.end()) << entry;
  }
  bridge::LuaState state;
  const std::size_t before = state.GetRegistrationOrder().size();
  ClubFramework::LuaBinder::Bind(state);
  const std::vector<std::string> registered(state.GetRegistrationOrder().begin() + static_cast<std::ptrdiff_t>(before),
                                            state.GetRegistrationOrder().end());
  const std::vector<std::string> expected = Built();
  const auto [mismatch, _] = std::mismatch(registered.begin(), registered.end(), expected.begin(), expected.end());
  const std::size_t at = static_cast<std::size_t>(mismatch - registered.begin());
  EXPECT_EQ(registered, expected) << "first difference at entry " << at << " ("
                                  << (at < registered.size() ? registered[at] : "(end)") << " registered, "
                                  << (at < expected.size() ? expected[at] : "(end)") << " expected); registered:\n"
                                  << Lines(registered);
}

// In the state that the Lua manager's start-up binds, every entry is at its path: tables are class
// tables, constructors turn a Lua function into a callback object.
TEST_F(LuaBinderTest, EveryEntryIsReachableAtItsPathAfterTheStartUp) {
  WriteScript("Main.lua", "function Main() end");
  Start();
  bridge::LuaState& state = *lua->GetState();
  lua_State* L = state.GetMain();
  std::set<const void*> classTables;
  for (const bridge::ClassInfo* cls : state.GetClasses()) classTables.insert(cls->tablePointer);
  const std::vector<std::string>& order = state.GetRegistrationOrder();
  const std::vector<std::string> expected = Built();
  EXPECT_NE(std::search(order.begin(), order.end(), expected.begin(), expected.end()), order.end())
      << "the start-up's registration does not hold the binder's list; it holds:\n"
      << Lines(order);
  for (const std::string& path : expected) {
    state.PushGlobal(L, path);
    if (lua_type(L, -1) == LUA_TFUNCTION) {
      lua_getglobal(L, "print");
      const int status = lua_pcall(L, 1, 1, 0);
      EXPECT_EQ(status, 0) << path << ": " << (status != 0 ? lua_tostring(L, -1) : "");
      EXPECT_EQ(lua_type(L, -1), LUA_TUSERDATA) << path << " built no callback";
    } else {
      EXPECT_EQ(lua_type(L, -1), LUA_TTABLE) << path << " is missing";
      EXPECT_TRUE(classTables.contains(lua_topointer(L, -1))) << path << " is no bound table";
    }
    lua_pop(L, 1);
  }
  EXPECT_EQ(lua_gettop(L), 0);
}

// The host tables that the sample game's scripts name (directly or through a local alias such as
// `local PM = ClubFramework.PanelManager`) are all registered: a script naming a member the binder
// lacks would fail only when that line runs.
TEST_F(LuaBinderTest, TheSampleScriptsNameOnlyRegisteredMembers) {
  WriteScript("Main.lua", "function Main() end");
  Start();
  bridge::LuaState& state = *lua->GetState();
  std::set<std::string> roots;
  for (const std::string& path : state.GetRegistrationOrder()) roots.insert(path.substr(0, path.find('.')));
  const std::regex alias(R"(local\s+([A-Za-z_]\w*)\s*=\s*([A-Za-z_][\w.]*)\s*(?:\n|$))");
  const std::regex dotted(R"((^|[^\w.:])([A-Za-z_]\w*(?:\.[A-Za-z_]\w*)+))");
  std::map<std::string, std::string> uses;  // path -> the file that names it
  for (const auto& item : std::filesystem::recursive_directory_iterator(CLUB_SAMPLE_LUA_DIR)) {
    if (item.path().extension() != ".lua") continue;
    std::ifstream in(item.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    std::map<std::string, std::string> aliases;
    for (std::sregex_iterator it(code.begin(), code.end(), alias), end; it != end; ++it) {
      const std::string target = (*it)[2];
      if (roots.contains(target.substr(0, target.find('.')))) aliases[(*it)[1]] = target;
    }
    for (std::sregex_iterator it(code.begin(), code.end(), dotted), end; it != end; ++it) {
      std::string path = (*it)[2];
      const std::string root = path.substr(0, path.find('.'));
      if (aliases.contains(root)) path = aliases[root] + path.substr(root.size());
      if (roots.contains(path.substr(0, path.find('.')))) uses[path] = item.path().filename().string();
    }
  }
  EXPECT_TRUE(uses.contains("engine.Debug.Log")) << "the scan found no engine use";
  EXPECT_TRUE(uses.contains("ClubFramework.PanelManager.GetPanelComponent")) << "the scan missed an alias";
  for (const auto& [path, file] : uses) {
    EXPECT_EQ(Result("select(2, pcall(function() return " + path + " ~= nil end))"), "true")
        << file << " names " << path;
  }
}

}  // namespace
}  // namespace club::test
