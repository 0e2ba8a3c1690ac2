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
#include "platform/skeleton/SkeletonAnimation.h"

namespace skeleton {
namespace {

using nlohmann::json;

void RegisterFields() {
  engine::ComponentFields::Register<SkeletonAnimation>(
      "skeleton.SkeletonAnimation",
      [](SkeletonAnimation& c, const json& fields, engine::TemplateReader& reader) {
        SkeletonPlayback& p = c.GetPlayback();
        p.initialSkinName = fields.value("initialSkinName", p.initialSkinName);
        p.startingAnimation = fields.value("startingAnimation", p.startingAnimation);
        p.startingLoop = fields.value("startingLoop", p.startingLoop);
        p.timeScale = fields.value("timeScale", p.timeScale);
        if (auto it = fields.find("color"); it != fields.end() && it->is_array() && it->size() == 4) {
          Color color;
          color.r = (*it)[0].get<float>();
          color.g = (*it)[1].get<float>();
          color.b = (*it)[2].get<float>();
          color.a = (*it)[3].get<float>();
          c.SetColor(color);
        }
        if (auto it = fields.find("material"); it != fields.end()) {
          c.SetMaterial(reader.Asset<engine::Material>(*it).get());
        }
        if (auto it = fields.find("skeletonDataAsset"); it != fields.end()) {
          c.SetSkeletonDataAsset(reader.Asset<engine::SkeletonDataAsset>(*it).get());
        }
      },
      [](const SkeletonAnimation& c, json& fields, engine::TemplateWriter& writer) {
        const SkeletonPlayback& p = c.GetPlayback();
        fields["skeletonDataAsset"] = writer.Asset(c.GetSkeletonDataAsset());
        fields["material"] = writer.Asset(c.GetMaterial());
        fields["initialSkinName"] = p.initialSkinName;
        fields["startingAnimation"] = p.startingAnimation;
        fields["startingLoop"] = p.startingLoop;
        fields["timeScale"] = p.timeScale;
        const Color& color = c.GetColor();
        fields["color"] = {color.r, color.g, color.b, color.a};
      });
}

}  // namespace

void RegisterSkeletonTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterAssetTypes();
  engine::TypeRegistry::Instance().Register<SkeletonAnimation, engine::MonoBehaviour>(
      "skeleton.SkeletonAnimation");
  engine::DataAssetTypes::Register<AtlasAsset>("skeleton.AtlasAsset");
  RegisterFields();
}

}  // namespace skeleton
