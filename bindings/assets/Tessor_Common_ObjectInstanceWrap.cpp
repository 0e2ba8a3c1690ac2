/*
 * Binds loaded-object instances for Lua scripts: the type enum, the class with its placement,
 * animation and state members, and the load callback type. The event OnObjectLoadedComplete can
 * hold several callbacks while scripts see a single value, so StoredCallbacks folds them into one
 * for reading and ReplaceCallbacks swaps them all for one on writing. Register builds the class,
 * and RegisterDelegates adds the callback constructor to its table again.
 */
#include "assets/objects/ObjectInstance.h"
#include "bindings/assets/ObjectWraps.h"

namespace club::bindings {

namespace {

using Tessor::Common::ObjectInstance;
using Tessor::Common::ObjectType;
using Loaded = ObjectInstance::ObjectLoadedComplete;

// The stored load callbacks as one callback: nil for none, the one itself, or a callback that
// calls each of several in the order they were added.
Loaded StoredCallbacks(ObjectInstance& instance) {
  const std::vector<Loaded>& handlers = instance.OnObjectLoadedComplete.Handlers();
  if (handlers.empty()) return Loaded();
  if (handlers.size() == 1) return handlers.front();
  // The vector is captured by copy, so the combined callback is a snapshot: callbacks added or
  // cleared later do not change it, and it does not depend on the instance's own list.
  return Loaded([handlers](ObjectInstance* target) {
    for (const Loaded& handler : handlers) handler(target);
  });
}

// Takes the callback by value, so it survives Clear even when it was read from this same event.
void ReplaceCallbacks(ObjectInstance& instance, Loaded callback) {
  instance.OnObjectLoadedComplete.Clear();
  instance.OnObjectLoadedComplete.Add(std::move(callback));
}

}  // namespace

void Tessor_Common_ObjectInstanceWrap::Register(bridge::LuaState& L) {
  using I = ObjectInstance;
  using bridge::Case;
  using bridge::Fixed;
  using bridge::Get;
  using bridge::Set;
  L.RegisterDelegate<Loaded>("Tessor.Common.ObjectInstance.ObjectLoadedComplete");
  // The values scripts pass to the manager; no number converts to one.
  L.BeginEnum<ObjectType>("ObjectType", "Tessor.Common.ObjectType");
  L.EnumValue("Unknown", ObjectType::Unknown);
  L.EnumValue("Monster", ObjectType::Monster);
  L.EnumValue("DragonCaveModel", ObjectType::DragonCaveModel);
  L.EnumValue("CityDragonModel", ObjectType::CityDragonModel);
  L.EnumValue("Other", ObjectType::Other);
  L.EndEnum();
  L.BeginClass<I, engine::MonoBehaviour>("ObjectInstance", "Tessor.Common.ObjectInstance");
  L.Function("SetAutoRemove", Fixed<&I::SetAutoRemove>);
  L.Function("SetParent", Fixed<&I::SetParent>);
  L.Function("SetPostion", Fixed<&I::SetPostion>);
  L.Function("SetLocalPostion", Fixed<&I::SetLocalPostion>);
  // A number is tried before a vector.
  L.Function("SetScale",
             bridge::Overloads<Case<[](I* i, float scale) { i->SetScale(scale); }, 2>,
                               Case<[](I* i, const engine::Vector3& scale) { i->SetScale(scale); }, 2>>);
  L.Function("SetRotation", Fixed<&I::SetRotation>);
  L.Function("SetLocalRotation", Fixed<&I::SetLocalRotation>);
  L.Function("GetTransform", Fixed<&I::GetTransform>);
  L.Function("LookAtTarget", Fixed<&I::LookAtTarget>);
  L.Function("SetTarget", Fixed<&I::SetTarget>);
  L.Function("AddLoadedCallBack", Fixed<&I::AddLoadedCallBack>);
  L.Function("SetOrder", Fixed<&I::SetOrder>);
  // Trailing arguments may be left out; false, 1.0f and 0.2f then take the places of the last
  // three.
  L.Function("PlayAnim", bridge::Overloads<bridge::Defaults<&I::PlayAnim, false, 1.0f, 0.2f>>);
  L.Function("Stop", Fixed<&I::Stop>);
  L.Function("GetAnimationLength", Fixed<&I::GetAnimationLength>);
  L.Function("IsPlayOver", Fixed<&I::IsPlayOver>);
  L.Function("SetAnimatorEnable", Fixed<&I::SetAnimatorEnable>);
  L.Function("GetAnimationClipByName", Fixed<&I::GetAnimationClipByName>);
  L.Function("GetAnimatorCom", Fixed<&I::GetAnimatorCom>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // Assigning replaces the stored callbacks and does not add to them. With A and B stored, reading
  // gives one callback that runs A, then B; assigning that back leaves a single handler with the
  // same effect.
  L.Variable("OnObjectLoadedComplete", Get<&StoredCallbacks>, Set<&ReplaceCallbacks>);
  L.Variable("m_ObjectKey", bridge::Field<&I::m_ObjectKey>);
  L.Variable("objectType", bridge::Field<&I::objectType>);
  // Scripts can set the layer but not read it: the getter is null.
  L.Variable("layer", nullptr, Set<[](I& i, std::int32_t layer) { i.layer(layer); }>);
  L.Variable("rootTran", Get<&I::rootTran>, nullptr);
  L.Variable("loadFailed", Get<&I::loadFailed>, nullptr);
  L.Variable("empty", Get<&I::empty>, nullptr);
  L.Variable("ObjectObj", Get<&I::ObjectObj>, nullptr);
  L.Function("ObjectLoadedComplete", bridge::DelegateConstructor<Loaded>);
  L.EndClass();
}

// Uses the name "ObjectInstance" that Register gave the class, so it has to run after Register.
void Tessor_Common_ObjectInstanceWrap::RegisterDelegates(bridge::LuaState& L) {
  L.BeginStaticLibrary("ObjectInstance");
  L.Function("ObjectLoadedComplete", bridge::DelegateConstructor<Loaded>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
