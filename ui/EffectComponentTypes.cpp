// The coin fly, light sweep, tilt and waypoint components, the pig icon, the rolling numbers, the
// wheel and the guide mask: their types and template fields.
#include "ui/EffectComponentTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenTypes.h"
#include "ui/CoinAnimationCSMonoBehaviour.h"
#include "ui/CoinFlyTestDriver.h"
#include "ui/LightSweepEffect.h"
#include "ui/MaskImage.h"
#include "ui/OrvaneCoinParticleSystem.h"
#include "ui/OrvanePtcMoveScript.h"
#include "ui/PathWaypointSync.h"
#include "ui/OrvaneScrollNumberAnimationScript.h"
#include "ui/PigIcon.h"
#include "ui/SpinRoot.h"
#include "ui/TiltParallax.h"
#include "ui/UIFieldValues.h"
#include "ui/WaypointList.h"
#include "ui/WaypointMover.h"

namespace club {

namespace {

namespace fv = engine::field_values;
using engine::TemplateReader;
using engine::TemplateWriter;
using engine::UI::ReadReferenceList;
using engine::UI::ReadReferenceListInto;
using engine::UI::ReadReferenceMember;
using engine::UI::WriteReferenceList;
using nlohmann::json;

// Registers UI effect components by name and gives their template fields a pair of callbacks, one
// reading from JSON and one writing to it. RegisterEffectComponentTypes drives it: it registers
// types and an enum first, then calls the helpers that attach the callbacks. The string keys are
// the contract between the two callbacks, so a field renamed or added on one side needs the same
// change on the other. Plain values are assigned directly, while references to other objects pass
// through the template reader and writer. Components registered with null callbacks contribute no
// fields of their own.
void RegisterCoinFly() {
  engine::ComponentFields::Register<OrvanePtcMoveScript>(
      "OrvanePtcMoveScript",
      [](OrvanePtcMoveScript& c, const json& f, TemplateReader&) {
        // The present value goes in as the fallback, so a default set in the class is what a
        // template without this key works with.
        c.delay = fv::Float(f, "delay", c.delay);
        c.targetPosition = fv::Vector3Value(f, "targetPosition", c.targetPosition);
      },
      [](const OrvanePtcMoveScript& c, json& f, TemplateWriter&) {
        f["delay"] = c.delay;
        f["targetPosition"] = fv::ToJson(c.targetPosition);
      });
  engine::ComponentFields::Register<OrvaneCoinParticleSystem>(
      "OrvaneCoinParticleSystem",
      [](OrvaneCoinParticleSystem& c, const json& f, TemplateReader& r) {
        using Coins = OrvaneCoinParticleSystem;
        c.duration = fv::Float(f, "duration", c.duration);
        // References are not assigned here: the helper gets the component, a pointer to the
        // member, the key and the template reader, and fills the member itself. A new reference
        // field needs this form, not the one used for numbers.
        ReadReferenceMember(c, &Coins::_target, f, "_target", r);
        c.explosionTime = fv::Float(f, "explosionTime", c.explosionTime);
        ReadReferenceMember(c, &Coins::mOrvanePtcMoveScript01, f, "mOrvanePtcMoveScript01", r);
        ReadReferenceMember(c, &Coins::mOrvanePtcMoveScript02, f, "mOrvanePtcMoveScript02", r);
        ReadReferenceMember(c, &Coins::mOrvanePtcMoveScript03, f, "mOrvanePtcMoveScript03", r);
        ReadReferenceMember(c, &Coins::m_particleSystem_bomb, f, "m_particleSystem_bomb", r);
      },
      [](const OrvaneCoinParticleSystem& c, json& f, TemplateWriter& w) {
        f["duration"] = c.duration;
        // The writer turns the referenced object into its JSON form; the counterpart of
        // ReadReferenceMember under the same key.
        f["_target"] = w.Object(c._target.Get());
        f["explosionTime"] = c.explosionTime;
        f["mOrvanePtcMoveScript01"] = w.Object(c.mOrvanePtcMoveScript01.Get());
        f["mOrvanePtcMoveScript02"] = w.Object(c.mOrvanePtcMoveScript02.Get());
        f["mOrvanePtcMoveScript03"] = w.Object(c.mOrvanePtcMoveScript03.Get());
        f["m_particleSystem_bomb"] = w.Object(c.m_particleSystem_bomb.Get());
      });
  engine::ComponentFields::Register<CoinAnimationCSMonoBehaviour>(
      "CoinAnimationCSMonoBehaviour",
      [](CoinAnimationCSMonoBehaviour& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &CoinAnimationCSMonoBehaviour::m_GPool, f, "m_GPool", r);
        ReadReferenceMember(c, &CoinAnimationCSMonoBehaviour::m_GTemplate, f, "m_GTemplate", r);
      },
      [](const CoinAnimationCSMonoBehaviour& c, json& f, TemplateWriter& w) {
        f["m_GPool"] = w.Object(c.m_GPool.Get());
        f["m_GTemplate"] = w.Object(c.m_GTemplate.Get());
      });
  engine::ComponentFields::Register<CoinFlyTestDriver>(
      "CoinFlyTestDriver",
      [](CoinFlyTestDriver& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &CoinFlyTestDriver::mCoinAnimationCsMonoBehaviour, f, "mCoinAnimationCsMonoBehaviour", r);
        ReadReferenceMember(c, &CoinFlyTestDriver::m_TOrigin, f, "m_TOrigin", r);
        ReadReferenceMember(c, &CoinFlyTestDriver::m_TTarget, f, "m_TTarget", r);
      },
      [](const CoinFlyTestDriver& c, json& f, TemplateWriter& w) {
        f["mCoinAnimationCsMonoBehaviour"] = w.Object(c.mCoinAnimationCsMonoBehaviour.Get());
        f["m_TOrigin"] = w.Object(c.m_TOrigin.Get());
        f["m_TTarget"] = w.Object(c.m_TTarget.Get());
      });
}

// Takes the base class, so the four components registered through RegisterLightSweep share one
// field list. A field added to only one of them would not be read here.
void ReadLightSweep(LightSweepEffect& c, const json& f, TemplateReader& r) {
  c.LightWidth = fv::Float(f, "LightWidth", c.LightWidth);
  c.LightAngle = fv::Float(f, "LightAngle", c.LightAngle);
  c.DelayTime = fv::Float(f, "DelayTime", c.DelayTime);
  c.DurationTime = fv::Float(f, "DurationTime", c.DurationTime);
  c.IntervalTime = fv::Float(f, "IntervalTime", c.IntervalTime);
  c.Direction = fv::Int(f, "Direction", c.Direction);
  // A list of references has its own helper, which also works through the member pointer and the
  // template reader.
  ReadReferenceList(c, &LightSweepEffect::ShowObjArray, f, "ShowObjArray", r);
  c.ShowObjDelayTime = fv::Float(f, "ShowObjDelayTime", c.ShowObjDelayTime);
  c.HideObjTime = fv::Float(f, "HideObjTime", c.HideObjTime);
}

// Mirrors ReadLightSweep key for key; a field present in only one of the two would not survive
// writing a component and reading it back.
void WriteLightSweep(const LightSweepEffect& c, json& f, TemplateWriter& w) {
  f["LightWidth"] = c.LightWidth;
  f["LightAngle"] = c.LightAngle;
  f["DelayTime"] = c.DelayTime;
  f["DurationTime"] = c.DurationTime;
  f["IntervalTime"] = c.IntervalTime;
  f["Direction"] = c.Direction;
  f["ShowObjArray"] = WriteReferenceList(c.ShowObjArray, w);
  f["ShowObjDelayTime"] = c.ShowObjDelayTime;
  f["HideObjTime"] = c.HideObjTime;
}

// Registers both the type and its fields under one name, which is why the light sweep components
// do not appear in the type list of RegisterEffectComponentTypes. T must convert to
// LightSweepEffect by reference. The lambdas exist because the registry wants callbacks on T
// itself, while the shared functions take the base.
template <class T>
void RegisterLightSweep(const char* name) {
  engine::TypeRegistry::Instance().Register<T, engine::MonoBehaviour>(name);
  engine::ComponentFields::Register<T>(
      name, [](T& c, const json& f, TemplateReader& r) { ReadLightSweep(c, f, r); },
      [](const T& c, json& f, TemplateWriter& w) { WriteLightSweep(c, f, w); });
}

// Attaches the fields of TiltParallax: numbers and switches by value, the two text objects by
// reference. The type itself is registered by RegisterEffectComponentTypes under the same name.
void RegisterTilt() {
  engine::ComponentFields::Register<TiltParallax>(
      "TiltParallax",
      [](TiltParallax& c, const json& f, TemplateReader& r) {
        c.X_Offset = fv::Float(f, "X_Offset", c.X_Offset);
        c.Y_Offset = fv::Float(f, "Y_Offset", c.Y_Offset);
        c.deltaMinX = fv::Float(f, "deltaMinX", c.deltaMinX);
        c.deltaMaxX = fv::Float(f, "deltaMaxX", c.deltaMaxX);
        c.deltaMinY = fv::Float(f, "deltaMinY", c.deltaMinY);
        c.deltaMaxY = fv::Float(f, "deltaMaxY", c.deltaMaxY);
        c.XInverse = fv::Bool(f, "XInverse", c.XInverse);
        c.YInverse = fv::Bool(f, "YInverse", c.YInverse);
        c.time = fv::Float(f, "time", c.time);
        // This spelling is part of the template data; correcting it in the key would stop existing
        // templates from matching.
        c.sensetive = fv::Float(f, "sensetive", c.sensetive);
        c.Y_RotationOffset = fv::Float(f, "Y_RotationOffset", c.Y_RotationOffset);
        c.X_RotationOffset = fv::Float(f, "X_RotationOffset", c.X_RotationOffset);
        ReadReferenceMember(c, &TiltParallax::Xtext, f, "Xtext", r);
        ReadReferenceMember(c, &TiltParallax::Ytext, f, "Ytext", r);
        c.showUI = fv::Bool(f, "showUI", c.showUI);
      },
      [](const TiltParallax& c, json& f, TemplateWriter& w) {
        f["X_Offset"] = c.X_Offset;
        f["Y_Offset"] = c.Y_Offset;
        f["deltaMinX"] = c.deltaMinX;
        f["deltaMaxX"] = c.deltaMaxX;
        f["deltaMinY"] = c.deltaMinY;
        f["deltaMaxY"] = c.deltaMaxY;
        f["XInverse"] = c.XInverse;
        f["YInverse"] = c.YInverse;
        f["time"] = c.time;
        f["sensetive"] = c.sensetive;
        f["Y_RotationOffset"] = c.Y_RotationOffset;
        f["X_RotationOffset"] = c.X_RotationOffset;
        f["Xtext"] = w.Object(c.Xtext.Get());
        f["Ytext"] = w.Object(c.Ytext.Get());
        f["showUI"] = c.showUI;
      });
}

// Attaches the fields of the waypoint components and of the tween path. Three of the four types
// are registered in RegisterEffectComponentTypes; for tween::TweenPath only the fields are
// attached here, after tween::RegisterTweenTypes has run.
void RegisterWaypoints() {
  engine::ComponentFields::Register<WaypointList>(
      "WaypointList",
      [](WaypointList& c, const json& f, TemplateReader& r) {
        ReadReferenceList(c, &WaypointList::waypoints, f, "waypoints", r);
        // Read separately from the waypoints, with no check that the two lists have the same
        // length.
        c.movingDurations = ui_fields::FloatList(f, "movingDurations", c.movingDurations);
      },
      [](const WaypointList& c, json& f, TemplateWriter& w) {
        f["waypoints"] = WriteReferenceList(c.waypoints, w);
        f["movingDurations"] = c.movingDurations;
      });
  // Null callbacks: the component is known by name but has no fields to read or write.
  engine::ComponentFields::Register<WaypointMover>("WaypointMover", nullptr, nullptr);
  engine::ComponentFields::Register<PathWaypointSync>(
      "PathWaypointSync",
      [](PathWaypointSync& c, const json& f, TemplateReader& r) {
        ReadReferenceList(c, &PathWaypointSync::tranPoints, f, "tranPoints", r);
      },
      [](const PathWaypointSync& c, json& f, TemplateWriter& w) {
        f["tranPoints"] = WriteReferenceList(c.tranPoints, w);
      });
  engine::ComponentFields::Register<tween::TweenPath>(
      "tween.TweenPath",
      [](tween::TweenPath& c, const json& f, TemplateReader&) {
        c.duration = fv::Float(f, "duration", c.duration);
        // Stored as the enumerator's number, as the writer's cast shows, so reordering the
        // enumerators would change the meaning of existing templates.
        c.pathType = fv::EnumValue(f, "pathType", c.pathType, 3);
        c.resolution = fv::Int(f, "resolution", c.resolution);
        c.autoPlay = fv::Bool(f, "autoPlay", c.autoPlay);
        // The points are reached through accessors: the present list serves as the fallback and
        // the result goes back through the setter, after the other four fields are in place.
        c.SetWaypoints(ui_fields::Vector3List(f, "waypoints", c.GetWaypoints()));
      },
      [](const tween::TweenPath& c, json& f, TemplateWriter&) {
        f["duration"] = c.duration;
        f["pathType"] = static_cast<int>(c.pathType);
        f["resolution"] = c.resolution;
        f["autoPlay"] = c.autoPlay;
        f["waypoints"] = ui_fields::ToJson(c.GetWaypoints());
      });
}

// Attaches the fields of PigIcon. Both callbacks reach through pigStates to its items without
// testing it, so a PigIcon must hold that list object before it is read or written.
void RegisterPigIcon() {
  engine::ComponentFields::Register<PigIcon>(
      "PigIcon",
      [](PigIcon& c, const json& f, TemplateReader& r) {
        // The list sits inside the object pigStates points to, which a pointer to member cannot
        // name, so a lambda leads to it. It must return a reference; with a plain auto the helper
        // would be given a copy of the list.
        ReadReferenceListInto<engine::GameObject>(
            c, [](PigIcon & icon) -> auto& { return icon.pigStates->items; }, f, "pigStates", r);
        ReadReferenceMember(c, &PigIcon::saleObj, f, "saleObj", r);
        ReadReferenceMember(c, &PigIcon::tipObj, f, "tipObj", r);
        ReadReferenceMember(c, &PigIcon::effectAni, f, "effectAni", r);
      },
      [](const PigIcon& c, json& f, TemplateWriter& w) {
        f["pigStates"] = WriteReferenceList(c.pigStates->items, w);
        f["saleObj"] = w.Object(c.saleObj.Get());
        f["tipObj"] = w.Object(c.tipObj.Get());
        f["effectAni"] = w.Object(c.effectAni.Get());
      });
}

// Reads a JSON list of curves into separately owned curve objects, in list order. No pointer in
// the result is null, and an empty list gives an empty vector.
std::vector<std::shared_ptr<tween::AnimationCurve>> CurveList(const json& f, const char* key) {
  std::vector<std::shared_ptr<tween::AnimationCurve>> curves;
  for (const json& entry : ui_fields::ListField(f, key)) {
    // ui_fields::Curve looks a curve up by key inside an object, so each entry is wrapped in an
    // object with that single key: an entry E of "aniCurves" is passed as {"aniCurves": E}.
    curves.push_back(std::make_shared<tween::AnimationCurve>(ui_fields::Curve({{key, entry}}, key, {})));
  }
  return curves;
}

// Attaches the fields of MaskImage, which extends the engine's image: the image's fields and the
// six references share one flat JSON object, so a new key must not repeat one the image uses.
void RegisterGuideMask() {
  engine::ComponentFields::Register<MaskImage>(
      "MaskImage",
      [](MaskImage& c, const json& f, TemplateReader& r) {
        // The image's callbacks are looked up when a component is read, not when this is
        // registered, so the order of the two registrations does not matter. If no entry is found,
        // only the fields below are read.
        if (const auto* image = engine::ComponentFields::Find("engine.UI.Image")) image->read(c, f, r);
        ReadReferenceMember(c, &MaskImage::guideButton, f, "guideButton", r);
        ReadReferenceMember(c, &MaskImage::fingerImage, f, "fingerImage", r);
        ReadReferenceMember(c, &MaskImage::dialogRect, f, "dialogRect", r);
        ReadReferenceMember(c, &MaskImage::effectHolder, f, "effectHolder", r);
        ReadReferenceMember(c, &MaskImage::centerRect, f, "centerRect", r);
        ReadReferenceMember(c, &MaskImage::pointerRect, f, "pointerRect", r);
      },
      [](const MaskImage& c, json& f, TemplateWriter& w) {
        // Runs before the mask's own fields, so on a shared key the value written below would win.
        if (const auto* image = engine::ComponentFields::Find("engine.UI.Image")) image->write(c, f, w);
        f["guideButton"] = w.Object(c.guideButton.Get());
        f["fingerImage"] = w.Object(c.fingerImage.Get());
        f["dialogRect"] = w.Object(c.dialogRect.Get());
        f["effectHolder"] = w.Object(c.effectHolder.Get());
        f["centerRect"] = w.Object(c.centerRect.Get());
        f["pointerRect"] = w.Object(c.pointerRect.Get());
      });
}

// Attaches the wheel's fields and registers the number component without any. The wheel keeps its
// three lists behind shared pointers, which may be null; the writer tests for that.
void RegisterNumbersAndWheel() {
  engine::ComponentFields::Register<OrvaneScrollNumberAnimationScript>("OrvaneScrollNumberAnimationScript", nullptr,
                                                                       nullptr);
  engine::ComponentFields::Register<SpinRoot>(
      "SpinRoot",
      [](SpinRoot& c, const json& f, TemplateReader& r) {
        // An absent key leaves the present list alone. A present one puts a new list object in
        // place instead of refilling the old, so another holder of the old list keeps its values.
        if (f.contains("speeds")) {
          c.speeds = std::make_shared<SpinRoot::FloatList>(ui_fields::FloatList(f, "speeds", {}));
        }
        if (f.contains("aniCurves")) {
          c.aniCurves = std::make_shared<SpinRoot::CurveList>(CurveList(f, "aniCurves"));
        }
        if (f.contains("durations")) {
          c.durations = std::make_shared<SpinRoot::FloatList>(ui_fields::FloatList(f, "durations", {}));
        }
        c.ratio = fv::Float(f, "ratio", c.ratio);
        ReadReferenceMember(c, &SpinRoot::outlightAni, f, "outlightAni", r);
      },
      [](const SpinRoot& c, json& f, TemplateWriter& w) {
        // A null list is written as an empty array, the same as an empty one. Since the key is
        // then present, reading it back gives an empty list object, not a null pointer.
        f["speeds"] = c.speeds ? json(c.speeds->items) : json::array();
        json curves = json::array();
        if (c.aniCurves) {
          for (const auto& curve : c.aniCurves->items) {
            // A null curve still takes a place in the array, so later curves keep their positions:
            // A, null, C becomes [A, [], C], with C still third.
            curves.push_back(curve ? ui_fields::ToJson(*curve) : json::array());
          }
        }
        f["aniCurves"] = curves;
        f["durations"] = c.durations ? json(c.durations->items) : json::array();
        f["ratio"] = c.ratio;
        f["outlightAni"] = w.Object(c.outlightAni.Get());
      });
}

}  // namespace

// Registers the types with their base class, then attaches the fields. A new component needs both
// steps with the same name string, since the two registries are filled separately. MaskImage names
// engine::UI::Image as its base, whereas the other components listed here name
// engine::MonoBehaviour.
void RegisterEffectComponentTypes() {
  tween::RegisterTweenTypes();
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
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
  // Pairs each state's name with its value; a state added to the enum needs a pair here to be
  // known by name.
  types.RegisterEnum<SpinRoot::SpinState>("SpinRoot.SpinState", {{"None", SpinRoot::SpinState::None},
                                                                  {"Start", SpinRoot::SpinState::Start},
                                                                  {"Prepared", SpinRoot::SpinState::Prepared},
                                                                  {"Reduce", SpinRoot::SpinState::Reduce},
                                                                  {"End", SpinRoot::SpinState::End}});
  RegisterCoinFly();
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
