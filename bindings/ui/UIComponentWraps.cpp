/*
 * Registers Lua tables for the number roller, atlas font, wheel, animation-finish, layer and
 * particle components, and for the lists they exchange with scripts. Each Register opens a class,
 * adds its functions and variables and closes it again. Fixed binds one signature, Overloads and
 * Defaults let a call vary or shorten its arguments, and Field, Get and Set bind variables. The
 * font and particle entries check for null before they call the component.
 */
#include "bindings/ui/UIComponentWraps.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bridge/Containers.h"
#include "platform/bridge/HostFailure.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/assets/Texture.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/VertexHelper.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/AtlasAsset.h"
#include "platform/tween/AnimationCurve.h"
#include "ui/widgets/LayerOrder.h"
#include "ui/motion/OrvaneAniFinishHandler.h"
#include "ui/widgets/OrvaneDynamicLayer.h"
#include "ui/text/OrvaneScrollNumberAnimationScript.h"
#include "ui/widgets/ParticleSystemPlayer.h"
#include "ui/motion/SpinRoot.h"
#include "ui/skeleton/SpineFontComponent.h"

// A character-map entry has no table of its own: it crosses as an object value holding a copy,
// so that a script can pass a map's entries on but not change them in place.
template <>
struct bridge::Stack<club::CharRegion> {
  // C++ needs this specialization declared before any use that would instantiate Stack<CharRegion>
  // from the primary template, so it stands ahead of the registrations.
  static bool Test(lua_State* L, LuaState& state, int idx) {
    return detail::TestObject<club::CharRegion>(L, state, idx);
  }
  static club::CharRegion Get(lua_State* L, LuaState& state, int idx) {
    const club::CharRegion* entry = detail::GetObject<club::CharRegion>(L, state, idx);
    if (entry == nullptr) throw engine::NullReferenceError(std::string(texts::kNullReference));
    return *entry;
  }
  static void Push(lua_State* L, LuaState& state, const club::CharRegion& value) {
    // The shared_ptr is pushed along with the address, so the script's object owns its copy and
    // does not depend on how long the map entry lives.
    auto copy = std::make_shared<club::CharRegion>(value);
    state.PushObject(L, copy.get(), copy);
  }
};

namespace club::bindings {

using bridge::Case;
using bridge::Defaults;
using bridge::Field;
using bridge::Fixed;
using bridge::Get;
using bridge::Overloads;
using bridge::Set;
using engine::UI::Text;
using IntList = bridge::HostList<std::int32_t>;

namespace {

// These constants serve as template arguments of Defaults below. A string literal cannot be one,
// so the prefix needs a named array with static storage.
constexpr char kNoPrefix[] = "";
constexpr bool kShortForm = false;
constexpr int kSteps = OrvaneScrollNumberAnimationScript::kDefaultSteps;
constexpr float kInterval = OrvaneScrollNumberAnimationScript::kDefaultInterval;
constexpr int kDigits = OrvaneScrollNumberAnimationScript::kDefaultDigits;

using Roller = OrvaneScrollNumberAnimationScript;

// Gives the roller's method the shape of a plain function with self first, so that Defaults can
// fill its tail. ScrollFromTo does the same for the method with an explicit start value.
void ScrollTo(Roller* r, Text* text, std::int64_t target, bool full, std::string prefix, System::Action onFinish,
              int steps, System::Action_string onStep, float interval, int digits) {
  r->NumberScrollChange(text, target, full, prefix, std::move(onFinish), steps, std::move(onStep), interval, digits);
}

void ScrollFromTo(Roller* r, Text* text, std::int64_t from, std::int64_t to, bool full, std::string prefix,
                  System::Action onFinish, int steps, System::Action_string onStep, float interval, int digits) {
  r->NumberScrollChange2(text, from, to, full, prefix, std::move(onFinish), steps, std::move(onStep), interval,
                         digits);
}

// Turns a list argument into the vector pointer that SpliteNumber takes; an empty handle becomes
// null. The pointer is borrowed and stays valid only while a shared_ptr keeps the list alive,
// which the caller's local variable does for the length of the call.
std::vector<std::int32_t>* Items(const std::shared_ptr<IntList>& list) {
  return list ? &list->items : nullptr;
}

// Two forms told apart by their count: (value, list) without self, appending every digit, and
// (self, value, list), stopping at the last non-zero digit.
int SpliteNumberBody(lua_State* L, bridge::LuaState& state) {
  // The count includes self: roller:SpliteNumber(120, list) arrives as 3 and takes the second
  // branch, while the call without self arrives as 2.
  const int given = lua_gettop(L);
  if (given == 2) {
    const auto value = bridge::Stack<std::int64_t>::Get(L, state, 1);
    const auto list = bridge::Stack<std::shared_ptr<IntList>>::Get(L, state, 2);
    Roller::SpliteNumber(value, Items(list));
    // Zero tells Lua that nothing is returned; the digits reach the script through the list it
    // passed in.
    return 0;
  }
  if (given == 3) {
    engine::Ref<Roller> self = bridge::Stack<engine::Ref<Roller>>::Get(L, state, 1);
    // Checked by hand because this body unpacks its own arguments; a null roller is refused before
    // the value and the list are read.
    if (self == nullptr) throw engine::NullReferenceError(std::string(bridge::texts::kNullReference));
    const auto value = bridge::Stack<std::int32_t>::Get(L, state, 2);
    const auto list = bridge::Stack<std::shared_ptr<IntList>>::Get(L, state, 3);
    self->SpliteNumber(value, Items(list));
    return 0;
  }
  // Reached with fewer than two or more than three arguments, since both branches above return.
  throw bridge::MisuseError();
}

}  // namespace

void OrvaneScrollNumberAnimationScriptWrap::Register(bridge::LuaState& L) {
  L.BeginClass<Roller, engine::MonoBehaviour>("OrvaneScrollNumberAnimationScript");
  // The seven defaults line up with the last seven parameters of ScrollTo, from full to digits. A
  // script must therefore give self, text and target; a fourth argument replaces kShortForm while
  // the other six defaults stay.
  L.Function("NumberScrollChange", Overloads<Defaults<&ScrollTo, kShortForm, kNoPrefix, nullptr, kSteps, nullptr,
                                                      kInterval, kDigits>>);
  // Four arguments are needed here, self, text, from and to, before the same seven defaults begin.
  L.Function("NumberScrollChange2", Overloads<Defaults<&ScrollFromTo, kShortForm, kNoPrefix, nullptr, kSteps,
                                                       nullptr, kInterval, kDigits>>);
  L.Function("ClearScrollMap", Overloads<Case<[](Roller* r) { r->ClearScrollMap(); }>,
                                         Case<[](Roller* r, Text* text) { r->ClearScrollMap(text); }>>);
  // onDone is the one optional parameter: a call with self, text and value passes a null action.
  L.Function("StopTargetTextScroll",
             Overloads<Defaults<[](Roller* r, Text* text, std::int64_t value, System::Action_string onDone) {
                                  r->StopTargetTextScroll(text, value, std::move(onDone));
                                },
                                nullptr>>);
  L.Function("SpliteNumber", &bridge::Guarded<&SpliteNumberBody>);
  L.Function("GetFigure", Overloads<Case<[](std::int32_t v) { return Roller::GetFigure(v); }>,
                                    Case<[](std::int64_t v) { return Roller::GetFigure(v); }>>);
  L.Function("HelpGetMilliseconds", Fixed<&Roller::HelpGetMilliseconds>);
  L.Function("GetStringLengthInText", Fixed<[](Text* text, std::string s) {
               return Roller::GetStringLengthInText(text, s);
             }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void SpineFontComponentWrap::Register(bridge::LuaState& L) {
  using F = SpineFontComponent;
  L.BeginClass<F, engine::UI::MaskableGraphic>("SpineFontComponent");
  L.Function("DrawRegion", Fixed<[](F* font, engine::UI::VertexHelper* vh, skeleton::AtlasRegion* region,
                                    engine::Vector2 pos, float scale) {
               // The font's DrawRegion takes both as references, so the pointers must be checked
               // before they are dereferenced. Each message names the argument that was null.
               if (vh == nullptr) throw engine::NullReferenceError("DrawRegion: the mesh builder is null");
               if (region == nullptr) throw engine::NullReferenceError("DrawRegion: the atlas region is null");
               font->DrawRegion(*vh, *region, pos, scale);
             }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("atlasAsset", Field<&F::atlasAsset>);
  L.Variable("regionMap", Field<&F::regionMap>);
  L.Variable("alignment", Field<&F::alignment>);
  L.Variable("space", Field<&F::space>);
  L.Variable("fontScale", Field<&F::fontScale>);
  L.Variable("bestFit", Field<&F::bestFit>);
  L.Variable("bestFitMax", Field<&F::bestFitMax>);
  L.Variable("str", Field<&F::str>);
  // Goes through GetContent and SetContent, unlike str above, which is bound straight to its field
  // and so bypasses the setter.
  L.Variable("content", Get<&F::GetContent>, Set<&F::SetContent>);
  // The null in the setter's place leaves the variable read-only to scripts.
  L.Variable("mainTexture", Get<&F::GetAtlasTexture>, nullptr);
  L.EndClass();
}

void SpinRootWrap::Register(bridge::LuaState& L) {
  L.RegisterDelegate<SpinRoot::OnFinishCallback>("SpinRoot.OnFinishCallback");
  L.BeginClass<SpinRoot, engine::Component>("SpinRoot");
  L.RegisterEnum<SpinRoot::SpinState>("SpinRoot.SpinState", {{"None", SpinRoot::SpinState::None},
                                                            {"Start", SpinRoot::SpinState::Start},
                                                            {"Prepared", SpinRoot::SpinState::Prepared},
                                                            {"Reduce", SpinRoot::SpinState::Reduce},
                                                            {"End", SpinRoot::SpinState::End}});
  L.Function("SetOnFinishCallback", Fixed<&SpinRoot::SetOnFinishCallback>);
  L.Function("FixedUpdate", Fixed<&SpinRoot::FixedUpdate>);
  L.Function("StartSpin", Fixed<&SpinRoot::StartSpin>);
  L.Function("GetSpinSpeed", Fixed<&SpinRoot::GetSpinSpeed>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("speeds", Field<&SpinRoot::speeds>);
  L.Variable("aniCurves", Field<&SpinRoot::aniCurves>);
  L.Variable("durations", Field<&SpinRoot::durations>);
  // Reads come from ratio itself, but writes pass through SetRatio, so whatever that method does
  // on a change also happens for scripts. A plain Field would skip it.
  L.Variable("ratio", Get<&SpinRoot::ratio>, Set<&SpinRoot::SetRatio>);
  L.Variable("curState", Field<&SpinRoot::curState>);
  L.Variable("outlightAni", Field<&SpinRoot::outlightAni>);
  L.Variable("EndAngle", Get<&SpinRoot::GetEndAngle>, Set<&SpinRoot::SetEndAngle>);
  L.Function("OnFinishCallback", bridge::DelegateConstructor<SpinRoot::OnFinishCallback>);
  L.EndClass();
}

void SpinRootWrap::RegisterDelegates(bridge::LuaState& L) {
  L.BeginStaticLibrary("SpinRoot");
  L.Function("OnFinishCallback", bridge::DelegateConstructor<SpinRoot::OnFinishCallback>);
  L.EndStaticLibrary();
}

void OrvaneAniFinishHandlerWrap::Register(bridge::LuaState& L) {
  using H = OrvaneAniFinishHandler;
  L.RegisterDelegate<H::OnFinishCallback>("OrvaneAniFinishHandler.OnFinishCallback");
  L.BeginClass<H, engine::MonoBehaviour>("OrvaneAniFinishHandler");
  L.Function("SetOnFinishCallback", Fixed<&H::SetOnFinishCallback>);
  L.Function("AniFinish", Fixed<&H::AniFinish>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Function("OnFinishCallback", bridge::DelegateConstructor<H::OnFinishCallback>);
  L.EndClass();
}

// Repeats the constructor that Register puts in the class table, so both places must name the same
// delegate type.
void OrvaneAniFinishHandlerWrap::RegisterDelegates(bridge::LuaState& L) {
  L.BeginStaticLibrary("OrvaneAniFinishHandler");
  L.Function("OnFinishCallback", bridge::DelegateConstructor<OrvaneAniFinishHandler::OnFinishCallback>);
  L.EndStaticLibrary();
}

void LayerOrderWrap::Register(bridge::LuaState& L) {
  L.BeginClass<LayerOrder, engine::MonoBehaviour>("LayerOrder");
  L.Function("OnEnable", Fixed<&LayerOrder::OnEnable>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("layerName", Field<&LayerOrder::layerName>);
  L.Variable("order", Field<&LayerOrder::order>);
  L.Variable("isUI", Field<&LayerOrder::isUI>);
  L.EndClass();
}

void ParticleSystemPlayerWrap::Register(bridge::LuaState& L) {
  using P = ParticleSystemPlayer;
  L.BeginClass<P, engine::MonoBehaviour>("ParticleSystemPlayer");
  L.Function("SetStartColor", Fixed<[](P* p, engine::Color color) {
               // Checked before the colour is split into its components, so an object without a
               // particle system raises a named error and SetStartColor is not reached.
               if (p->m_ParticleSystem() == nullptr)
                 throw std::runtime_error("ParticleSystemPlayer: the object has no particle system");
               p->SetStartColor(color.r, color.g, color.b, color.a);
             }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The raw pointer is wrapped in an engine::Ref before it goes to the script.
  L.Variable("m_ParticleSystem", Get<[](P& p) { return engine::Ref<engine::ParticleSystem>(p.m_ParticleSystem()); }>,
             nullptr);
  L.EndClass();
}

void OrvaneDynamicLayerWrap::Register(bridge::LuaState& L) {
  L.BeginClass<OrvaneDynamicLayer, engine::MonoBehaviour>("OrvaneDynamicLayer");
  L.Function("UpdateSortingOrder", Fixed<&OrvaneDynamicLayer::UpdateSortingOrder>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("AutoUpdateLayer", Field<&OrvaneDynamicLayer::AutoUpdateLayer>);
  L.EndClass();
}

void UIComponentListsWrap::Register(bridge::LuaState& L) {
  // Each call pairs a short table name with the full generic type name. The element type decides
  // the C++ list, so List_int is the one that SpliteNumber accepts as IntList.
  bridge::RegisterList<std::int32_t>(L, "List_int", "System.Collections.Generic.List<int>");
  bridge::RegisterList<float>(L, "List_float", "System.Collections.Generic.List<float>");
  bridge::RegisterList<std::shared_ptr<tween::AnimationCurve>>(
      L, "List_AnimationCurve", "System.Collections.Generic.List<engine.AnimationCurve>");
  // Entries of this list cross through the Stack specialization at the top of the file, so scripts
  // receive copies.
  bridge::RegisterList<CharRegion>(L, "List_CharRegion", "System.Collections.Generic.List<CharRegion>");
}

}  // namespace club::bindings
