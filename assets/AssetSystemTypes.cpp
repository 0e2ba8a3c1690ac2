#include "assets/AssetSystemTypes.h"

#include "assets/DefaultAssetProvider.h"
#include "assets/KelmManifest.h"
#include "platform/engine/assets/AssetTypes.h"

namespace club {

void RegisterAssetSystemTypes() {
  engine::RegisterAssetTypes();
  engine::DataAssetTypes::Register<KelmManifest>("KelmManifest");
  engine::DataAssetTypes::Register<DefaultAssetProvider>("DefaultAssetProvider");
}

}  // namespace club
