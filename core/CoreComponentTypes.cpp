/*
 * Makes the core components known by name to the type registry, and gives each a reader and writer
 * for its stored JSON fields, or null for both where it has none. Plain values are read straight
 * into the component, while references go through the template reader with a callback that fills
 * them in later. Reader and writer of a component must use the same keys, or a written template
 * does not read back. RegisterCoreComponentTypes is the entry point and does its work once.
 */
#include "core/CoreComponentTypes.h"

#include <stdexcept>
#include <string>

#include "core/BoneHolder.h"
#include "core/EmptyBehaviour.h"
#include "core/FpsLabel.h"
#include "core/ScreenAdapters.h"
#include "core/ScreenshotTest.h"
#include "core/SkinnedBoneBinder.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/UIComponentFields.h"

namespace club {

namespace {

using nlohmann::json;
namespace fv = engine::field_values;

// A game object yields its transform and a transform yields itself; null or any other kind of
// object gives null.
engine::Transform* AsTransform(engine::Object* object) {
  if (auto* go = dynamic_cast<engine::GameObject*>(object)) return go->GetTransform();
  return dynamic_cast<engine::Transform*>(object);
}

// The branch is chosen at compile time: targets that are Transform or derive from it accept a game
// object too, and others need an object of the very type asked for. A mismatch gives an empty
// reference rather than an error.
template <class Target>
engine::Ref<Target> Resolve(engine::Object* object) {
  if constexpr (std::is_base_of_v<engine::Transform, Target>) {
    return engine::Ref<Target>(dynamic_cast<Target*>(AsTransform(object)));
  } else {
    return engine::Ref<Target>(dynamic_cast<Target*>(object));
  }
}

// A reference field into the template's tree, assigned once the tree exists. Unlike the toolkit's
// readers, a stored null leaves the field alone and a scene object stands for its transform.
template <class Owner, class Target>
void ReadReference(Owner& owner, const json& fields, const char* key, engine::TemplateReader& reader,
                   engine::Ref<Target> Owner::*member) {
  auto it = fields.find(key);
  if (it == fields.end() || it->is_null()) return;
  // The callback may run after this function has returned, so it holds a Ref to the owner instead
  // of the plain reference and does nothing if the owner is gone by then.
  engine::Ref<Owner> self(&owner);
  reader.Object(*it, [self, member](engine::Object* object) {
    if (Owner* live = self.Get()) live->*member = Resolve<Target>(object);
  });
}

// A list of references into the tree; null entries stay null.
template <class Owner, class Target>
void ReadReferenceList(Owner& owner, const json& fields, const char* key, engine::TemplateReader& reader,
                       std::vector<engine::Ref<Target>> Owner::*member) {
  auto it = fields.find(key);
  if (it == fields.end() || it->is_null()) return;
  // A missing or null list leaves the member as it was, but a value of another kind is an error.
  if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  (owner.*member).assign(it->size(), {});
  // The list already has its full length here, so each callback can fill its own slot in whatever
  // order they run. For three entries with a null in the middle, slots 0 and 2 are filled and slot
  // 1 stays empty.
  engine::Ref<Owner> self(&owner);
  for (std::size_t i = 0; i < it->size(); ++i) {
    if ((*it)[i].is_null()) continue;
    reader.Object((*it)[i], [self, member, i](engine::Object* object) {
      // The index is checked again because the list may have been replaced or shortened between
      // the read and the callback.
      if (Owner* live = self.Get(); live != nullptr && i < (live->*member).size()) {
        (live->*member)[i] = Resolve<Target>(object);
      }
    });
  }
}

// Replaces the whole bone list when the key is present; the position of a bone in the stored list
// is its index in m_bonetrf.
void ReadBones(BoneHolder& holder, const json& fields, engine::TemplateReader& reader) {
  ReadReferenceList(holder, fields, "m_bonetrf", reader, &BoneHolder::m_bonetrf);
}

// The screen adapters; those without fields carry none.
void RegisterScreenAdapters() {
  // Runs only from RegisterCoreComponentTypes, whose guard keeps these names from being registered
  // twice.
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<CanvasMatchHeight, engine::MonoBehaviour>("CanvasMatchHeight");
  types.Register<OrvaneOgCameracSizeScript, engine::MonoBehaviour>("OrvaneOgCameracSizeScript");
  types.Register<OrvanePanelChangeScript, engine::MonoBehaviour>("OrvanePanelChangeScript");
  types.Register<OrvaneScreenAdapt, engine::MonoBehaviour>("OrvaneScreenAdapt");
  types.Register<NotchHalfShift, engine::MonoBehaviour>("NotchHalfShift");
  types.Register<SafeAreaAdjuster, engine::MonoBehaviour>("SafeAreaAdjuster");
  types.Register<ScaleToParentWidth, engine::MonoBehaviour>("ScaleToParentWidth");
  types.Register<StretchToScreenWidth, engine::MonoBehaviour>("StretchToScreenWidth");

  // A null reader and writer register the component by name alone. One that gains a stored field
  // needs both functions in place of the nulls.
  engine::ComponentFields::Register<CanvasMatchHeight>("CanvasMatchHeight", nullptr, nullptr);
  engine::ComponentFields::Register<OrvaneOgCameracSizeScript>("OrvaneOgCameracSizeScript", nullptr, nullptr);
  engine::ComponentFields::Register<OrvaneScreenAdapt>("OrvaneScreenAdapt", nullptr, nullptr);
  engine::ComponentFields::Register<NotchHalfShift>("NotchHalfShift", nullptr, nullptr);
  engine::ComponentFields::Register<StretchToScreenWidth>("StretchToScreenWidth", nullptr, nullptr);
  engine::ComponentFields::Register<OrvanePanelChangeScript>(
      "OrvanePanelChangeScript",
      [](OrvanePanelChangeScript& c, const json& f, engine::TemplateReader& reader) {
        // The component's present value is passed along with the key, so the defaults stay in the
        // class and are not repeated here.
        c.offsetRate = fv::Float(f, "offsetRate", c.offsetRate);
        c.adjustBottom = fv::Bool(f, "adjustBottom", c.adjustBottom);
        ReadReferenceList(c, f, "bgTrans", reader, &OrvanePanelChangeScript::bgTrans);
      },
      [](const OrvanePanelChangeScript& c, json& f, engine::TemplateWriter& writer) {
        f["offsetRate"] = c.offsetRate;
        f["adjustBottom"] = c.adjustBottom;
        f["bgTrans"] = engine::UI::WriteReferenceList(c.bgTrans, writer);
      });
  engine::ComponentFields::Register<SafeAreaAdjuster>(
      "SafeAreaAdjuster",
      [](SafeAreaAdjuster& c, const json& f, engine::TemplateReader& reader) {
        // The enumeration is stored as its number, as the writer below casts it to int;
        // renumbering the enumerators would change the meaning of templates already written.
        c.adjustType = fv::EnumValue(f, "adjustType", c.adjustType, 6);
        c.offset = fv::Float(f, "offset", c.offset);
        c.IsFullScreen = fv::Bool(f, "IsFullScreen", c.IsFullScreen);
        // These two are filled by callback, so code that runs during the read cannot count on them
        // yet.
        ReadReference(c, f, "m_top", reader, &SafeAreaAdjuster::m_top);
        ReadReference(c, f, "m_bottom", reader, &SafeAreaAdjuster::m_bottom);
      },
      [](const SafeAreaAdjuster& c, json& f, engine::TemplateWriter& writer) {
        f["adjustType"] = static_cast<int>(c.adjustType);
        f["offset"] = c.offset;
        f["IsFullScreen"] = c.IsFullScreen;
        f["m_top"] = writer.Object(c.m_top.Get());
        f["m_bottom"] = writer.Object(c.m_bottom.Get());
      });
  engine::ComponentFields::Register<ScaleToParentWidth>(
      "ScaleToParentWidth",
      [](ScaleToParentWidth& c, const json& f, engine::TemplateReader&) {
        // The field holds no reference, so neither the template reader nor the writer is used.
        c.m_OriginSize = fv::Int(f, "m_OriginSize", c.m_OriginSize);
      },
      [](const ScaleToParentWidth& c, json& f, engine::TemplateWriter&) { f["m_OriginSize"] = c.m_OriginSize; });
}

}  // namespace

void RegisterCoreComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // FpsLabel stands for the whole set: it is registered first, right below, so finding it means an
  // earlier call has been here. Taking its registration out would let every call register the rest
  // again.
  if (types.Of<FpsLabel>() != nullptr) return;
  types.Register<FpsLabel, engine::MonoBehaviour>("FpsLabel");
  types.Register<SkinnedBoneBinder, engine::MonoBehaviour>("SkinnedBoneBinder");
  types.Register<BoneHolder, engine::MonoBehaviour>("BoneHolder");
  types.Register<ScreenshotTest, engine::MonoBehaviour>("ScreenshotTest");
  types.Register<EmptyBehaviour, engine::MonoBehaviour>("EmptyBehaviour");

  engine::ComponentFields::Register<FpsLabel>(
      "FpsLabel",
      [](FpsLabel& c, const json& f, engine::TemplateReader& reader) {
        c.fpsMeasuringDelta = fv::Float(f, "fpsMeasuringDelta", c.fpsMeasuringDelta);
        ReadReference(c, f, "m_fpsLabel", reader, &FpsLabel::m_fpsLabel);
      },
      [](const FpsLabel& c, json& f, engine::TemplateWriter& writer) {
        f["fpsMeasuringDelta"] = c.fpsMeasuringDelta;
        f["m_fpsLabel"] = writer.Object(c.m_fpsLabel.Get());
      });
  engine::ComponentFields::Register<SkinnedBoneBinder>(
      "SkinnedBoneBinder",
      [](SkinnedBoneBinder& c, const json& f, engine::TemplateReader&) {
        c.boneindex = fv::String(f, "boneindex", c.boneindex);
        c.Root_Bone = fv::String(f, "Root_Bone", c.Root_Bone);
      },
      [](const SkinnedBoneBinder& c, json& f, engine::TemplateWriter&) {
        f["boneindex"] = c.boneindex;
        f["Root_Bone"] = c.Root_Bone;
      });
  engine::ComponentFields::Register<BoneHolder>(
      "BoneHolder", ReadBones, [](const BoneHolder& c, json& f, engine::TemplateWriter& writer) {
        // Starting from an explicit array makes an empty bone list come out as [] and not as null,
        // which ReadReferenceList would skip, leaving the old bones in place. One entry is written
        // per bone, empty ones included, so the indexes survive.
        json bones = json::array();
        for (const auto& bone : c.m_bonetrf) bones.push_back(writer.Object(bone.Get()));
        f["m_bonetrf"] = std::move(bones);
      });
  engine::ComponentFields::Register<ScreenshotTest>(
      "ScreenshotTest",
      [](ScreenshotTest& c, const json& f, engine::TemplateReader& reader) {
        // CameraTrans may be stored as a game object or as a transform if its type is a transform;
        // Resolve settles which.
        ReadReference(c, f, "CameraTrans", reader, &ScreenshotTest::CameraTrans);
      },
      [](const ScreenshotTest& c, json& f, engine::TemplateWriter& writer) {
        f["CameraTrans"] = writer.Object(c.CameraTrans.Get());
      });
  engine::ComponentFields::Register<EmptyBehaviour>("EmptyBehaviour", nullptr, nullptr);
  // Called after the guard above, so the adapters share its once-only rule.
  RegisterScreenAdapters();
}

}  // namespace club
