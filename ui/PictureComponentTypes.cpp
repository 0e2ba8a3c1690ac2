// The picture, skeleton and particle widgets: their types and template fields.
#include "ui/PictureComponentTypes.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/media/AnimationEvents.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "ui/AvatarRtManager.h"
#include "ui/FxSetting.h"
#include "ui/ObjectSwitcher.h"
#include "ui/OrvaneUICoinPlayParticle.h"
#include "ui/ParticleMaskClip.h"
#include "ui/ParticleMaterialInstance.h"
#include "ui/ParticleStopCallback.h"
#include "ui/ParticleSystemPlayer.h"
#include "ui/ShadowParameter.h"
#include "ui/SpineAnim.h"
#include "ui/SpineAvatarShadow.h"
#include "ui/UIFieldValues.h"
#include "ui/UIIcon.h"
#include "ui/UIParticle.h"
#include "ui/UIRawImage.h"
#include "ui/WaypointParticles.h"

namespace club {

namespace {

namespace fv = engine::field_values;
using engine::TemplateReader;
using engine::TemplateWriter;
using nlohmann::json;

using engine::UI::ReadReferenceList;
using engine::UI::ReadReferenceMember;
using engine::UI::WriteReferenceList;
using ui_fields::ListField;

// Where a registration has two functions, the first fills a component from template JSON and the
// second stores the same keys back. The readers hand the member's current value to the field
// helpers as the fallback, so the component's own default survives an absent key. A field added to
// one side has to be added to the other under the same key, or it is lost on a round trip.
void RegisterPictures() {
  engine::ComponentFields::Register<UIIcon>(
      "UIIcon",
      [](UIIcon& c, const json& f, TemplateReader&) {
        c.mGroup = fv::String(f, "mGroup", c.mGroup);
        c.m_isurl = fv::Bool(f, "m_isurl", c.m_isurl);
        c.textureMode = fv::Bool(f, "textureMode", c.textureMode);
      },
      [](const UIIcon& c, json& f, TemplateWriter&) {
        f["mGroup"] = c.mGroup;
        f["m_isurl"] = c.m_isurl;
        f["textureMode"] = c.textureMode;
      });
  // This type and the next have no template fields of their own to store, so they get neither a
  // reader nor a writer.
  engine::ComponentFields::Register<UIRawImage>("UIRawImage", nullptr, nullptr);
  engine::ComponentFields::Register<SpineAnim>("SpineAnim", nullptr, nullptr);
  engine::ComponentFields::Register<SpineAvatarShadow>(
      "SpineAvatarShadow",
      [](SpineAvatarShadow& c, const json& f, TemplateReader& r) {
        // Three cases: an absent key leaves _Parameter as it is, a stored null clears it, and
        // anything else is resolved through the reader as a ShadowParameter asset.
        if (auto it = f.find("_Parameter"); it != f.end()) {
          c._Parameter = it->is_null() ? nullptr : r.Asset<ShadowParameter>(*it).get();
        }
        ReadReferenceMember(c, &SpineAvatarShadow::shadowbg, f, "shadowbg", r);
      },
      [](const SpineAvatarShadow& c, json& f, TemplateWriter& w) {
        f["_Parameter"] = w.Asset(c._Parameter.Get());
        f["shadowbg"] = w.Object(c.shadowbg.Get());
      });
  engine::ComponentFields::Register<AvatarRtManager>(
      "AvatarRtManager",
      [](AvatarRtManager& c, const json& f, TemplateReader&) {
        c.textureSize = fv::Vector2Value(f, "textureSize", c.textureSize);
      },
      [](const AvatarRtManager& c, json& f, TemplateWriter&) { f["textureSize"] = fv::ToJson(c.textureSize); });
  engine::ComponentFields::Register<CameraRenderTexture>(
      "CameraRenderTexture",
      [](CameraRenderTexture& c, const json& f, TemplateReader& r) {
        c.RTSize = fv::Int(f, "RTSize", c.RTSize);
        ReadReferenceMember(c, &CameraRenderTexture::TargetCam, f, "TargetCam", r);
      },
      [](const CameraRenderTexture& c, json& f, TemplateWriter& w) {
        f["RTSize"] = c.RTSize;
        f["TargetCam"] = w.Object(c.TargetCam.Get());
      });
}

// The first five types have no fields here; the others follow the same pairing of reader and
// writer as in RegisterPictures.
void RegisterParticles() {
  engine::ComponentFields::Register<UIParticle>("UIParticle", nullptr, nullptr);
  engine::ComponentFields::Register<ParticleSystemPlayer>("ParticleSystemPlayer", nullptr, nullptr);
  engine::ComponentFields::Register<ParticleStopCallback>("ParticleStopCallback", nullptr, nullptr);
  engine::ComponentFields::Register<ParticleMaterialInstance>("ParticleMaterialInstance", nullptr, nullptr);
  engine::ComponentFields::Register<OrvaneUICoinPlayParticle>("OrvaneUICoinPlayParticle", nullptr, nullptr);
  // Binds the method to a name, so that an animation event called DoPlayParticles can run it on
  // the component.
  engine::AnimationEventMethods::Register<OrvaneUICoinPlayParticle>(
      "DoPlayParticles", [](OrvaneUICoinPlayParticle& c) { c.DoPlayParticles(); });
  engine::ComponentFields::Register<ObjectSwitcher>(
      "ObjectSwitcher",
      [](ObjectSwitcher& c, const json& f, TemplateReader& r) {
        ReadReferenceList(c, &ObjectSwitcher::m_StopList, f, "m_StopList", r);
        ReadReferenceList(c, &ObjectSwitcher::m_OpenList, f, "m_OpenList", r);
      },
      [](const ObjectSwitcher& c, json& f, TemplateWriter& w) {
        f["m_StopList"] = WriteReferenceList(c.m_StopList, w);
        f["m_OpenList"] = WriteReferenceList(c.m_OpenList, w);
      });
  engine::ComponentFields::Register<FxSetting>(
      "FxSetting",
      [](FxSetting& c, const json& f, TemplateReader& r) {
        // An absent key keeps the list the component already has, whereas a stored empty list
        // clears it.
        if (f.find("mFxConfList") == f.end()) return;
        const json& entries = ListField(f, "mFxConfList");
        // The list gets its final size before the loop because the reference callbacks address
        // entries by index. Assigning fresh FxConf values also drops the old contents, so no
        // earlier object or level lingers in a slot.
        c.mFxConfList.assign(entries.size(), FxConf{});
        // A callback that runs after this reader has returned can't rely on c still existing, so
        // it holds a Ref and asks it for the component again.
        engine::Ref<FxSetting> self(&c);
        for (std::size_t i = 0; i < entries.size(); ++i) {
          // This is thrown after the assign: entries before the bad one are already filled, and
          // the later ones are still defaults.
          if (!entries[i].is_object()) throw std::runtime_error("mFxConfList holds an entry that is not an object");
          c.mFxConfList[i].fxlevel = fv::Int(entries[i], "fxlevel", 0);
          engine::UI::ReadObjectReference<engine::GameObject>(entries[i], "gameobject", r,
                                                              [self, i](engine::GameObject* object) {
                                                                FxSetting* owner = self.Get();
                                                                // The index is checked as well as the owner, since
                                                                // the list may have been replaced by a shorter one
                                                                // before the object arrives.
                                                                if (owner != nullptr && i < owner->mFxConfList.size()) {
                                                                  owner->mFxConfList[i].gameobject = object;
                                                                }
                                                              });
        }
      },
      [](const FxSetting& c, json& f, TemplateWriter& w) {
        // Starts as an explicit array so that an empty list is stored as [] and not as null, which
        // a default json value would be.
        json list = json::array();
        for (const FxConf& conf : c.mFxConfList) {
          // As list is an array, the two key and value pairs become one object appended as a
          // single element.
          list.push_back({{"gameobject", w.Object(conf.gameobject.Get())}, {"fxlevel", conf.fxlevel}});
        }
        f["mFxConfList"] = list;
      });
  engine::ComponentFields::Register<WaypointParticles>(
      "WaypointParticles",
      [](WaypointParticles& c, const json& f, TemplateReader&) {
        c.vertexCount = fv::Int(f, "vertexCount", c.vertexCount);
        c.IsPath = fv::Bool(f, "IsPath", c.IsPath);
        c.Time = fv::Float(f, "Time", c.Time);
        c.Waypoints = ui_fields::Vector3List(f, "Waypoints", c.Waypoints);
      },
      [](const WaypointParticles& c, json& f, TemplateWriter&) {
        f["vertexCount"] = c.vertexCount;
        f["IsPath"] = c.IsPath;
        f["Time"] = c.Time;
        f["Waypoints"] = ui_fields::ToJson(c.Waypoints);
      });
  engine::ComponentFields::Register<ParticleMaskClip>(
      "ParticleMaskClip",
      [](ParticleMaskClip& c, const json& f, TemplateReader& r) { ReadReferenceMember(c, &ParticleMaskClip::mask, f, "mask", r); },
      [](const ParticleMaskClip& c, json& f, TemplateWriter& w) { f["mask"] = w.Object(c.mask.Get()); });
}

}  // namespace

// Registers the classes with their base first, then the template fields through the two helpers
// above. The class name is repeated as a string in both places, so a rename has to change both,
// and a new widget with stored fields needs a line in each.
void RegisterPictureComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<UIIcon, engine::MonoBehaviour>("UIIcon");
  types.Register<UIRawImage, engine::MonoBehaviour>("UIRawImage");
  types.Register<SpineAnim, engine::MonoBehaviour>("SpineAnim");
  types.Register<SpineAvatarShadow, engine::MonoBehaviour>("SpineAvatarShadow");
  // An asset, not a component, so it goes to the data asset types; the _Parameter field of
  // SpineAvatarShadow refers to assets of this type.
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
