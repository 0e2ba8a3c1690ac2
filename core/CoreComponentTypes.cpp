#include "core/CoreComponentTypes.h"

#include <stdexcept>
#include <string>

#include "core/BoneHolder.h"
#include "core/EmptyBehaviour.h"
#include "core/FpsLabel.h"
#include "core/ScreenshotTest.h"
#include "core/SkinnedBoneBinder.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"

namespace club {

namespace {

using nlohmann::json;
namespace fv = engine::field_values;

engine::Transform* AsTransform(engine::Object* object) {
  if (auto* go = dynamic_cast<engine::GameObject*>(object)) return go->GetTransform();
  return dynamic_cast<engine::Transform*>(object);
}

// A reference field into the template's tree, assigned once the tree exists.
template <class Owner, class Target>
void ReadReference(Owner& owner, const json& fields, const char* key, engine::TemplateReader& reader,
                   engine::Ref<Target> Owner::*member) {
  auto it = fields.find(key);
  if (it == fields.end() || it->is_null()) return;
  engine::Ref<Owner> self(&owner);
  reader.Object(*it, [self, member](engine::Object* object) {
    Owner* live = self.Get();
    if (live == nullptr) return;
    if constexpr (std::is_same_v<Target, engine::Transform>) {
      live->*member = engine::Ref<Target>(AsTransform(object));
    } else {
      live->*member = engine::Ref<Target>(dynamic_cast<Target*>(object));
    }
  });
}

void ReadBones(BoneHolder& holder, const json& fields, engine::TemplateReader& reader) {
  auto it = fields.find("m_bonetrf");
  if (it == fields.end() || it->is_null()) return;
  if (!it->is_array()) throw std::runtime_error("m_bonetrf is not a list");
  holder.m_bonetrf.assign(it->size(), {});
  engine::Ref<BoneHolder> self(&holder);
  for (std::size_t i = 0; i < it->size(); ++i) {
    if ((*it)[i].is_null()) continue;
    reader.Object((*it)[i], [self, i](engine::Object* object) {
      if (BoneHolder* live = self.Get(); live != nullptr && i < live->m_bonetrf.size()) {
        live->m_bonetrf[i] = engine::Ref<engine::Transform>(AsTransform(object));
      }
    });
  }
}

}  // namespace

void RegisterCoreComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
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
        json bones = json::array();
        for (const auto& bone : c.m_bonetrf) bones.push_back(writer.Object(bone.Get()));
        f["m_bonetrf"] = std::move(bones);
      });
  engine::ComponentFields::Register<ScreenshotTest>(
      "ScreenshotTest",
      [](ScreenshotTest& c, const json& f, engine::TemplateReader& reader) {
        ReadReference(c, f, "CameraTrans", reader, &ScreenshotTest::CameraTrans);
      },
      [](const ScreenshotTest& c, json& f, engine::TemplateWriter& writer) {
        f["CameraTrans"] = writer.Object(c.CameraTrans.Get());
      });
  engine::ComponentFields::Register<EmptyBehaviour>("EmptyBehaviour", nullptr, nullptr);
}

}  // namespace club
