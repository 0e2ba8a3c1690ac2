/*
 * Exposes AdManager to Lua scripts as a MonoBehaviourSingle class, with a readiness query and a
 * call that shows a rewarded video, with or without a callback that receives a bool.
 */
#include "bindings/framework/MonoBehaviourSingleWrap.h"
#include "bindings/services/ServiceWraps.h"
#include "services/AdManager.h"

namespace club::bindings {

void AdManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using M = AdManager;
  L.BeginClass<M, TessorEngine::Utility::MonoBehaviourSingle<M>>("AdManager");
  L.Function("IsRewardedVideoReady", bridge::Fixed<&M::IsRewardedVideoReady>);
  // A nil callback is no callback.
  L.Function("ShowRewardBasedVideo",
             bridge::Overloads<Case<[](M* m) { m->ShowRewardBasedVideo(); }>,
                               Case<[](M* m, System::Action_bool callback) { m->ShowRewardBasedVideo(callback); }>>);
  // Comparison goes through EngineEquals instead of Lua's default identity test on userdata.
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
