#include <cstdint>
#include <memory>

#include "assets/objects/ObjectManager.h"
#include "bindings/assets/ObjectInstanceList.h"
#include "bindings/assets/ObjectWraps.h"
#include "platform/bridge/Containers.h"
#include "platform/bridge/HostFailure.h"
#include "platform/bridge/Texts.h"

namespace club::bindings {

namespace {

using Tessor::Common::ObjectInstance;
using Tessor::Common::ObjectManager;
using Tessor::Common::ObjectType;
using State = ObjectManager::State;

// The list view of one type and state; nil where the manager has no such list.
std::shared_ptr<ObjectInstanceList> ObjectList(ObjectManager* manager, ObjectType type, State state) {
  if (manager->GetObjectList(type, state) == nullptr) return nullptr;
  return std::make_shared<ObjectInstanceList>(manager, type, state);
}

// "#list": the length operator also gets a second operand on some VMs, so no count check.
int ListLength(lua_State* L, bridge::LuaState& state) {
  lua_pushnumber(L, bridge::detail::ContainerSelf<ObjectInstanceList>(L, state).GetCount());
  return 1;
}

constexpr const char* kInstanceListName = "System.Collections.Generic.List<Tessor.Common.ObjectInstance>";

// "list[i] = x": the list belongs to the manager, which alone puts instances in it.
void RefuseItemWrite(ObjectInstanceList*, std::int32_t, ObjectInstance*) {
  throw bridge::HostFailure(bridge::texts::ReadOnlyVariable(kInstanceListName, "Item"));
}

void RegisterInstanceList(bridge::LuaState& L) {
  using C = ObjectInstanceList;
  const int ref = L.BeginClass<C>("List_Tessor_Common_ObjectInstance", kInstanceListName);
  L.Function("get_Item", bridge::Fixed<&C::GetItem>);
  L.Function("set_Item", bridge::Fixed<&RefuseItemWrite>);
  L.Function("__len", &bridge::Guarded<&ListLength>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("Count", bridge::Get<&C::GetCount>, nullptr);
  L.EndClass();
  bridge::detail::InstallItemAccess(L, ref, false);
}

}  // namespace

void Tessor_Common_ObjectManagerWrap::Register(bridge::LuaState& L) {
  using M = ObjectManager;
  using bridge::Case;
  using bridge::Fixed;
  RegisterInstanceList(L);
  L.BeginClass<M, TessorEngine::Utility::MonoBehaviourSingle<M>>("ObjectManager", "Tessor.Common.ObjectManager");
  // Chosen by the count: at once, or armed after the delay (detaching unless told otherwise).
  L.Function("AddCache",
             bridge::Overloads<Case<[](M* m, ObjectInstance* i) { m->AddCache(i); }>,
                               Case<[](M* m, ObjectInstance* i, float delay) { m->AddCache(i, delay); }>,
                               Case<[](M* m, ObjectInstance* i, float delay, bool detach) {
                                 m->AddCache(i, delay, detach);
                               }>>);
  L.Function("ClearInstance", Fixed<&M::ClearInstance>);
  L.Function("ClearAll", Fixed<&M::ClearAll>);
  L.Function("ClearType", Fixed<&M::ClearType>);
  L.Function("LoadObjInstance", Fixed<&M::LoadObjInstance>);
  // A layer (a number) is tried before a world position.
  L.Function("GetObjectInstance",
             bridge::Overloads<
                 Case<[](M* m, const std::string& key, ObjectType type) { return m->GetObjectInstance(key, type, 0); }>,
                 Case<[](M* m, const std::string& key, ObjectType type, std::int32_t layer) {
                   return m->GetObjectInstance(key, type, layer);
                 }, 4>,
                 Case<[](M* m, const std::string& key, ObjectType type, const engine::Vector3& position) {
                   return m->GetObjectInstance(key, type, position);
                 }, 4>>);
  L.Function("GetObjectCount", Fixed<&M::GetObjectCount>);
  L.Function("GetObjectList", Fixed<&ObjectList>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
  // The lists a count or a listing asks for, reached as the class's own table of values.
  L.BeginModule("ObjectManager");
  L.BeginEnum<State>("State", "Tessor.Common.ObjectManager.State");
  L.EnumValue("State_Real", State::State_Real);
  L.EnumValue("State_Failed", State::State_Failed);
  L.EnumValue("State_All", State::State_All);
  L.EndEnum();
  L.EndModule();
}

}  // namespace club::bindings
