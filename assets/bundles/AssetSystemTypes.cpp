/*
 * Registers two data asset classes and two pooled components with the engine by name;
 * LuaPooledItem alone brings a reader and a writer, which carry its luaFile field.
 */
#include "assets/bundles/AssetSystemTypes.h"

#include "assets/loaders/DefaultAssetProvider.h"
#include "assets/bundles/KelmManifest.h"
#include "assets/pools/LuaPooledItem.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"

namespace club {

void RegisterAssetSystemTypes() {
  engine::RegisterAssetTypes();
  engine::DataAssetTypes::Register<KelmManifest>("KelmManifest");
  engine::DataAssetTypes::Register<DefaultAssetProvider>("DefaultAssetProvider");
  engine::ComponentFields::Register<PooledItem>("PooledItem", nullptr, nullptr);
  engine::ComponentFields::Register<LuaPooledItem>(
      "LuaPooledItem",
      [](LuaPooledItem& item, const nlohmann::json& fields, engine::TemplateReader&) {
        // The item's present value goes in as the fallback, and the writer below uses the same
        // key, so the field survives a round trip.
        item.luaFile = engine::field_values::String(fields, "luaFile", item.luaFile);
      },
      [](const LuaPooledItem& item, nlohmann::json& fields, engine::TemplateWriter&) {
        fields["luaFile"] = item.luaFile;
      });
}

}  // namespace club
