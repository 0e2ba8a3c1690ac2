#include <memory>
#include <optional>
#include <string>

#include "bindings/framework/PanelWraps.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "script/LuaManager.h"

// An optional vector from Lua: nil is none, anything else reads as a vector.
template <>
struct bridge::Stack<std::optional<engine::Vector3>> {
  static bool Test(lua_State* L, LuaState& state, int idx) noexcept {
    return lua_type(L, idx) == LUA_TNIL || Stack<engine::Vector3>::Test(L, state, idx);
  }
  static std::optional<engine::Vector3> Get(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) == LUA_TNIL) return std::nullopt;
    return Stack<engine::Vector3>::Get(L, state, idx);
  }
  static void Push(lua_State* L, LuaState& state, const std::optional<engine::Vector3>& value) {
    if (!value) {
      lua_pushnil(L);
    } else {
      Stack<engine::Vector3>::Push(L, state, *value);
    }
  }
};

namespace club::bindings {

namespace {

using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;
using I = std::int32_t;
using Text = bridge::NullableString;

std::shared_ptr<bridge::StringArray> ActiveNames(PanelManager* manager) {
  std::shared_ptr<std::vector<std::string>> names = manager->GetActivePanelNames();
  if (!names) return nullptr;
  return std::make_shared<bridge::StringArray>(std::move(*names));
}

// Instance properties of a nil or destroyed manager read as a nil index.
PanelManager& Alive(PanelManager& manager) {
  if (manager.IsDestroyed()) throw engine::NullReferenceError("the object is null or has been destroyed");
  return manager;
}

}  // namespace

void ClubFramework_PanelManagerWrap::Register(bridge::LuaState& L) {
  using Single = TessorEngine::Utility::MonoBehaviourSingle<PanelManager>;
  L.RegisterDelegate<ClubFramework::PanelActiveDelegate>("System.Action_string_bool");
  L.RegisterDelegate<ClubFramework::CameraScaleDelegate>("ClubFramework.PanelManager.GetCameraScale");
  L.RegisterDelegate<ClubFramework::HeadPositionDelegate>("ClubFramework.PanelManager.GetHeadPosition");
  L.RegisterDelegate<ClubFramework::UIControlFactoryDelegate>("ClubFramework.PanelManager.UIControlFunc");
  bridge::RegisterDictionary<std::string, ClubFramework::UIControlFactoryDelegate>(
      L, "Dictionary_string_UIControlFunc", "ClubFramework.Dictionary_string_UIControlFunc");

  L.BeginClass<PanelManager, Single>("PanelManager", "ClubFramework.PanelManager");
  L.Function("GetLuaBehaviourByID", bridge::Fixed<[](I p) { return PanelManager::GetLuaBehaviourByID(p); }>);
  L.Function("GetLuaBehaviourByID2",
             bridge::Fixed<[](I p, I c) { return PanelManager::GetLuaBehaviourByID2(p, c); }>);
  L.Function("GetLuaBehaviourByID3",
             bridge::Fixed<[](I p, I c, I g) { return PanelManager::GetLuaBehaviourByID3(p, c, g); }>);
  L.Function("GetLuaBehaviourByName",
             bridge::Fixed<[](std::string name) { return PanelManager::GetLuaBehaviourByName(name); }>);
  L.Function("AddLuaBehaviour", bridge::Fixed<[](LuaBehaviour* b) { return PanelManager::AddLuaBehaviour(b); }>);
  L.Function("Initialize", bridge::Fixed<&PanelManager::Initialize>);
  L.Function("DestroyAllPanel", bridge::Fixed<&PanelManager::DestroyAllPanel>);
  L.Function("DestroyPanel", bridge::Fixed<[](PanelManager* m, std::string name) { m->DestroyPanel(name); }>);
  L.Function("HideAllPanel", bridge::Fixed<&PanelManager::HideAllPanel>);
  L.Function("ShowPanel",
             bridge::Overloads<bridge::Case<[](PanelManager* m, std::string name, I show, System::Action_int cb) {
                                 m->ShowPanel(name, show, cb, 0);
                               }>,
                               bridge::Case<[](PanelManager* m, std::string name, I show, System::Action_int cb,
                                               I canvas) { m->ShowPanel(name, show, cb, canvas); }>>);
  L.Function("ShowPanelByID", bridge::Fixed<[](PanelManager* m, I id, I show, System::Action_int cb) {
               m->ShowPanelByID(id, show, cb);
             }>);
  L.Function("LoadPrefabid", bridge::Fixed<[](PanelManager* m, I id, std::string name, System::Action_int cb,
                                               engine::GameObject* parent) { m->LoadPrefabid(id, name, cb, parent); }>);
  L.Function("CallLuaLoadUI", bridge::Fixed<[](PanelManager* m, std::string name) { m->CallLuaLoadUI(name); }>);
  L.Function("GetActivePanelNames", bridge::Fixed<&ActiveNames>);
  L.Function("GetCanvasWidth", bridge::Fixed<&PanelManager::GetCanvasWidth>);
  L.Function("GetCanvasHeight", bridge::Fixed<&PanelManager::GetCanvasHeight>);
  L.Function("DestroyPanelByName",
             bridge::Fixed<[](PanelManager* m, std::string name) { m->DestroyPanelByName(name); }>);
  L.Function("RegisterWidgetActiveNotice", bridge::Fixed<[](PanelManager* m, std::uint32_t id, std::string name) {
               return m->RegisterWidgetActiveNotice(id, name);
             }>);
  L.Function("UnregisterWidgetActiveNotice", bridge::Fixed<[](PanelManager* m, std::uint32_t id, std::string name) {
               m->UnregisterWidgetActiveNotice(id, name);
             }>);
  L.Function("RegisterImageGrayNotice",
             bridge::Fixed<[](PanelManager* m, std::string name) { m->RegisterImageGrayNotice(name); }>);
  L.Function("UnregisterImageGrayNotice",
             bridge::Fixed<[](PanelManager* m, std::string name) { m->UnregisterImageGrayNotice(name); }>);
  L.Function("IsPanelFading", bridge::Fixed<[](PanelManager* m, std::string name) { return m->IsPanelFading(name); }>);
  L.Function("SetButtonEnable",
             bridge::Overloads<bridge::Case<[](I p, I w, bool on) { PanelManager::SetButtonEnable(p, w, on); }>,
                               bridge::Case<[](I p, I c, I w, bool on) { PanelManager::SetButtonEnable(p, c, w, on); }>,
                               bridge::Case<[](I p, I c, I g, I w, bool on) {
                                 PanelManager::SetButtonEnable(p, c, g, w, on);
                               }>>);
  L.Function("SetButtonValue",
             bridge::Overloads<
                 bridge::Case<[](I p, I w, std::string t) { PanelManager::SetButtonValue(p, w, t); }>,
                 bridge::Case<[](I p, I c, I w, std::string t) { PanelManager::SetButtonValue(p, c, w, t); }>,
                 bridge::Case<[](I p, I c, I g, I w, std::string t) { PanelManager::SetButtonValue(p, c, g, w, t); }>>);
  L.Function("GetButtonValue",
             bridge::Overloads<bridge::Case<[](I p, I w) { return PanelManager::GetButtonValue(p, w); }>,
                               bridge::Case<[](I p, I c, I w) { return PanelManager::GetButtonValue(p, c, w); }>,
                               bridge::Case<[](I p, I c, I g, I w) { return PanelManager::GetButtonValue(p, c, g, w); }>>);
  L.Function("ButtonAddClick",
             bridge::Overloads<
                 bridge::Case<[](I p, I w, System::Action cb) { PanelManager::ButtonAddClick(p, w, cb); }>,
                 bridge::Case<[](I p, I c, I w, System::Action cb) { PanelManager::ButtonAddClick(p, c, w, cb); }>,
                 bridge::Case<[](I p, I c, I g, I w, System::Action cb) {
                   PanelManager::ButtonAddClick(p, c, g, w, cb);
                 }>>);
  L.Function("ButtonRemoveClick",
             bridge::Overloads<bridge::Case<[](I p, I w) { PanelManager::ButtonRemoveClick(p, w); }>,
                               bridge::Case<[](I p, I c, I w) { PanelManager::ButtonRemoveClick(p, c, w); }>,
                               bridge::Case<[](I p, I c, I g, I w) { PanelManager::ButtonRemoveClick(p, c, g, w); }>>);
  L.Function("GetPanelCloneGameObject",
             bridge::Overloads<bridge::Case<[](I p, I w, I tp, I tc, I tg, I tw) {
                                 return PanelManager::GetPanelCloneGameObject(p, w, tp, tc, tg, tw);
                               }>,
                               bridge::Case<[](I p, I c, I w, I tp, I tc, I tg, I tw) {
                                 return PanelManager::GetPanelCloneGameObject(p, c, w, tp, tc, tg, tw);
                               }>,
                               bridge::Case<[](I p, I c, I g, I w, I tp, I tc, I tg, I tw) {
                                 return PanelManager::GetPanelCloneGameObject(p, c, g, w, tp, tc, tg, tw);
                               }>>);
  L.Function("SetCanvasAlpha",
             bridge::Overloads<bridge::Case<[](I p, I w, float a) { PanelManager::SetCanvasAlpha(p, w, a); }>,
                               bridge::Case<[](I p, I c, I w, float a) { PanelManager::SetCanvasAlpha(p, c, w, a); }>,
                               bridge::Case<[](I p, I c, I g, I w, float a) {
                                 PanelManager::SetCanvasAlpha(p, c, g, w, a);
                               }>>);
  L.Function("SetTextValue",
             bridge::Overloads<bridge::Case<[](I p, I w, Text t) { PanelManager::SetTextValue(p, w, t); }>,
                               bridge::Case<[](I p, I c, I w, Text t) { PanelManager::SetTextValue(p, c, w, t); }>,
                               bridge::Case<[](I p, I c, I g, I w, Text t) {
                                 PanelManager::SetTextValue(p, c, g, w, t);
                               }>>);
  L.Function("GetTextValue",
             bridge::Overloads<bridge::Case<[](I p, I w) { return PanelManager::GetTextValue(p, w); }>,
                               bridge::Case<[](I p, I c, I w) { return PanelManager::GetTextValue(p, c, w); }>,
                               bridge::Case<[](I p, I c, I g, I w) { return PanelManager::GetTextValue(p, c, g, w); }>>);
  L.Function("GetTextLength",
             bridge::Overloads<bridge::Case<[](I p, I w) { return PanelManager::GetTextLength(p, w); }>,
                               bridge::Case<[](I p, I c, I w) { return PanelManager::GetTextLength(p, c, w); }>,
                               bridge::Case<[](I p, I c, I g, I w) { return PanelManager::GetTextLength(p, c, g, w); }>>);
  L.Function("SetActive",
             bridge::Overloads<
                 bridge::Case<[](PanelManager* m, I p, I w, bool on) { m->SetActive(p, w, on); }>,
                 bridge::Case<[](PanelManager* m, I p, I c, I w, bool on) { m->SetActive(p, c, w, on); }>,
                 bridge::Case<[](PanelManager* m, I p, I c, I g, I w, bool on) { m->SetActive(p, c, g, w, on); }>>);
  L.Function("GetActive",
             bridge::Overloads<bridge::Case<[](PanelManager* m, I p, I w) { return m->GetActive(p, w); }>,
                               bridge::Case<[](PanelManager* m, I p, I c, I w) { return m->GetActive(p, c, w); }>,
                               bridge::Case<[](PanelManager* m, I p, I c, I g, I w) {
                                 return m->GetActive(p, c, g, w);
                               }>>);
  L.Function("GetPath",
             bridge::Overloads<bridge::Case<[](PanelManager* m, I p, I w) { return m->GetPath(p, w); }>,
                               bridge::Case<[](PanelManager* m, I p, I c, I w) { return m->GetPath(p, c, w); }>,
                               bridge::Case<[](PanelManager* m, I p, I c, I g, I w) { return m->GetPath(p, c, g, w); }>>);
  L.Function("GetPanelComponent",
             bridge::Overloads<bridge::Case<[](I p, std::string type, std::string path) {
                                 return PanelManager::GetPanelComponent(p, type, path);
                               }>,
                               bridge::Case<[](I p, I c, std::string type, std::string path) {
                                 return PanelManager::GetPanelComponent(p, c, type, path);
                               }>,
                               bridge::Case<[](I p, I c, I g, std::string type, std::string path) {
                                 return PanelManager::GetPanelComponent(p, c, g, type, path);
                               }>>);
  L.Function("GetUIPositionInCanvas",
             bridge::Overloads<bridge::Case<[](I p, I w, float& x, float& y) {
                                 PanelManager::GetUIPositionInCanvas(p, w, x, y);
                               }>,
                               bridge::Case<[](I p, I c, I w, float& x, float& y) {
                                 PanelManager::GetUIPositionInCanvas(p, c, w, x, y);
                               }>,
                               bridge::Case<[](I p, I c, I g, I w, float& x, float& y) {
                                 PanelManager::GetUIPositionInCanvas(p, c, g, w, x, y);
                               }>>);
  L.Function("GetUIPositionInScreen",
             bridge::Overloads<bridge::Case<[](I p, I w, float& x, float& y) {
                                 PanelManager::GetUIPositionInScreen(p, w, x, y);
                               }>,
                               bridge::Case<[](I p, I c, I w, float& x, float& y) {
                                 PanelManager::GetUIPositionInScreen(p, c, w, x, y);
                               }>,
                               bridge::Case<[](I p, I c, I g, I w, float& x, float& y) {
                                 PanelManager::GetUIPositionInScreen(p, c, g, w, x, y);
                               }>>);
  L.Function("SetUIRootScale",
             bridge::Overloads<
                 bridge::Case<[](I p, float x, float y, float z) { PanelManager::SetUIRootScale(p, x, y, z); }>,
                 bridge::Case<[](I p, I c, float x, float y, float z) { PanelManager::SetUIRootScale(p, c, x, y, z); }>,
                 bridge::Case<[](I p, I c, I g, float x, float y, float z) {
                   PanelManager::SetUIRootScale(p, c, g, x, y, z);
                 }>>);
  L.Function("DestroyGameObject",
             bridge::Overloads<
                 bridge::Case<[](I p, std::string path) { PanelManager::DestroyGameObject(p, path); }>,
                 bridge::Case<[](I p, I c, std::string path) { PanelManager::DestroyGameObject(p, c, path); }>,
                 bridge::Case<[](I p, I c, I g, std::string path) { PanelManager::DestroyGameObject(p, c, g, path); }>>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);

  L.Variable("GameEventID_Task_GuideImageGrayChange", bridge::Field<&PanelManager::GameEventID_Task_GuideImageGrayChange>);
  L.Variable("GameEventID_Task_GuideObjActiveChange", bridge::Field<&PanelManager::GameEventID_Task_GuideObjActiveChange>);
  L.Variable("callLuaFuncAdapter", bridge::Get<[]() -> ClubFramework::LuaManager* {
               return dynamic_cast<ClubFramework::LuaManager*>(PanelManager::callLuaFuncAdapter);
             }>,
             bridge::Set<[](ClubFramework::LuaManager* adapter) { PanelManager::callLuaFuncAdapter = adapter; }>);
  L.Variable("onSetPanelActive", bridge::Get<[](PanelManager& m) { return Alive(m).onSetPanelActive; }>,
             bridge::Set<[](PanelManager& m, ClubFramework::PanelActiveDelegate d) {
               Alive(m).onSetPanelActive = std::move(d);
             }>);
  L.Variable("getCameraScale", bridge::Field<&PanelManager::getCameraScale>);
  L.Variable("getGetHeadPosition", bridge::Field<&PanelManager::getGetHeadPosition>);
  L.Variable("OutFactoryLog", bridge::Field<&PanelManager::OutFactoryLog>);
  L.Variable("uiControlFunc", bridge::Field<&PanelManager::uiControlFunc>);
  L.Variable("IsUILoading", bridge::Get<[](PanelManager& m) { return Alive(m).IsUILoading(); }>, nullptr);
  L.EndClass();
}

}  // namespace club::bindings
