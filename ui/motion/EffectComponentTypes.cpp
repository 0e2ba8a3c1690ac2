// The coin fly, light sweep, tilt and waypoint components, the pig icon, the rolling numbers, the
// wheel and the guide mask: their types and template fields.
#include "ui/motion/EffectComponentTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldTable.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenTypes.h"
#include "ui/motion/CoinAnimationCSMonoBehaviour.h"
#include "ui/motion/CoinFlyTestDriver.h"
#include "ui/effects/LightSweepEffect.h"
#include "ui/effects/MaskImage.h"
#include "ui/motion/OrvaneCoinParticleSystem.h"
#include "ui/motion/OrvanePtcMoveScript.h"
#include "ui/motion/PathWaypointSync.h"
#include "ui/text/OrvaneScrollNumberAnimationScript.h"
#include "ui/widgets/PigIcon.h"
#include "ui/motion/SpinRoot.h"
#include "ui/motion/TiltParallax.h"
#include "ui/UIFieldValues.h"
#include "ui/motion/WaypointList.h"
#include "ui/motion/WaypointMover.h"

namespace club {

namespace {

using engine::TemplateReader;
using engine::TemplateWriter;
using engine::FieldTable;
using engine::UI::ReadReferenceListInto;
using nlohmann::json;

// Each string is the field's name in template data, paired with the member it fills. Renaming a
// C++ member is therefore harmless, while changing a string changes the template format.
void RegisterCoinFly() {
  FieldTable<OrvanePtcMoveScript>()
      .Value("delay", &OrvanePtcMoveScript::delay)
      .Value("targetPosition", &OrvanePtcMoveScript::targetPosition)
      .Register("OrvanePtcMoveScript");
  using Coins = OrvaneCoinParticleSystem;
  // The callback `onFinish` has no entry, so a template carries none and it has to be assigned on
  // the live effect.
  FieldTable<Coins>()
      .Value("duration", &Coins::duration)
      .Reference("_target", &Coins::_target)
      .Value("explosionTime", &Coins::explosionTime)
      .Reference("mOrvanePtcMoveScript01", &Coins::mOrvanePtcMoveScript01)
      .Reference("mOrvanePtcMoveScript02", &Coins::mOrvanePtcMoveScript02)
      .Reference("mOrvanePtcMoveScript03", &Coins::mOrvanePtcMoveScript03)
      .Reference("m_particleSystem_bomb", &Coins::m_particleSystem_bomb)
      .Register("OrvaneCoinParticleSystem");
  // Only the two references are template data. The loans, the expired list and the id counter are
  // run-time state that starts afresh in each instance.
  FieldTable<CoinAnimationCSMonoBehaviour>()
      .Reference("m_GPool", &CoinAnimationCSMonoBehaviour::m_GPool)
      .Reference("m_GTemplate", &CoinAnimationCSMonoBehaviour::m_GTemplate)
      .Register("CoinAnimationCSMonoBehaviour");
  FieldTable<CoinFlyTestDriver>()
      .Reference("mCoinAnimationCsMonoBehaviour", &CoinFlyTestDriver::mCoinAnimationCsMonoBehaviour)
      .Reference("m_TOrigin", &CoinFlyTestDriver::m_TOrigin)
      .Reference("m_TTarget", &CoinFlyTestDriver::m_TTarget)
      .Register("CoinFlyTestDriver");
}

// Returns the table unregistered, so that RegisterLightSweep can bind the same fields to several
// component types. A field added here reaches all the sweep components at once.
FieldTable<LightSweepEffect> LightSweepFields() {
  return FieldTable<LightSweepEffect>()
      .Value("LightWidth", &LightSweepEffect::LightWidth)
      .Value("LightAngle", &LightSweepEffect::LightAngle)
      .Value("DelayTime", &LightSweepEffect::DelayTime)
      .Value("DurationTime", &LightSweepEffect::DurationTime)
      .Value("IntervalTime", &LightSweepEffect::IntervalTime)
      .Value("Direction", &LightSweepEffect::Direction)
      .Reference("ShowObjArray", &LightSweepEffect::ShowObjArray)
      .Value("ShowObjDelayTime", &LightSweepEffect::ShowObjDelayTime)
      .Value("HideObjTime", &LightSweepEffect::HideObjTime);
}

// Registers one sweep component under its template name, first the type and then the fields. The
// shared table is built on LightSweepEffect, and `Register<T>` attaches it to the concrete class,
// so T must have that class's members.
template <class T>
void RegisterLightSweep(const char* name) {
  engine::TypeRegistry::Instance().Register<T, engine::MonoBehaviour>(name);
  LightSweepFields().Register<T>(name);
}

// The offsets, limits and switches are stored as plain values. `Xtext` and `Ytext` point at other
// objects, so they go in as references instead.
void RegisterTilt() {
  FieldTable<TiltParallax>()
      .Value("X_Offset", &TiltParallax::X_Offset)
      .Value("Y_Offset", &TiltParallax::Y_Offset)
      .Value("deltaMinX", &TiltParallax::deltaMinX)
      .Value("deltaMaxX", &TiltParallax::deltaMaxX)
      .Value("deltaMinY", &TiltParallax::deltaMinY)
      .Value("deltaMaxY", &TiltParallax::deltaMaxY)
      .Value("XInverse", &TiltParallax::XInverse)
      .Value("YInverse", &TiltParallax::YInverse)
      .Value("time", &TiltParallax::time)
      .Value("sensetive", &TiltParallax::sensetive)
      .Value("Y_RotationOffset", &TiltParallax::Y_RotationOffset)
      .Value("X_RotationOffset", &TiltParallax::X_RotationOffset)
      .Reference("Xtext", &TiltParallax::Xtext)
      .Reference("Ytext", &TiltParallax::Ytext)
      .Value("showUI", &TiltParallax::showUI)
      .Register("TiltParallax");
}

void RegisterWaypoints() {
  FieldTable<WaypointList>()
      .Reference("waypoints", &WaypointList::waypoints)
      .Value("movingDurations", &WaypointList::movingDurations)
      .Register("WaypointList");
  // Null is passed for both functions, so WaypointMover brings no template fields of its own.
  engine::ComponentFields::Register<WaypointMover>("WaypointMover", nullptr, nullptr);
  FieldTable<PathWaypointSync>().Reference("tranPoints", &PathWaypointSync::tranPoints).Register("PathWaypointSync");
  // Only the fields are registered here; the type isn't in the list of
  // RegisterEffectComponentTypes, which starts by calling tween::RegisterTweenTypes. `waypoints`
  // goes through a getter and a setter rather than a member pointer, so loading a path runs
  // SetWaypoints.
  FieldTable<tween::TweenPath>()
      .Value("duration", &tween::TweenPath::duration)
      .Enum("pathType", &tween::TweenPath::pathType, 3)
      .Value("resolution", &tween::TweenPath::resolution)
      .Value("autoPlay", &tween::TweenPath::autoPlay)
      .Value("waypoints", &tween::TweenPath::GetWaypoints, &tween::TweenPath::SetWaypoints)
      .Register("tween.TweenPath");
}

void RegisterPigIcon() {
  FieldTable<PigIcon>()
      // The states live in a list shared with scripts, reached through the icon's pointer to it.
      .Add({[](PigIcon& c, const json& f, TemplateReader& r) {
              // The accessor returns `auto&` on purpose: a plain `auto` would yield a copy of the
              // list, and the references read would not reach the icon. `pigStates` must already
              // point at a list, since it is dereferenced here and in the writer.
              ReadReferenceListInto<engine::GameObject>(
                  c, [](PigIcon & icon) -> auto& { return icon.pigStates->items; }, f, "pigStates", r);
            },
            [](const PigIcon& c, json& f, TemplateWriter& w) {
              f["pigStates"] = engine::WriteReferenceList(c.pigStates->items, w);
            }})
      .Reference("saleObj", &PigIcon::saleObj)
      .Reference("tipObj", &PigIcon::tipObj)
      .Reference("effectAni", &PigIcon::effectAni)
      .Register("PigIcon");
}

// Reads the list field `key` into separately owned curves, in stored order. An empty list gives an
// empty vector.
std::vector<std::shared_ptr<tween::AnimationCurve>> CurveList(const json& f, const char* key) {
  std::vector<std::shared_ptr<tween::AnimationCurve>> curves;
  for (const json& entry : ui_fields::ListField(f, key)) {
    // ui_fields::Curve looks a curve up by key in an object, but a list entry has no key, so each
    // entry is wrapped in a one-field object first. For "aniCurves": [a, b] the calls see
    // {"aniCurves": a} and then {"aniCurves": b}.
    curves.push_back(std::make_shared<tween::AnimationCurve>(ui_fields::Curve({{key, entry}}, key, {})));
  }
  return curves;
}

// MaskImage is an image with extra references. `Base` names the image's own fields, in line with
// the type registration, which gives engine::UI::Image as its base class.
void RegisterGuideMask() {
  FieldTable<MaskImage>()
      .Base("engine.UI.Image")
      .Reference("guideButton", &MaskImage::guideButton)
      .Reference("fingerImage", &MaskImage::fingerImage)
      .Reference("dialogRect", &MaskImage::dialogRect)
      .Reference("effectHolder", &MaskImage::effectHolder)
      .Reference("centerRect", &MaskImage::centerRect)
      .Reference("pointerRect", &MaskImage::pointerRect)
      .Register("MaskImage");
}

void RegisterNumbersAndWheel() {
  engine::ComponentFields::Register<OrvaneScrollNumberAnimationScript>("OrvaneScrollNumberAnimationScript", nullptr,
                                                                       nullptr);
  FieldTable<SpinRoot>()
      // The lists live in records shared with scripts: a stored list replaces the record.
      .Add({[](SpinRoot& c, const json& f, TemplateReader&) {
              // A missing key leaves the record the wheel already has. A present one installs a
              // new record, so a script that still holds the old pointer keeps seeing the old
              // values. The same goes for the two lists below.
              if (f.contains("speeds")) {
                c.speeds = std::make_shared<SpinRoot::FloatList>(ui_fields::FloatList(f, "speeds", {}));
              }
              if (f.contains("aniCurves")) {
                c.aniCurves = std::make_shared<SpinRoot::CurveList>(CurveList(f, "aniCurves"));
              }
              if (f.contains("durations")) {
                c.durations = std::make_shared<SpinRoot::FloatList>(ui_fields::FloatList(f, "durations", {}));
              }
            },
            [](const SpinRoot& c, json& f, TemplateWriter&) {
              // A null record is written as an empty array, so after saving and loading it comes
              // back as an empty record and no longer as null.
              f["speeds"] = c.speeds ? json(c.speeds->items) : json::array();
              // Starts as an explicit array because a default json value is null, and that is what
              // would be written for a wheel without curves.
              json curves = json::array();
              if (c.aniCurves) {
                for (const auto& curve : c.aniCurves->items) {
                  // A null curve still takes its place as an empty array, so the later ones keep
                  // their index: {A, null, B} gives three entries with B at index 2.
                  curves.push_back(curve ? ui_fields::ToJson(*curve) : json::array());
                }
              }
              f["aniCurves"] = curves;
              f["durations"] = c.durations ? json(c.durations->items) : json::array();
            }})
      .Value("ratio", &SpinRoot::ratio)
      .Reference("outlightAni", &SpinRoot::outlightAni)
      .Register("SpinRoot");
}

}  // namespace

// Registers the types first and their field tables after them, the same order RegisterLightSweep
// keeps for its own types. A new component needs an entry in both halves.
void RegisterEffectComponentTypes() {
  tween::RegisterTweenTypes();
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // The name given here is repeated in the component's field registration, so the two strings have
  // to be changed together. The second template argument is the base class.
  types.Register<OrvanePtcMoveScript, engine::MonoBehaviour>("OrvanePtcMoveScript");
  types.Register<OrvaneCoinParticleSystem, engine::MonoBehaviour>("OrvaneCoinParticleSystem");
  types.Register<CoinAnimationCSMonoBehaviour, engine::MonoBehaviour>("CoinAnimationCSMonoBehaviour");
  types.Register<CoinFlyTestDriver, engine::MonoBehaviour>("CoinFlyTestDriver");
  types.Register<TiltParallax, engine::MonoBehaviour>("TiltParallax");
  types.Register<WaypointList, engine::MonoBehaviour>("WaypointList");
  types.Register<WaypointMover, engine::MonoBehaviour>("WaypointMover");
  types.Register<PathWaypointSync, engine::MonoBehaviour>("PathWaypointSync");
  types.Register<PigIcon, engine::MonoBehaviour>("PigIcon");
  types.Register<OrvaneScrollNumberAnimationScript, engine::MonoBehaviour>("OrvaneScrollNumberAnimationScript");
  types.Register<SpinRoot, engine::MonoBehaviour>("SpinRoot");
  types.Register<MaskImage, engine::UI::Image>("MaskImage");
  // The names are tied to the enumerators by hand, so a new SpinState value needs a pair here
  // before it can be found by name.
  types.RegisterEnum<SpinRoot::SpinState>("SpinRoot.SpinState", {{"None", SpinRoot::SpinState::None},
                                                                  {"Start", SpinRoot::SpinState::Start},
                                                                  {"Prepared", SpinRoot::SpinState::Prepared},
                                                                  {"Reduce", SpinRoot::SpinState::Reduce},
                                                                  {"End", SpinRoot::SpinState::End}});
  RegisterCoinFly();
  // The four sweep components are absent from the type list above because this helper registers
  // both their type and their fields.
  RegisterLightSweep<OrvaneFlashLogoEffectScript>("OrvaneFlashLogoEffectScript");
  RegisterLightSweep<FlashLightSweep>("FlashLightSweep");
  RegisterLightSweep<OrvaneLogoEffectMonoBehaviour>("OrvaneLogoEffectMonoBehaviour");
  RegisterLightSweep<LogoLightSweep>("LogoLightSweep");
  RegisterTilt();
  RegisterWaypoints();
  RegisterPigIcon();
  RegisterNumbersAndWheel();
  RegisterGuideMask();
}

}  // namespace club
