/*
 * Makes the core components known to the engine under their names and describes how their fields
 * are read from and written to templates. Each component is registered twice: as a type with its
 * base class, and with a field table or, when it has no fields to store, with an empty entry.
 * References between objects need special care, because their targets may not exist yet while
 * fields are being read. TreeReference and TreeReferenceList therefore hand the reader a callback
 * that fills the field in later.
 */
#include "core/scene/CoreComponentTypes.h"

#include <stdexcept>
#include <string>

#include "core/scene/BoneHolder.h"
#include "core/scene/EmptyBehaviour.h"
#include "core/scene/FpsLabel.h"
#include "core/scene/ScreenAdapters.h"
#include "core/scene/ScreenshotTest.h"
#include "core/scene/SkinnedBoneBinder.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldTable.h"
#include "platform/engine/ui/Image.h"

namespace club {

namespace {

using nlohmann::json;

// Templates may name either a scene object or a component. A scene object is swapped for its
// transform, and anything else that is not a transform, null included, gives null.
engine::Transform* AsTransform(engine::Object* object) {
  if (auto* go = dynamic_cast<engine::GameObject*>(object)) return go->GetTransform();
  return dynamic_cast<engine::Transform*>(object);
}

template <class Target>
engine::Ref<Target> Resolve(engine::Object* object) {
  // Only transform targets get the scene object conversion. For other targets, such as the label's
  // Text, the stored object must itself be of the target type, since the failed cast otherwise
  // yields an empty reference.
  if constexpr (std::is_base_of_v<engine::Transform, Target>) {
    return engine::Ref<Target>(dynamic_cast<Target*>(AsTransform(object)));
  } else {
    return engine::Ref<Target>(dynamic_cast<Target*>(object));
  }
}

// A reference field into the template's tree, assigned once the tree exists. Unlike the toolkit's
// readers, a stored null leaves the field alone and a scene object stands for its transform.
template <class Owner, class Target>
typename engine::FieldTable<Owner>::Field TreeReference(const char* key, engine::Ref<Target> Owner::*member) {
  // The lambdas keep the key as a bare pointer, so it has to outlive the field table; the string
  // literals passed below do.
  return {[key, member](Owner& owner, const json& fields, engine::TemplateReader& reader) {
            auto it = fields.find(key);
            if (it == fields.end() || it->is_null()) return;
            // The callback holds a Ref and not the owner's address, because it may run after this
            // function has returned. If the owner is gone by then, Get() gives null and nothing is
            // written.
            engine::Ref<Owner> self(&owner);
            reader.Object(*it, [self, member](engine::Object* object) {
              if (Owner* live = self.Get()) live->*member = Resolve<Target>(object);
            });
          },
          [key, member](const Owner& owner, json& fields, engine::TemplateWriter& writer) {
            // An empty reference is still written under its key, by passing null to the writer.
            fields[key] = writer.Object((owner.*member).Get());
          }};
}

// A list of references into the tree, read as TreeReference reads one; null entries stay null.
template <class Owner, class Target>
typename engine::FieldTable<Owner>::Field TreeReferenceList(const char* key,
                                                            std::vector<engine::Ref<Target>> Owner::*member) {
  return {[key, member](Owner& owner, const json& fields, engine::TemplateReader& reader) {
            auto it = fields.find(key);
            if (it == fields.end() || it->is_null()) return;
            // A value of the wrong kind stops the read with the key in the message, before the
            // owner's list is changed.
            if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
            (owner.*member).assign(it->size(), {});
            engine::Ref<Owner> self(&owner);
            // The list already has its full length here, so each callback can write to its own
            // index in whatever order they run. For a stored [a, null, b] the list has three
            // slots, and the middle one stays empty.
            for (std::size_t i = 0; i < it->size(); ++i) {
              if ((*it)[i].is_null()) continue;
              reader.Object((*it)[i], [self, member, i](engine::Object* object) {
                // The size is checked again because the owner's list may have become shorter
                // between the read and this callback.
                if (Owner* live = self.Get(); live != nullptr && i < (live->*member).size()) {
                  (live->*member)[i] = Resolve<Target>(object);
                }
              });
            }
          },
          [key, member](const Owner& owner, json& fields, engine::TemplateWriter& writer) {
            fields[key] = engine::WriteReferenceList(owner.*member, writer);
          }};
}

// The screen adapters; those without fields carry none.
void RegisterScreenAdapters() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<CanvasMatchHeight, engine::MonoBehaviour>("CanvasMatchHeight");
  types.Register<OrvaneOgCameracSizeScript, engine::MonoBehaviour>("OrvaneOgCameracSizeScript");
  types.Register<OrvanePanelChangeScript, engine::MonoBehaviour>("OrvanePanelChangeScript");
  types.Register<OrvaneScreenAdapt, engine::MonoBehaviour>("OrvaneScreenAdapt");
  types.Register<NotchHalfShift, engine::MonoBehaviour>("NotchHalfShift");
  types.Register<SafeAreaAdjuster, engine::MonoBehaviour>("SafeAreaAdjuster");
  types.Register<ScaleToParentWidth, engine::MonoBehaviour>("ScaleToParentWidth");
  types.Register<StretchToScreenWidth, engine::MonoBehaviour>("StretchToScreenWidth");

  // The two null arguments stand where a reader and a writer would go. The three adapters that do
  // have fields get a table further down instead, so each of the eight types registered above has
  // an entry.
  engine::ComponentFields::Register<CanvasMatchHeight>("CanvasMatchHeight", nullptr, nullptr);
  engine::ComponentFields::Register<OrvaneOgCameracSizeScript>("OrvaneOgCameracSizeScript", nullptr, nullptr);
  engine::ComponentFields::Register<OrvaneScreenAdapt>("OrvaneScreenAdapt", nullptr, nullptr);
  engine::ComponentFields::Register<NotchHalfShift>("NotchHalfShift", nullptr, nullptr);
  engine::ComponentFields::Register<StretchToScreenWidth>("StretchToScreenWidth", nullptr, nullptr);
  // The quoted keys are what templates store. Renaming a member is harmless, but changing its key
  // means that templates written with the old one no longer fill the field.
  engine::FieldTable<OrvanePanelChangeScript>()
      .Value("offsetRate", &OrvanePanelChangeScript::offsetRate)
      .Value("adjustBottom", &OrvanePanelChangeScript::adjustBottom)
      .Add(TreeReferenceList("bgTrans", &OrvanePanelChangeScript::bgTrans))
      .Register("OrvanePanelChangeScript");
  engine::FieldTable<SafeAreaAdjuster>()
      .Enum("adjustType", &SafeAreaAdjuster::adjustType, 6)
      .Value("offset", &SafeAreaAdjuster::offset)
      .Value("IsFullScreen", &SafeAreaAdjuster::IsFullScreen)
      .Add(TreeReference("m_top", &SafeAreaAdjuster::m_top))
      .Add(TreeReference("m_bottom", &SafeAreaAdjuster::m_bottom))
      .Register("SafeAreaAdjuster");
  engine::FieldTable<ScaleToParentWidth>()
      .Value("m_OriginSize", &ScaleToParentWidth::m_OriginSize)
      .Register("ScaleToParentWidth");
}

}  // namespace

void RegisterCoreComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // FpsLabel stands for the whole set: if it is already registered, everything below is skipped. A
  // new component therefore belongs after this check, with both its type and its field entry.
  if (types.Of<FpsLabel>() != nullptr) return;
  types.Register<FpsLabel, engine::MonoBehaviour>("FpsLabel");
  types.Register<SkinnedBoneBinder, engine::MonoBehaviour>("SkinnedBoneBinder");
  types.Register<BoneHolder, engine::MonoBehaviour>("BoneHolder");
  types.Register<ScreenshotTest, engine::MonoBehaviour>("ScreenshotTest");
  types.Register<EmptyBehaviour, engine::MonoBehaviour>("EmptyBehaviour");

  engine::FieldTable<FpsLabel>()
      .Value("fpsMeasuringDelta", &FpsLabel::fpsMeasuringDelta)
      .Add(TreeReference("m_fpsLabel", &FpsLabel::m_fpsLabel))
      .Register("FpsLabel");
  // Both fields go through Value and not through a tree reference, so they are read directly, with
  // no callback.
  engine::FieldTable<SkinnedBoneBinder>()
      .Value("boneindex", &SkinnedBoneBinder::boneindex)
      .Value("Root_Bone", &SkinnedBoneBinder::Root_Bone)
      .Register("SkinnedBoneBinder");
  engine::FieldTable<BoneHolder>().Add(TreeReferenceList("m_bonetrf", &BoneHolder::m_bonetrf)).Register("BoneHolder");
  engine::FieldTable<ScreenshotTest>()
      .Add(TreeReference("CameraTrans", &ScreenshotTest::CameraTrans))
      .Register("ScreenshotTest");
  engine::ComponentFields::Register<EmptyBehaviour>("EmptyBehaviour", nullptr, nullptr);
  RegisterScreenAdapters();
}

}  // namespace club
