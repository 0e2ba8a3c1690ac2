#pragma once

#include <algorithm>
#include <string>
#include <typeinfo>

#include "core/app/MonoBehaviourSingle.h"
#include "core/app/TypeNames.h"
#include "platform/bridge/Bridge.h"
#include "platform/engine/MonoBehaviour.h"

// The family of script tables of the single-instance base MonoBehaviourSingle<T>, one per manager
// type T, all alike but for T: "TessorEngine.Utility.MonoBehaviourSingle_<T's full name with dots
// as underscores>". A manager's own table names its family table as its base by type:
//   L.BeginClass<AdManager, TessorEngine::Utility::MonoBehaviourSingle<AdManager>>("AdManager");
// and tests find the family table by SingleFamily<T>::FullName().
namespace club::bindings {

// The names of T's family table, from T's full name as scripts see it ("Tessor.Common.ObjectManager"):
// its Lua name in module "TessorEngine.Utility", its full name (class lookups, misuse texts) and
// the name of the callback type that Create takes. T must be complete where they are used.
template <class T>
struct SingleFamily {
  static std::string LuaName() { return "MonoBehaviourSingle_" + Underscored(); }
  static std::string FullName() { return "TessorEngine.Utility.MonoBehaviourSingle<" + FullTypeName(typeid(T)) + ">"; }
  static std::string CallbackName() { return "System.Action_" + Underscored(); }

 private:
  static std::string Underscored() {
    std::string name = FullTypeName(typeid(T));
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
  }
};

// The callback that Create hands the instance to; one delegate type per T.
template <class T>
struct SingleCreateCallback : bridge::Callback<void(T*)> {
  using bridge::Callback<void(T*)>::Callback;
};

// Whether scripts may turn a Lua function into T's Create callback. Without a creator a Lua
// function given to Create fails as a null reference; scripts then call Create() or Create(nil).
enum class CreateCallbackFromLua { Refused, Allowed };

// The fifteen members of T's family table, in their fixed order, in the open module
// ("TessorEngine.Utility"). T must be complete here.
template <class T>
class MonoBehaviourSingleWrap {
 public:
  using Single = TessorEngine::Utility::MonoBehaviourSingle<T>;
  using Names = SingleFamily<T>;

  static void Register(bridge::LuaState& L, CreateCallbackFromLua fromLua) {
    L.RegisterDelegate<SingleCreateCallback<T>>(Names::CallbackName(), fromLua == CreateCallbackFromLua::Allowed);
    L.BeginClass<Single, engine::MonoBehaviour>(Names::LuaName(), Names::FullName());
    L.Function("a", bridge::Fixed<&Single::a>);
    L.Function("b", bridge::Fixed<&Single::b>);
    L.Function("c", bridge::Fixed<&Single::c>);
    L.Function("d", bridge::Fixed<&Single::d>);
    L.Function("e", bridge::Fixed<&Single::e>);
    L.Function("ReleaseSingle", bridge::Fixed<&Single::ReleaseSingle>);
    L.Function("GetInstance", bridge::Fixed<&Single::GetInstance>);
    L.Function("Create", bridge::Overloads<bridge::Case<&CreateBare>, bridge::Case<&CreateWith>>);
    L.Function("Release", bridge::Fixed<&Single::Release>);
    L.Function("__eq", &bridge::EngineEquals);
    L.Function("__tostring", &bridge::ObjectToString);
    L.Variable("HasInstance", bridge::Get<&Single::HasInstance>, nullptr);
    L.Variable("IsReleased", bridge::Get<&Single::IsReleased>, nullptr);
    L.Variable("IsAlive", bridge::Get<&Single::IsAlive>, nullptr);
    L.Variable("Instance", bridge::Get<&Single::Instance>, nullptr);
    L.EndClass();
  }

 private:
  static T* CreateBare() { return Single::Create(); }
  // A nil callback is the type's do-nothing callback (or empty): both mean "no callback".
  static T* CreateWith(SingleCreateCallback<T> callback) {
    return Single::Create([&callback](T* instance) {
      if (callback) callback(instance);
    });
  }
};

// The nine family tables of "TessorEngine.Utility", registered in their fixed order: the panel
// manager's, FaceUnityManager's, AgoraManager's, Tessor.Common.ObjectManager's, AdManager's,
// PermissionManager's, LoadWebImageMgr's, LoadWebVideoMgr's, IAPManager's.
struct TessorEngine_Utility_MonoBehaviourSingleWraps {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
