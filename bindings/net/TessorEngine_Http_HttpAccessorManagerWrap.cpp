/*
 * Exposes HttpAccessorManager to Lua scripts, with its JSON and GET requests callable with two to
 * five arguments. The cases for the shorter forms fill in the missing values and pass everything
 * to the helpers Json and Get, which turn nil strings, callbacks and forms into what the manager
 * takes. RegisterDelegates separately adds the constructor for the response delegate.
 */
#include "bindings/net/NetWraps.h"
#include "net/http/HttpAccessorManager.h"

namespace club::bindings {

namespace {

using TessorEngine::Http::HttpAccessor;
using TessorEngine::Http::HttpAccessorManager;
using Delegate = HttpAccessor::ResponseDelegate;

// An empty delegate becomes a null callback, not a wrapper around nothing, so the receiver can
// still test whether there is one.
HttpAccessor::ResponseCallback ToCallback(const Delegate& callback) {
  if (!callback) return nullptr;
  // Captures the delegate by value, since the reference passed in may be gone by the time a
  // response arrives.
  return [callback](const std::string& response) { callback(response); };
}

constexpr std::int32_t kTimeout = HttpAccessor::DefaultTimeoutMs;

bool Json(HttpAccessorManager* m, const bridge::NullableString& url, const Delegate& callback, int timeout,
          bool retry, const bridge::NullableString& json) {
  return m->StartRequestJson(url.value_or(""), ToCallback(callback), timeout, retry, json.value_or(""));
}

bool Get(HttpAccessorManager* m, const bridge::NullableString& url, const Delegate& callback, int timeout,
         bool retry, engine::WebForm* form) {
  std::optional<engine::WebForm> copy;
  // The request gets its own copy of the form, so it doesn't depend on how long the script's
  // object lives. A null form leaves the optional empty.
  if (form != nullptr) copy = *form;
  return m->StartRequestGet(url.value_or(""), ToCallback(callback), timeout, retry, std::move(copy));
}

}  // namespace

void TessorEngine_Http_HttpAccessorManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using bridge::Fixed;
  using bridge::NullableString;
  using bridge::Overloads;
  using M = HttpAccessorManager;
  L.RegisterDelegate<Delegate>("TessorEngine.Http.HttpAccessor.ResponseDelegate");
  L.BeginClass<M, engine::MonoBehaviour>("HttpAccessorManager", "TessorEngine.Http.HttpAccessorManager");
  L.Function("Awake", Fixed<[](M* m) { m->Awake(); }>);
  L.Function("Update", Fixed<[](M* m) { m->Update(); }>);
  // A call with just a URL and a callback runs with kTimeout, no retry and an empty JSON text; a
  // third argument of 5000 replaces the timeout alone.
  L.Function("StartRequestJson",
             Overloads<Case<[](M* m, NullableString u, Delegate c) { return Json(m, u, c, kTimeout, false, {}); }>,
                       Case<[](M* m, NullableString u, Delegate c, int t) { return Json(m, u, c, t, false, {}); }>,
                       Case<[](M* m, NullableString u, Delegate c, int t, bool r) { return Json(m, u, c, t, r, {}); }>,
                       Case<[](M* m, NullableString u, Delegate c, int t, bool r, NullableString j) {
                         return Json(m, u, c, t, r, j);
                       }>>);
  L.Function("StartRequestGet",
             Overloads<Case<[](M* m, NullableString u, Delegate c) { return Get(m, u, c, kTimeout, false, nullptr); }>,
                       Case<[](M* m, NullableString u, Delegate c, int t) { return Get(m, u, c, t, false, nullptr); }>,
                       Case<[](M* m, NullableString u, Delegate c, int t, bool r) { return Get(m, u, c, t, r, nullptr); }>,
                       Case<[](M* m, NullableString u, Delegate c, int t, bool r, engine::WebForm* f) {
                         return Get(m, u, c, t, r, f);
                       }>>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // Qualified with bridge:: because plain Get names the request helper in this file.
  L.Variable("instance", bridge::Get<[] { return M::instance(); }>, nullptr);
  L.EndClass();
}

void TessorEngine_Http_HttpAccessorManagerWrap::RegisterDelegates(bridge::LuaState& L) {
  L.BeginStaticLibrary("HttpAccessor");
  L.Function("ResponseDelegate", bridge::DelegateConstructor<Delegate>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
