/*
 * Registers the two skeleton components and the atlas asset with the engine, together with the
 * functions that read and write the components' fields. ReadShared and WriteShared handle the
 * fields both components have, and the registered lambdas add what is specific to one.
 * RegisterSkeletonTypes is the entry point and calls the engine, asset and UI registration itself.
 */
#include "platform/skeleton/SkeletonTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/Material.h"
// Its header needs the complete texture type first.
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/skeleton/AtlasAsset.h"
#include "platform/engine/ui/UITypes.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace skeleton {
namespace {

using nlohmann::json;

// The settings both components share, read and written the same way.
template <class T>
void ReadShared(T& c, const json& fields, engine::TemplateReader& reader) {
  SkeletonPlayback& p = c.GetPlayback();
  // A missing key keeps the component's present value, so partial fields change just what they
  // name; a value of the wrong type makes value() throw.
  p.initialSkinName = fields.value("initialSkinName", p.initialSkinName);
  p.startingAnimation = fields.value("startingAnimation", p.startingAnimation);
  p.startingLoop = fields.value("startingLoop", p.startingLoop);
  p.timeScale = fields.value("timeScale", p.timeScale);
  // Anything but an array of four leaves the color as it was: [1, 0, 0] is ignored, while [1, 0,
  // 0, 0.5] gives red at half alpha.
  if (auto it = fields.find("color"); it != fields.end() && it->is_array() && it->size() == 4) {
    auto color = c.GetColor();
    color.r = (*it)[0].template get<float>();
    color.g = (*it)[1].template get<float>();
    color.b = (*it)[2].template get<float>();
    color.a = (*it)[3].template get<float>();
    c.SetColor(color);
  }
  if (auto it = fields.find("material"); it != fields.end()) {
    c.SetMaterial(reader.Asset<engine::Material>(*it).get());
  }
  // Read after the settings because SetSkeletonDataAsset on a SkeletonGraphic builds the state at
  // once from initialSkinName, startingAnimation and startingLoop; done earlier, it would start
  // with the old values.
  if (auto it = fields.find("skeletonDataAsset"); it != fields.end()) {
    c.SetSkeletonDataAsset(reader.Asset<engine::SkeletonDataAsset>(*it).get());
  }
}

// The caller passes the material because the two components do not get theirs through the same
// getter.
template <class T>
void WriteShared(const T& c, json& fields, engine::TemplateWriter& writer, engine::Material* material) {
  const SkeletonPlayback& p = c.GetPlayback();
  fields["skeletonDataAsset"] = writer.Asset(c.GetSkeletonDataAsset());
  fields["material"] = writer.Asset(material);
  fields["initialSkinName"] = p.initialSkinName;
  fields["startingAnimation"] = p.startingAnimation;
  fields["startingLoop"] = p.startingLoop;
  fields["timeScale"] = p.timeScale;
  const auto color = c.GetColor();
  fields["color"] = {color.r, color.g, color.b, color.a};
}

// The names given here are the ones RegisterSkeletonTypes uses for the same types, so a rename has
// to cover both.
void RegisterFields() {
  engine::ComponentFields::Register<SkeletonAnimation>(
      "skeleton.SkeletonAnimation",
      [](SkeletonAnimation& c, const json& fields, engine::TemplateReader& reader) {
        ReadShared(c, fields, reader);
      },
      [](const SkeletonAnimation& c, json& fields, engine::TemplateWriter& writer) {
        WriteShared(c, fields, writer, c.GetMaterial());
      });
  engine::ComponentFields::Register<SkeletonGraphic>(
      "skeleton.SkeletonGraphic",
      [](SkeletonGraphic& c, const json& fields, engine::TemplateReader& reader) {
        ReadShared(c, fields, reader);
        c.SetRaycastTarget(fields.value("raycastTarget", c.GetRaycastTarget()));
      },
      [](const SkeletonGraphic& c, json& fields, engine::TemplateWriter& writer) {
        // Only the graphic's own material; the shared default is not stored.
        WriteShared(c, fields, writer, c.GetMaterialOverride());
        fields["raycastTarget"] = c.GetRaycastTarget();
      });
}

}  // namespace

void RegisterSkeletonTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterAssetTypes();
  engine::TypeRegistry::Instance().Register<SkeletonAnimation, engine::MonoBehaviour>(
      "skeleton.SkeletonAnimation");
  // Comes before SkeletonGraphic, which is registered with a UI type as its base.
  engine::UI::RegisterUITypes();
  engine::TypeRegistry::Instance().Register<SkeletonGraphic, engine::UI::Graphic>("skeleton.SkeletonGraphic");
  engine::DataAssetTypes::Register<AtlasAsset>("skeleton.AtlasAsset");
  RegisterFields();
}

}  // namespace skeleton
