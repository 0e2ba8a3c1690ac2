// The picture, skeleton and particle widgets: their types and template fields.
#include "ui/widgets/PictureComponentTypes.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/FieldTable.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/media/AnimationEvents.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "ui/widgets/AvatarRtManager.h"
#include "ui/widgets/FxSetting.h"
#include "assets/objects/ObjectSwitcher.h"
#include "ui/motion/OrvaneUICoinPlayParticle.h"
#include "ui/widgets/ParticleMaskClip.h"
#include "ui/widgets/ParticleMaterialInstance.h"
#include "ui/widgets/ParticleStopCallback.h"
#include "ui/widgets/ParticleSystemPlayer.h"
#include "ui/widgets/ShadowParameter.h"
#include "ui/skeleton/SpineAnim.h"
#include "ui/skeleton/SpineAvatarShadow.h"
#include "ui/UIFieldValues.h"
#include "ui/widgets/UIIcon.h"
#include "ui/widgets/UIParticle.h"
#include "ui/widgets/UIRawImage.h"
#include "ui/motion/WaypointParticles.h"

namespace club {

namespace {

namespace fv = engine::field_values;
using engine::TemplateReader;
using engine::TemplateWriter;
using nlohmann::json;

using ui_fields::ListField;

using engine::FieldTable;

// The strings are the keys used in templates and are independent of the C++ member names, so
// changing one cuts it off from stored data. Value entries carry plain data, Reference entries
// carry links to other objects or components, and Add takes a handwritten reader and writer for a
// field that fits neither.
void RegisterPictures() {
  FieldTable<UIIcon>()
      .Value("mGroup", &UIIcon::mGroup)
      .Value("m_isurl", &UIIcon::m_isurl)
      .Value("textureMode", &UIIcon::textureMode)
      .Register("UIIcon");
  engine::ComponentFields::Register<UIRawImage>("UIRawImage", nullptr, nullptr);
  engine::ComponentFields::Register<SpineAnim>("SpineAnim", nullptr, nullptr);
  FieldTable<SpineAvatarShadow>()
      // The parameter asset is held by a weak reference, not owned as other assets are.
      .Add({[](SpineAvatarShadow& c, const json& f, TemplateReader& r) {
              // A missing key leaves _Parameter as it is, while an explicit null clears it. Only
              // the raw pointer is taken from what Asset returns, so something else has to keep
              // the asset alive for as long as the shadow uses it.
              if (auto it = f.find("_Parameter"); it != f.end()) {
                c._Parameter = it->is_null() ? nullptr : r.Asset<ShadowParameter>(*it).get();
              }
            },
            [](const SpineAvatarShadow& c, json& f, TemplateWriter& w) { f["_Parameter"] = w.Asset(c._Parameter.Get()); }})
      .Reference("shadowbg", &SpineAvatarShadow::shadowbg)
      .Register("SpineAvatarShadow");
  // An unusable size needs no handling at this point, because AvatarRtManager::OnEnable replaces
  // it with its default.
  FieldTable<AvatarRtManager>().Value("textureSize", &AvatarRtManager::textureSize).Register("AvatarRtManager");
  FieldTable<CameraRenderTexture>()
      .Value("RTSize", &CameraRenderTexture::RTSize)
      .Reference("TargetCam", &CameraRenderTexture::TargetCam)
      .Register("CameraRenderTexture");
}

void RegisterParticles() {
  engine::ComponentFields::Register<UIParticle>("UIParticle", nullptr, nullptr);
  // This widget and ParticleStopCallback hold only run-time state, a cached Ref and a callback, so
  // a template has nothing to store for them.
  engine::ComponentFields::Register<ParticleSystemPlayer>("ParticleSystemPlayer", nullptr, nullptr);
  engine::ComponentFields::Register<ParticleStopCallback>("ParticleStopCallback", nullptr, nullptr);
  engine::ComponentFields::Register<ParticleMaterialInstance>("ParticleMaterialInstance", nullptr, nullptr);
  engine::ComponentFields::Register<OrvaneUICoinPlayParticle>("OrvaneUICoinPlayParticle", nullptr, nullptr);
  // Animation events reach the method through this string, so it has to stay the same even if the
  // C++ method is renamed.
  engine::AnimationEventMethods::Register<OrvaneUICoinPlayParticle>(
      "DoPlayParticles", [](OrvaneUICoinPlayParticle& c) { c.DoPlayParticles(); });
  FieldTable<ObjectSwitcher>()
      .Reference("m_StopList", &ObjectSwitcher::m_StopList)
      .Reference("m_OpenList", &ObjectSwitcher::m_OpenList)
      .Register("ObjectSwitcher");
  // Each entry of the list is a record whose reference is assigned by its place in the list.
  engine::ComponentFields::Register<FxSetting>(
      "FxSetting",
      [](FxSetting& c, const json& f, TemplateReader& r) {
        // Without the key the present list stays; a key with an empty list empties it.
        if (f.find("mFxConfList") == f.end()) return;
        const json& entries = ListField(f, "mFxConfList");
        // The list gets its full size before any reference is read, so every index handed to a
        // callback already exists, even if the callback runs at once. Old entries are all
        // replaced.
        c.mFxConfList.assign(entries.size(), FxConf{});
        // The callbacks capture this Ref and an index instead of c or an element's address. Should
        // an assignment come after the reader has returned, a destroyed widget then gives null and
        // a reallocated vector does no harm.
        engine::Ref<FxSetting> self(&c);
        for (std::size_t i = 0; i < entries.size(); ++i) {
          // Throwing here leaves a partly filled list: with a bad second entry out of three, the
          // first has its level and the other two hold defaults.
          if (!entries[i].is_object()) throw std::runtime_error("mFxConfList holds an entry that is not an object");
          // The number is a bit mask, not a level: 5 has bits 0 and 2 set, so the part shows at
          // Low and High and hides at Med. The fallback 0 belongs to none of the levels, so
          // ApplyLevel hides such a part.
          c.mFxConfList[i].fxlevel = fv::Int(entries[i], "fxlevel", 0);
          engine::UI::ReadObjectReference<engine::GameObject>(entries[i], "gameobject", r,
                                                              [self, i](engine::GameObject* object) {
                                                                FxSetting* owner = self.Get();
                                                                // The list is public and may have shrunk by the time
                                                                // the object is known; a reference whose place is
                                                                // gone is dropped.
                                                                if (owner != nullptr && i < owner->mFxConfList.size()) {
                                                                  owner->mFxConfList[i].gameobject = object;
                                                                }
                                                              });
        }
      },
      [](const FxSetting& c, json& f, TemplateWriter& w) {
        // Starting from an array makes an FxSetting without parts come out as [], where a default
        // json value would be null.
        json list = json::array();
        for (const FxConf& conf : c.mFxConfList) {
          // Each inner pair begins with a string, so the braces build an object with two keys, the
          // form the reader requires. Entries keep their order.
          list.push_back({{"gameobject", w.Object(conf.gameobject.Get())}, {"fxlevel", conf.fxlevel}});
        }
        f["mFxConfList"] = list;
      });
  FieldTable<WaypointParticles>()
      .Value("vertexCount", &WaypointParticles::vertexCount)
      .Value("IsPath", &WaypointParticles::IsPath)
      .Value("Time", &WaypointParticles::Time)
      .Value("Waypoints", &WaypointParticles::Waypoints)
      .Register("WaypointParticles");
  // With no mask in the template, ParticleMaskClip::Start searches upwards for one.
  FieldTable<ParticleMaskClip>().Reference("mask", &ParticleMaskClip::mask).Register("ParticleMaskClip");
}

}  // namespace

// Each component is entered twice under the same name: here as a type, and in one of the two
// helpers for its template fields, even when it has none. A new widget needs both entries, with
// matching strings.
void RegisterPictureComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<UIIcon, engine::MonoBehaviour>("UIIcon");
  types.Register<UIRawImage, engine::MonoBehaviour>("UIRawImage");
  types.Register<SpineAnim, engine::MonoBehaviour>("SpineAnim");
  types.Register<SpineAvatarShadow, engine::MonoBehaviour>("SpineAvatarShadow");
  // This is a data asset, not a component; it reads and writes its own fields, so neither helper
  // has an entry for it.
  engine::DataAssetTypes::Register<ShadowParameter>("ShadowParameter");
  types.Register<AvatarRtManager, engine::MonoBehaviour>("AvatarRtManager");
  types.Register<CameraRenderTexture, engine::MonoBehaviour>("CameraRenderTexture");
  types.Register<UIParticle, engine::MonoBehaviour>("UIParticle");
  types.Register<ParticleSystemPlayer, engine::MonoBehaviour>("ParticleSystemPlayer");
  types.Register<ParticleStopCallback, engine::MonoBehaviour>("ParticleStopCallback");
  types.Register<ParticleMaterialInstance, engine::MonoBehaviour>("ParticleMaterialInstance");
  types.Register<OrvaneUICoinPlayParticle, engine::MonoBehaviour>("OrvaneUICoinPlayParticle");
  types.Register<ObjectSwitcher, engine::MonoBehaviour>("ObjectSwitcher");
  types.Register<FxSetting, engine::MonoBehaviour>("FxSetting");
  types.Register<WaypointParticles, engine::MonoBehaviour>("WaypointParticles");
  types.Register<ParticleMaskClip, engine::MonoBehaviour>("ParticleMaskClip");
  RegisterPictures();
  RegisterParticles();
}

}  // namespace club
