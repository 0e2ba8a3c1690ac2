/*
 * Gives Lua scripts the engine's objects, components, time, application, screen, logging,
 * vibration, saved preferences and web forms. The object types form a tree of classes under
 * Object, and a derived class names its base when it is opened. Services without instances are
 * static libraries. Small lambdas forward to the engine, converting types or fixing the number of
 * arguments on the way, and a null setter makes a variable read-only. Logging reads the Lua stack
 * itself, because it takes a value of any type.
 */
#include "bindings/engine/EngineWraps.h"

#include <string>

#include "bindings/framework/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Vibration.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/text/TextGenerator.h"
#include "platform/engine/web/WebForm.h"

namespace club::bindings {

using bridge::Fixed;
using bridge::Get;

namespace {
// The text of a logged value: strings and numbers as they are, nil as "Null", booleans spelt out,
// anything else by its type name.
std::string LogText(lua_State* L) {
  switch (lua_type(L, 1)) {
    case LUA_TSTRING:
    case LUA_TNUMBER: {
      std::size_t length = 0;
      // Works on a copy because lua_tolstring turns a number into a string in place, which would
      // change the caller's argument.
      lua_pushvalue(L, 1);
      const char* text = lua_tolstring(L, -1, &length);
      // Copied with its length, so embedded zeros are kept, and before the pop, after which Lua
      // may collect the text.
      std::string result(text, length);
      lua_pop(L, 1);
      return result;
    }
    case LUA_TNIL:
    // LogBody checks the argument count first, so an absent argument does not get here from there.
    case LUA_TNONE:
      return "Null";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, 1) ? "True" : "False";
    default:
      // A table is logged as "table" and a function as "function"; a __tostring metamethod is not
      // called.
      return lua_typename(L, lua_type(L, 1));
  }
}

// One body for the three log levels: Write is a template argument, so each level becomes a
// function of its own with nothing to look up at run time.
template <void (*Write)(std::string_view, const engine::Object*)>
int LogBody(lua_State* L, bridge::LuaState&) {
  // An explicit nil counts as an argument: Log(nil) writes "Null", while Log() and Log(a, b)
  // throw.
  if (lua_gettop(L) != 1) throw bridge::MisuseError();
  // A script's message is tied to no engine object, hence the null.
  Write(LogText(L), nullptr);
  return 0;
}
}  // namespace

void engine_ObjectWrap::Register(bridge::LuaState& L) {
  L.BeginClass<engine::Object>("Object");
  // The lambda fixes the one-argument form of the engine's free function, so scripts pass just the
  // object.
  L.Function("Destroy", bridge::Static(Fixed<[](engine::Object* o) { engine::Destroy(o); }>));
  L.Function("DestroyImmediate", bridge::Static(Fixed<[](engine::Object* o) { engine::DestroyImmediate(o); }>));
  L.Function("DontDestroyOnLoad", bridge::Static(Fixed<[](engine::Object* o) { engine::DontDestroyOnLoad(o); }>));
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("name", Get<[](engine::Object& o) { return o.GetName(); }>,
             bridge::Set<[](engine::Object& o, std::string name) { o.SetName(std::move(name)); }>);
  L.EndClass();
}

void engine_GameObjectWrap::Register(bridge::LuaState& L) {
  L.BeginClass<engine::GameObject, engine::Object>("GameObject");
  // Goes through Create and not through bridge::New as WebForm does, so a script has to give a
  // name.
  L.Function("New", Fixed<[](std::string name) { return engine::GameObject::Create(std::move(name)); }>);
  L.Function("Find", Fixed<[](std::string name) { return engine::GameObject::Find(name); }>);
  L.Function("SetActive", Fixed<&engine::GameObject::SetActive>);
  // Lua looks metamethods up raw in a value's own metatable and not through __index, so __eq and
  // __tostring are registered again for each class in the tree.
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("transform", Get<[](engine::GameObject& g) { return g.GetTransform(); }>, nullptr);
  L.Variable("activeSelf", Get<[](engine::GameObject& g) { return g.ActiveSelf(); }>, nullptr);
  L.Variable("activeInHierarchy", Get<[](engine::GameObject& g) { return g.ActiveInHierarchy(); }>, nullptr);
  L.EndClass();
}

void engine_ComponentWrap::Register(bridge::LuaState& L) {
  L.BeginClass<engine::Component, engine::Object>("Component");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("gameObject", Get<[](engine::Component& c) { return c.GetGameObject(); }>, nullptr);
  L.Variable("transform", Get<[](engine::Component& c) { return c.GetTransform(); }>, nullptr);
  L.EndClass();
}

void engine_TransformWrap::Register(bridge::LuaState& L) {
  L.BeginClass<engine::Transform, engine::Component>("Transform");
  L.Function("Find", Fixed<[](engine::Transform* t, std::string path) { return t->Find(path); }>);
  // A negative index is answered with nil before the cast, which would turn -1 into the largest
  // std::size_t. The index is not shifted for Lua's habit of counting from 1: what the script
  // passes is what the engine gets.
  L.Function("GetChild", Fixed<[](engine::Transform* t, int index) {
               return index < 0 ? nullptr : t->GetChild(static_cast<std::size_t>(index));
             }>);
  L.Function("SetParent",
             Fixed<[](engine::Transform* t, engine::Transform* parent) { t->SetParent(parent); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("parent", Get<[](engine::Transform& t) { return t.GetParent(); }>, nullptr);
  // Cast to int, the type in which GetChild takes its index from scripts.
  L.Variable("childCount", Get<[](engine::Transform& t) { return static_cast<int>(t.GetChildCount()); }>,
             nullptr);
  L.EndClass();
}

// Has no members of its own besides the metamethods: scripts use those of Transform, and the
// registration gives the type its own class.
void engine_RectTransformWrap::Register(bridge::LuaState& L) {
  L.BeginClass<engine::RectTransform, engine::Transform>("RectTransform");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void engine_BehaviourWrap::Register(bridge::LuaState& L) {
  L.BeginClass<engine::Behaviour, engine::Component>("Behaviour");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("enabled", Get<[](engine::Behaviour& b) { return b.IsEnabled(); }>,
             bridge::Set<[](engine::Behaviour& b, bool on) { b.SetEnabled(on); }>);
  L.EndClass();
}

// Adds no members, but other bindings build on it: ObjectInstance names MonoBehaviour as its base.
void engine_MonoBehaviourWrap::Register(bridge::LuaState& L) {
  L.BeginClass<engine::MonoBehaviour, engine::Behaviour>("MonoBehaviour");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

// The getters run at each read, so a value that a script keeps in a local does not advance. Of
// these variables timeScale alone can be written.
void engine_TimeWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("Time");
  L.Variable("time", Get<[] { return engine::Time::GetTime(); }>, nullptr);
  L.Variable("deltaTime", Get<[] { return engine::Time::GetDeltaTime(); }>, nullptr);
  L.Variable("unscaledTime", Get<[] { return engine::Time::GetUnscaledTime(); }>, nullptr);
  L.Variable("realtimeSinceStartup", Get<[] { return engine::Time::GetRealtimeSinceStartup(); }>, nullptr);
  L.Variable("frameCount", Get<[] { return engine::Time::GetFrameCount(); }>, nullptr);
  L.Variable("timeScale", Get<[] { return engine::Time::GetTimeScale(); }>,
             bridge::Set<[](float scale) { engine::Time::SetTimeScale(scale); }>);
  L.EndStaticLibrary();
}

void engine_ApplicationWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("Application");
  L.Function("Quit", Fixed<[] { engine::Application::Quit(); }>);
  L.Variable("isEditor", Get<[] { return engine::Application::IsEditor(); }>, nullptr);
  L.Variable("isPlaying", Get<[] { return engine::Application::IsPlaying(); }>, nullptr);
  // The platform is given by name, so scripts compare it with a text and not with a number.
  L.Variable("platform",
             Get<[] { return std::string(engine::RuntimePlatformName(engine::Application::GetPlatform())); }>,
             nullptr);
  L.Variable("persistentDataPath", Get<[] { return engine::Application::GetPersistentDataPath().string(); }>,
             nullptr);
  L.EndStaticLibrary();
}

void engine_ScreenWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("Screen");
  L.Variable("width", Get<[] { return engine::Screen::GetWidth(); }>, nullptr);
  L.Variable("height", Get<[] { return engine::Screen::GetHeight(); }>, nullptr);
  L.Variable("dpi", Get<[] { return engine::Screen::GetDpi(); }>, nullptr);
  // The one writable value here; size and density can only be read.
  L.Variable("sleepTimeout", Get<[] { return engine::Screen::GetSleepTimeout(); }>,
             bridge::Set<[](int timeout) { engine::Screen::SetSleepTimeout(timeout); }>);
  L.EndStaticLibrary();
}

void engine_DebugWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("Debug");
  // LogBody can throw, so it is registered through Guarded and not as a bare Lua function.
  L.Function("Log", &bridge::Guarded<&LogBody<&engine::Console::Log>>);
  L.Function("LogWarning", &bridge::Guarded<&LogBody<&engine::Console::LogWarning>>);
  L.Function("LogError", &bridge::Guarded<&LogBody<&engine::Console::LogError>>);
  L.EndStaticLibrary();
}

void engine_LogTypeWrap::Register(bridge::LuaState& L) {
  L.BeginEnum<engine::LogType>("LogType", "engine.LogType");
  L.EnumValue("Error", engine::LogType::Error);
  L.EnumValue("Assert", engine::LogType::Assert);
  L.EnumValue("Warning", engine::LogType::Warning);
  L.EnumValue("Log", engine::LogType::Log);
  L.EnumValue("Exception", engine::LogType::Exception);
  // Lets a script make a LogType from a number, besides using the named values.
  L.Function("IntToEnum", &bridge::IntToEnum);
  L.EndEnum();
}

void engine_TextAnchorWrap::Register(bridge::LuaState& L) {
  using engine::UI::TextAnchor;
  L.BeginEnum<TextAnchor>("TextAnchor", "engine.TextAnchor");
  L.EnumValue("UpperLeft", TextAnchor::UpperLeft);
  L.EnumValue("UpperCenter", TextAnchor::UpperCenter);
  L.EnumValue("UpperRight", TextAnchor::UpperRight);
  L.EnumValue("MiddleLeft", TextAnchor::MiddleLeft);
  L.EnumValue("MiddleCenter", TextAnchor::MiddleCenter);
  L.EnumValue("MiddleRight", TextAnchor::MiddleRight);
  L.EnumValue("LowerLeft", TextAnchor::LowerLeft);
  L.EnumValue("LowerCenter", TextAnchor::LowerCenter);
  L.EnumValue("LowerRight", TextAnchor::LowerRight);
  L.Function("IntToEnum", &bridge::IntToEnum);
  L.EndEnum();
}

void VibrationWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("Vibration");
  L.Function("HasVibrator", Fixed<&engine::Vibration::HasVibrator>);
  // A call with a number, such as Vibrate(50), goes straight to the engine as 50 milliseconds; the
  // other form goes through club::Util::Vibrate.
  L.Function("Vibrate", bridge::Overloads<bridge::Case<&club::Util::Vibrate>,
                                          bridge::Case<[](int milliseconds) { engine::Vibration::Vibrate(milliseconds); }>>);
  L.EndStaticLibrary();
}

void engine_PlayerPrefsWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("PlayerPrefs");
  // With a key alone the engine's own default applies; with a second argument the script chooses
  // the default. GetInt works the same way.
  L.Function("GetString",
             bridge::Overloads<bridge::Case<[](std::string k) { return engine::PlayerPrefs::GetString(k); }>,
                               bridge::Case<[](std::string k, std::string d) {
                                 return engine::PlayerPrefs::GetString(k, std::move(d));
                               }>>);
  L.Function("SetString", Fixed<[](std::string k, std::string v) {
               // Has to come before the write, which moves v away. Its result is not used, so it
               // can stop the write only by throwing.
               engine::PlayerPrefs::CheckSizes("PlayerPrefs.SetString", k, v);
               engine::PlayerPrefs::SetString(k, std::move(v));
             }>);
  L.Function("GetInt",
             bridge::Overloads<
                 bridge::Case<[](std::string k) { return engine::PlayerPrefs::GetInt(k); }>,
                 bridge::Case<[](std::string k, int d) { return engine::PlayerPrefs::GetInt(k, d); }>>);
  L.Function("SetInt", Fixed<[](std::string k, int v) {
               // An int has a fixed size, so just the key is handed to the check.
               engine::PlayerPrefs::CheckSizes("PlayerPrefs.SetInt", k);
               engine::PlayerPrefs::SetInt(k, v);
             }>);
  L.Function("HasKey", Fixed<[](std::string k) { return engine::PlayerPrefs::HasKey(k); }>);
  L.Function("DeleteKey", Fixed<[](std::string k) { engine::PlayerPrefs::DeleteKey(k); }>);
  // Neither setter above calls Save, so scripts ask for it themselves.
  L.Function("Save", Fixed<[] { engine::PlayerPrefs::Save(); }>);
  L.EndStaticLibrary();
}

void engine_WebFormWrap::Register(bridge::LuaState& L) {
  using engine::WebForm;
  using bridge::Bytes;
  using bridge::Case;
  L.BeginClass<WebForm>("WebForm", "engine.WebForm");
  L.Function("AddField", Fixed<[](WebForm* f, std::string name, std::string value) {
               f->AddField(std::move(name), std::move(value));
             }>);
  // Chosen by argument count: the file name and then the MIME type may be left out, and WebForm
  // settles what stands in for them. A MIME type cannot be given without a file name.
  L.Function("AddBinaryData",
             bridge::Overloads<Case<[](WebForm* f, std::string name, Bytes data) {
                                 f->AddBinaryData(std::move(name), std::move(data));
                               }>,
                               Case<[](WebForm* f, std::string name, Bytes data, std::string file) {
                                 f->AddBinaryData(std::move(name), std::move(data), std::move(file));
                               }>,
                               Case<[](WebForm* f, std::string name, Bytes data, std::string file, std::string mime) {
                                 f->AddBinaryData(std::move(name), std::move(data), std::move(file), std::move(mime));
                               }>>);
  L.Function("New", bridge::New<WebForm>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
