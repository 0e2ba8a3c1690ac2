/*
 * Registers the script table of the single-instance base for PanelManager, each member bound
 * through a small lambda that forwards to that base. Create is the one with logic behind it: a
 * script's callback is wrapped so that an empty one is skipped, and the base's Create receives the
 * wrapper.
 */
#include "bindings/framework/PanelWraps.h"
#include "panels/PanelManager.h"

namespace club::bindings {

namespace {
using ClubFramework::PanelManager;
using Single = TessorEngine::Utility::MonoBehaviourSingle<PanelManager>;

// Receives the panel manager from Create.
struct PanelManagerCreateCallback : bridge::Callback<void(PanelManager*)> {
  using Callback::Callback;
};

PanelManager* CreateWith(const PanelManagerCreateCallback& callback) {
  // The lambda holds the callback by reference, so it must be called before Create returns and
  // must not be kept for later.
  return Single::Create([&callback](PanelManager* manager) {
    if (callback) callback(manager);
  });
}
}  // namespace

void TessorEngine_Utility_MonoBehaviourSingle_ClubFramework_PanelManagerWrap::Register(bridge::LuaState& L) {
  L.RegisterDelegate<PanelManagerCreateCallback>("System.Action_ClubFramework_PanelManager");
  L.BeginClass<Single, engine::MonoBehaviour>("MonoBehaviourSingle_ClubFramework_PanelManager",
                                              "TessorEngine.Utility.MonoBehaviourSingle<ClubFramework.PanelManager>");
  L.Function("a", bridge::Fixed<[] { return Single::a(); }>);
  L.Function("b", bridge::Fixed<[] { return Single::b(); }>);
  L.Function("c", bridge::Fixed<[] { return Single::c(); }>);
  L.Function("d", bridge::Fixed<[] { return Single::d(); }>);
  L.Function("e", bridge::Fixed<[] { return Single::e(); }>);
  L.Function("ReleaseSingle", bridge::Fixed<[] { Single::ReleaseSingle(); }>);
  L.Function("GetInstance", bridge::Fixed<[] { return Single::GetInstance(); }>);
  // Create() and Create(callback) share one script name; the arguments given decide between the
  // two cases.
  L.Function("Create", bridge::Overloads<bridge::Case<[] { return Single::Create(); }>,
                                         bridge::Case<[](PanelManagerCreateCallback cb) { return CreateWith(cb); }>>);
  L.Function("Release", bridge::Fixed<[](Single* single) { single->Release(); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The last argument is the setter's place, so nullptr leaves these four variables readable but
  // not assignable.
  L.Variable("HasInstance", bridge::Get<[] { return Single::HasInstance(); }>, nullptr);
  L.Variable("IsReleased", bridge::Get<[] { return Single::IsReleased(); }>, nullptr);
  L.Variable("IsAlive", bridge::Get<[] { return Single::IsAlive(); }>, nullptr);
  L.Variable("Instance", bridge::Get<[] { return Single::Instance(); }>, nullptr);
  L.EndClass();
}

}  // namespace club::bindings
