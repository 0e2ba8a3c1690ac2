/*
 * Publishes the pig icon, the blur fade and two coin animation components to Lua. Each Register
 * opens a class with the engine behaviour as its base, adds functions and variables, and closes
 * it. Most members are bound directly; the icon's state list goes through two helpers that share
 * the list with scripts and keep it from becoming null.
 */
#include <memory>
#include <vector>

#include "bindings/media/MediaWraps.h"
#include "platform/bridge/Containers.h"
#include "platform/engine/Transform.h"
#include "ui/motion/CoinAnimationCSMonoBehaviour.h"
#include "ui/motion/OrvaneCoinParticleSystem.h"
#include "ui/widgets/PigIcon.h"
#include "ui/effects/QGradBlurAnim.h"

namespace club::bindings {

namespace {

using bridge::Field;
using bridge::Fixed;
using bridge::Get;
using bridge::Set;
using ObjectList = PigIcon::StateList;

// Scripts read the icon's own list; a list written back becomes the icon's (nil: an empty one).
std::shared_ptr<ObjectList> ReadStates(PigIcon& icon) {
  // Copies only the shared pointer, so what a script adds to or removes from the returned list
  // changes the icon's own list.
  return icon.pigStates;
}
// After a write the icon and the script share the same list, so later changes by either are seen
// by both.
void WriteStates(PigIcon& icon, std::shared_ptr<ObjectList> list) {
  // Nil is replaced by a new empty list, so code that walks pigStates after a write finds a list
  // and not null.
  icon.pigStates = list != nullptr ? std::move(list) : std::make_shared<ObjectList>();
}

}  // namespace

void PigIconWrap::Register(bridge::LuaState& L) {
  using P = PigIcon;
  L.BeginClass<P, engine::MonoBehaviour>("PigIcon");
  L.Function("ClickGoto", Fixed<&P::ClickGoto>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The list must go through the two helpers: a plain Field binding would lack the replacement of
  // nil.
  L.Variable("pigStates", Get<&ReadStates>, Set<&WriteStates>);
  L.Variable("saleObj", Field<&P::saleObj>);
  L.Variable("tipObj", Field<&P::tipObj>);
  L.Variable("effectAni", Field<&P::effectAni>);
  L.EndClass();
}

void QGradBlurAnimWrap::Register(bridge::LuaState& L) {
  using Q = QGradBlurAnim;
  L.BeginClass<Q, engine::MonoBehaviour>("QGradBlurAnim");
  // Exposes an engine life cycle method, so a script can run the set-up step itself, in addition
  // to the engine's own call.
  L.Function("Awake", Fixed<[](Q* q) { q->Awake(); }>);
  L.Function("OnEnable", Fixed<[](Q* q) { q->OnEnable(); }>);
  L.Function("FadeIn", Fixed<&Q::FadeIn>);
  L.Function("FadeOut", Fixed<&Q::FadeOut>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The fade's settings are bound as data members, so a write changes the value and starts nothing
  // by itself.
  L.Variable("m_ColorFrom", Field<&Q::m_ColorFrom>);
  L.Variable("m_SizeFrom", Field<&Q::m_SizeFrom>);
  L.Variable("m_SizeTo", Field<&Q::m_SizeTo>);
  L.Variable("m_Duration", Field<&Q::m_Duration>);
  L.EndClass();
}

void OrvaneCoinParticleSystemWrap::Register(bridge::LuaState& L) {
  using C = OrvaneCoinParticleSystem;
  L.BeginClass<C, engine::MonoBehaviour>("OrvaneCoinParticleSystem");
  // As with the blur fade, scripts can run the enable step by hand.
  L.Function("OnEnable", Fixed<[](C* c) { c->OnEnable(); }>);
  L.Function("SetParticleSystem", Fixed<&C::SetParticleSystem>);
  L.Function("SetParticleSystemFly", Fixed<&C::SetParticleSystemFly>);
  L.Function("OnFinish", Fixed<&C::OnFinish>);
  L.Function("Clear", Fixed<[](C* c) { c->Clear(); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("duration", Field<&C::duration>);
  L.Variable("_target", Field<&C::_target>);
  L.Variable("explosionTime", Field<&C::explosionTime>);
  L.Variable("mOrvanePtcMoveScript01", Field<&C::mOrvanePtcMoveScript01>);
  L.Variable("mOrvanePtcMoveScript02", Field<&C::mOrvanePtcMoveScript02>);
  L.Variable("mOrvanePtcMoveScript03", Field<&C::mOrvanePtcMoveScript03>);
  L.Variable("m_particleSystem_bomb", Field<&C::m_particleSystem_bomb>);
  // The finish callback is a variable beside the function OnFinish. The names differ only in the
  // first letter, and Lua tells them apart by case.
  L.Variable("onFinish", Field<&C::onFinish>);
  L.EndClass();
}

void CoinAnimationCSMonoBehaviourWrap::Register(bridge::LuaState& L) {
  using P = CoinAnimationCSMonoBehaviour;
  L.BeginClass<P, engine::MonoBehaviour>("CoinAnimationCSMonoBehaviour");
  L.Function("GetCoinAnimationParticleSystem", Fixed<&P::GetCoinAnimationParticleSystem>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The pool and the template are bound as data members, so a script can replace either.
  L.Variable("m_GPool", Field<&P::m_GPool>);
  L.Variable("m_GTemplate", Field<&P::m_GTemplate>);
  L.EndClass();
}

}  // namespace club::bindings
