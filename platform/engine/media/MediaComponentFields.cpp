/*
 * Teaches the component field registry how to load and store the media components as JSON. Each
 * type is registered under a name with two functions: one reads the fields into a component, the
 * other writes them out, and both must agree on the keys and the value forms. Readers hand the
 * component's present value to the field helpers as the fallback, so a template can list just the
 * fields it changes. References to assets and objects go through the template reader and writer,
 * and a field of the wrong shape throws std::runtime_error.
 */
#include "platform/engine/media/MediaComponentFields.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/media/Animation.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/media/ParticleSystem.h"

namespace engine {
namespace {

using nlohmann::json;
using namespace engine::field_values;

// The setter runs even when the field is missing, then with the state the behaviour already has.
void ReadEnabled(Behaviour& b, const json& fields) {
  b.SetEnabled(Bool(fields, "enabled", b.IsEnabled()));
}

// Null passes as "no asset"; a string, number or list throws. The key serves only to name the
// field in the message.
void CheckAssetRef(const json& value, const char* key) {
  if (!value.is_null() && !value.is_object())
    throw std::runtime_error(std::string(key) + " is not an asset reference");
}

// The key must be present, since at() throws on a missing one; callers test for it first, which
// also lets a missing field keep the component's value while a null one is handed on to the
// reader. The result can be null. Callers that pass on just the raw pointer drop their share at
// the end of the statement, so the asset must be owned elsewhere.
template <class T>
std::shared_ptr<T> ReadAssetRef(const json& fields, const char* key, TemplateReader& reader) {
  const json& value = fields.at(key);
  CheckAssetRef(value, key);
  return reader.Asset<T>(value);
}

// Stricter than the asset check: an object must also hold the key "object", so {} throws while
// null passes.
void CheckObjectRef(const json& value, const char* key) {
  if (!value.is_null() && !(value.is_object() && value.contains("object")))
    throw std::runtime_error(std::string(key) + " is not a reference");
}

// A reference may name either an object or its transform, and both end as the transform. Null and
// other kinds of component give null, because dynamic_cast yields null for them.
Transform* AsTransform(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) return go->GetTransform();
  return dynamic_cast<Transform*>(object);
}

// The part shared by the renderer types; their own readers call it first and then read what they
// add. Without "materials" the present list stays, while an empty list clears it.
void ReadRenderer(Renderer& r, const json& fields, TemplateReader& reader) {
  r.SetEnabled(Bool(fields, "enabled", r.IsEnabled()));
  r.SetSortingLayerName(String(fields, "sortingLayerName", r.GetSortingLayerName()));
  r.SetSortingOrder(Int(fields, "sortingOrder", r.GetSortingOrder()));
  auto it = fields.find("materials");
  if (it == fields.end()) return;
  if (!it->is_array()) throw std::runtime_error("materials is not a list");
  // The assets are kept alive by their bundle; the renderer holds weak references.
  std::vector<Material*> materials;
  for (const json& ref : *it) {
    CheckAssetRef(ref, "materials");
    // A reference that resolves to null still takes its place, so the materials after it keep
    // their index: with the second of three unresolved, the third stays at index 2.
    materials.push_back(reader.Asset<Material>(ref).get());
  }
  // Set once, after the whole list has been read, so a bad entry throws before the present
  // materials are touched.
  r.SetSharedMaterials(materials);
}

// The counterpart of ReadRenderer, with the same keys. Each material slot gives one entry, in
// order, so that the indices survive a round trip.
void WriteRenderer(const Renderer& r, json& fields, TemplateWriter& writer) {
  fields["enabled"] = r.IsEnabled();
  fields["sortingLayerName"] = r.GetSortingLayerName();
  fields["sortingOrder"] = r.GetSortingOrder();
  json materials = json::array();
  for (const Material* m : r.GetSharedMaterials()) materials.push_back(writer.Asset(m));
  fields["materials"] = std::move(materials);
}

void RegisterAudioFields() {
  ComponentFields::Register<AudioSource>(
      "engine.AudioSource",
      [](AudioSource& a, const json& fields, TemplateReader& reader) {
        ReadEnabled(a, fields);
        // Tested with contains because there is no fallback for a reference: a missing clip must
        // leave the present one alone.
        if (fields.contains("clip")) a.SetClip(ReadAssetRef<AudioClip>(fields, "clip", reader).get());
        a.SetVolume(Float(fields, "volume", a.GetVolume()));
        a.SetLoop(Bool(fields, "loop", a.GetLoop()));
        a.SetPlayOnAwake(Bool(fields, "playOnAwake", a.GetPlayOnAwake()));
        a.SetMute(Bool(fields, "mute", a.GetMute()));
      },
      [](const AudioSource& a, json& fields, TemplateWriter& writer) {
        fields["enabled"] = a.IsEnabled();
        fields["clip"] = writer.Asset(a.GetClip());
        fields["volume"] = a.GetVolume();
        fields["loop"] = a.GetLoop();
        fields["playOnAwake"] = a.GetPlayOnAwake();
        fields["mute"] = a.GetMute();
      });
  // The listener has no stored state of its own beyond being enabled.
  ComponentFields::Register<AudioListener>(
      "engine.AudioListener",
      [](AudioListener& l, const json& fields, TemplateReader&) { ReadEnabled(l, fields); },
      [](const AudioListener& l, json& fields, TemplateWriter&) { fields["enabled"] = l.IsEnabled(); });
}

void RegisterAnimationFields() {
  ComponentFields::Register<Animator>(
      "engine.Animator",
      [](Animator& a, const json& fields, TemplateReader& reader) {
        ReadEnabled(a, fields);
        if (fields.contains("controller")) {
          a.SetRuntimeAnimatorController(
              ReadAssetRef<RuntimeAnimatorController>(fields, "controller", reader).get());
        }
        a.SetSpeed(Float(fields, "speed", a.GetSpeed()));
      },
      [](const Animator& a, json& fields, TemplateWriter& writer) {
        fields["enabled"] = a.IsEnabled();
        fields["controller"] = writer.Asset(a.GetRuntimeAnimatorController());
        fields["speed"] = a.GetSpeed();
      });
  ComponentFields::Register<Animation>(
      "engine.Animation",
      [](Animation& a, const json& fields, TemplateReader& reader) {
        ReadEnabled(a, fields);
        if (auto it = fields.find("clips"); it != fields.end()) {
          if (!it->is_array()) throw std::runtime_error("clips is not a list");
          // Clips are added to those the component already holds; nothing is removed first.
          for (const json& entry : *it) {
            if (!entry.is_object() || !entry.contains("clip"))
              throw std::runtime_error("clips holds an entry without a clip");
            // Held in a local so that the clip stays alive through the check, the name lookup and
            // AddClip.
            std::shared_ptr<AnimationClip> clip = ReadAssetRef<AnimationClip>(entry, "clip", reader);
            if (!clip) continue;  // the resolver warned
            // The clip's own name is the fallback for a missing "name". It is fetched even when
            // the entry has one, so the null check has to come before this line.
            a.AddClip(clip.get(), String(entry, "name", clip->GetName()));
          }
        }
        if (fields.contains("defaultClip"))
          a.SetDefaultClip(ReadAssetRef<AnimationClip>(fields, "defaultClip", reader).get());
        a.SetPlayAutomatically(Bool(fields, "playAutomatically", a.GetPlayAutomatically()));
      },
      [](const Animation& a, json& fields, TemplateWriter& writer) {
        fields["enabled"] = a.IsEnabled();
        json clips = json::array();
        for (const auto& state : a.GetStates()) {
          // A state without a clip has nothing to refer to, so it is left out and the stored list
          // can be shorter than the list of states.
          if (state->GetClip() == nullptr) continue;
          // The state's name is stored beside the clip because it can differ from the clip's own
          // name.
          clips.push_back({{"clip", writer.Asset(state->GetClip())}, {"name", state->GetName()}});
        }
        fields["clips"] = std::move(clips);
        fields["defaultClip"] = writer.Asset(a.GetDefaultClip());
        fields["playAutomatically"] = a.GetPlayAutomatically();
      });
}

void RegisterParticleFields() {
  ComponentFields::Register<ParticleSystem>(
      "engine.ParticleSystem",
      [](ParticleSystem& p, const json& fields, TemplateReader&) {
        // The modules are taken by reference, so the assignments below change the system directly
        // and there is no final step that stores them back.
        ParticleSystem::MainModule& m = p.GetMain();
        m.duration = Float(fields, "duration", m.duration);
        m.loop = Bool(fields, "loop", m.loop);
        m.startDelay = Float(fields, "startDelay", m.startDelay);
        m.startLifetime = Float(fields, "startLifetime", m.startLifetime);
        m.startSpeed = Float(fields, "startSpeed", m.startSpeed);
        m.startSize = Float(fields, "startSize", m.startSize);
        m.startColor = ColorValue(fields, "startColor", m.startColor);
        m.simulationSpeed = Float(fields, "simulationSpeed", m.simulationSpeed);
        m.useUnscaledTime = Bool(fields, "useUnscaledTime", m.useUnscaledTime);
        m.playOnAwake = Bool(fields, "playOnAwake", m.playOnAwake);
        m.maxParticles = Int(fields, "maxParticles", m.maxParticles);
        // Zero is accepted; a negative count throws.
        if (m.maxParticles < 0) throw std::runtime_error("maxParticles is negative");
        m.simulationSpace = EnumValue(fields, "simulationSpace", m.simulationSpace, 2);
        m.stopAction = EnumValue(fields, "stopAction", m.stopAction, 4);
        ParticleSystem::EmissionModule& e = p.GetEmission();
        // The nested objects are optional as a whole and field by field: without "emission" the
        // module stays as it is, and {"rateOverTime": 5} changes the rate alone.
        if (auto it = fields.find("emission"); it != fields.end()) {
          if (!it->is_object()) throw std::runtime_error("emission is not an object");
          e.enabled = Bool(*it, "enabled", e.enabled);
          e.rateOverTime = Float(*it, "rateOverTime", e.rateOverTime);
          if (auto bursts = it->find("bursts"); bursts != it->end()) {
            if (!bursts->is_array()) throw std::runtime_error("bursts is not a list");
            // A list that is present replaces the bursts instead of adding to them, so an empty
            // one removes them all; a missing list keeps them.
            e.bursts.clear();
            for (const json& b : *bursts) {
              if (!b.is_object()) throw std::runtime_error("bursts holds an entry that is not an object");
              // A burst is new and has no earlier value to fall back on, so a missing time or
              // count becomes 0.
              e.bursts.push_back({Float(b, "time", 0), Int(b, "count", 0)});
            }
          }
        }
        ParticleSystem::ShapeModule& s = p.GetShape();
        if (auto it = fields.find("shape"); it != fields.end()) {
          if (!it->is_object()) throw std::runtime_error("shape is not an object");
          s.enabled = Bool(*it, "enabled", s.enabled);
          s.radius = Float(*it, "radius", s.radius);
        }
      },
      [](const ParticleSystem& p, json& fields, TemplateWriter&) {
        const ParticleSystem::MainModule& m = p.GetMain();
        fields["duration"] = m.duration;
        fields["loop"] = m.loop;
        fields["startDelay"] = m.startDelay;
        fields["startLifetime"] = m.startLifetime;
        fields["startSpeed"] = m.startSpeed;
        fields["startSize"] = m.startSize;
        fields["startColor"] = ToJson(m.startColor);
        fields["simulationSpeed"] = m.simulationSpeed;
        fields["useUnscaledTime"] = m.useUnscaledTime;
        fields["playOnAwake"] = m.playOnAwake;
        fields["maxParticles"] = m.maxParticles;
        // Enums are stored as their numbers, so reordering the enumerators would change the
        // meaning of templates already stored.
        fields["simulationSpace"] = static_cast<int>(m.simulationSpace);
        fields["stopAction"] = static_cast<int>(m.stopAction);
        // Needed for emission and shape; the main module was read through p itself. Both are bound
        // to const references below, so the component is not changed.
        auto& self = const_cast<ParticleSystem&>(p);  // the modules have no const accessors
        const ParticleSystem::EmissionModule& e = self.GetEmission();
        json bursts = json::array();
        for (const auto& b : e.bursts) bursts.push_back({{"time", b.time}, {"count", b.count}});
        fields["emission"] = {{"enabled", e.enabled}, {"rateOverTime", e.rateOverTime}, {"bursts", bursts}};
        const ParticleSystem::ShapeModule& s = self.GetShape();
        fields["shape"] = {{"enabled", s.enabled}, {"radius", s.radius}};
      });
  // Adds no fields to the shared renderer ones. The system and its renderer are separate
  // components, each stored under its own name.
  ComponentFields::Register<ParticleSystemRenderer>(
      "engine.ParticleSystemRenderer",
      [](ParticleSystemRenderer& r, const json& fields, TemplateReader& reader) {
        ReadRenderer(r, fields, reader);
      },
      [](const ParticleSystemRenderer& r, json& fields, TemplateWriter& writer) {
        WriteRenderer(r, fields, writer);
      });
}

void RegisterRendererFields() {
  ComponentFields::Register<MeshRenderer>(
      "engine.MeshRenderer",
      [](MeshRenderer& r, const json& fields, TemplateReader& reader) { ReadRenderer(r, fields, reader); },
      [](const MeshRenderer& r, json& fields, TemplateWriter& writer) { WriteRenderer(r, fields, writer); });
  // A filter stores just its mesh and has no "enabled" field.
  ComponentFields::Register<MeshFilter>(
      "engine.MeshFilter",
      [](MeshFilter& f, const json& fields, TemplateReader& reader) {
        if (fields.contains("mesh")) f.SetSharedMesh(ReadAssetRef<Mesh>(fields, "mesh", reader).get());
      },
      [](const MeshFilter& f, json& fields, TemplateWriter& writer) {
        fields["mesh"] = writer.Asset(f.GetSharedMesh());
      });
  ComponentFields::Register<SpriteRenderer>(
      "engine.SpriteRenderer",
      [](SpriteRenderer& r, const json& fields, TemplateReader& reader) {
        // The shared fields come first, then those of the sprite.
        ReadRenderer(r, fields, reader);
        if (fields.contains("sprite")) r.SetSprite(ReadAssetRef<Sprite>(fields, "sprite", reader).get());
        r.SetColor(ColorValue(fields, "color", r.GetColor()));
        r.SetFlipX(Bool(fields, "flipX", r.GetFlipX()));
        r.SetFlipY(Bool(fields, "flipY", r.GetFlipY()));
      },
      [](const SpriteRenderer& r, json& fields, TemplateWriter& writer) {
        WriteRenderer(r, fields, writer);
        fields["sprite"] = writer.Asset(r.GetSprite());
        fields["color"] = ToJson(r.GetColor());
        fields["flipX"] = r.GetFlipX();
        fields["flipY"] = r.GetFlipY();
      });
  ComponentFields::Register<SkinnedMeshRenderer>(
      "engine.SkinnedMeshRenderer",
      [](SkinnedMeshRenderer& r, const json& fields, TemplateReader& reader) {
        ReadRenderer(r, fields, reader);
        if (fields.contains("mesh")) r.SetSharedMesh(ReadAssetRef<Mesh>(fields, "mesh", reader).get());
        if (auto it = fields.find("bones"); it != fields.end()) {
          if (!it->is_array()) throw std::runtime_error("bones is not a list");
          // One slot per listed bone, null until resolved. The list is shared by the callbacks,
          // which hold it by value, so it lives on after this function returns if the reader calls
          // them later.
          auto bones = std::make_shared<std::vector<Transform*>>(it->size(), nullptr);
          for (std::size_t i = 0; i < it->size(); ++i) {
            CheckObjectRef((*it)[i], "bones");
            // The index is captured so that a bone lands in its own slot whatever the order of the
            // callbacks. If the last of three resolves first, the renderer gets {null, null,
            // bone}, and each later callback passes the fuller list again. The renderer is
            // captured by reference and must still exist when a callback runs.
            reader.Object((*it)[i], [&r, bones, i](Object* bone) {
              (*bones)[i] = AsTransform(bone);
              r.SetBones(*bones);
            });
          }
        }
        if (auto it = fields.find("rootBone"); it != fields.end()) {
          CheckObjectRef(*it, "rootBone");
          // Resolved by callback like the bones and independent of them, so neither may count on
          // the other being set already.
          reader.Object(*it, [&r](Object* bone) { r.SetRootBone(AsTransform(bone)); });
        }
      },
      [](const SkinnedMeshRenderer& r, json& fields, TemplateWriter& writer) {
        WriteRenderer(r, fields, writer);
        fields["mesh"] = writer.Asset(r.GetSharedMesh());
        json bones = json::array();
        // One entry per bone in order, because the reader assigns the slots by position.
        for (const Transform* bone : r.GetBones()) bones.push_back(writer.Object(bone));
        fields["bones"] = std::move(bones);
        fields["rootBone"] = writer.Object(r.GetRootBone());
      });
}

void RegisterCameraFields() {
  // An aspect set by hand, the command buffers and the render count are not among the stored
  // fields. A new camera filled from a template therefore takes its aspect from its drawn area.
  ComponentFields::Register<Camera>(
      "engine.Camera",
      [](Camera& c, const json& fields, TemplateReader& reader) {
        ReadEnabled(c, fields);
        c.SetOrthographic(Bool(fields, "orthographic", c.IsOrthographic()));
        c.SetOrthographicSize(Float(fields, "orthographicSize", c.GetOrthographicSize()));
        c.SetFieldOfView(Float(fields, "fieldOfView", c.GetFieldOfView()));
        c.SetNearClipPlane(Float(fields, "nearClipPlane", c.GetNearClipPlane()));
        c.SetFarClipPlane(Float(fields, "farClipPlane", c.GetFarClipPlane()));
        c.SetDepth(Float(fields, "depth", c.GetDepth()));
        c.SetCullingMask(Int(fields, "cullingMask", c.GetCullingMask()));
        c.SetBackgroundColor(ColorValue(fields, "backgroundColor", c.GetBackgroundColor()));
        c.SetRect(RectValue(fields, "rect", c.GetRect()));
        // A missing field keeps the present target; a camera without a target texture draws to the
        // screen.
        if (fields.contains("targetTexture"))
          c.SetTargetTexture(ReadAssetRef<RenderTexture>(fields, "targetTexture", reader).get());
      },
      [](const Camera& c, json& fields, TemplateWriter& writer) {
        fields["enabled"] = c.IsEnabled();
        fields["orthographic"] = c.IsOrthographic();
        fields["orthographicSize"] = c.GetOrthographicSize();
        fields["fieldOfView"] = c.GetFieldOfView();
        fields["nearClipPlane"] = c.GetNearClipPlane();
        fields["farClipPlane"] = c.GetFarClipPlane();
        fields["depth"] = c.GetDepth();
        fields["cullingMask"] = c.GetCullingMask();
        fields["backgroundColor"] = ToJson(c.GetBackgroundColor());
        fields["rect"] = ToJson(c.GetRect());
        fields["targetTexture"] = writer.Asset(c.GetTargetTexture());
      });
}

}  // namespace

// The one function here that is visible outside; the helpers above have internal linkage. A
// further media component needs its own Register call in one of these groups, or in a new one
// called from here.
void RegisterMediaComponentFields() {
  RegisterAudioFields();
  RegisterAnimationFields();
  RegisterParticleFields();
  RegisterRendererFields();
  RegisterCameraFields();
}

}  // namespace engine
