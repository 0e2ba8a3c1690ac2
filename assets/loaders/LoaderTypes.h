#pragma once

#include <cstdint>

#include "core/events/Delegate.h"

namespace club {

class BaseLoader;
class LoaderGroup;

// The kind of asset a loader fetches; the loader manager starts waiting loaders of a higher kind
// first.
enum AssetType : std::int32_t {
  AssetType_Default = 0,
  AssetType_Audio = 1,
  AssetType_Particle = 2,
  AssetType_Character = 3,
  AssetType_Player = 4,
  AssetType_UI = 5,
  AssetType_Icon = 6,
  AssetType_Texture = 7,
  AssetType_TextAsset = 8,
  AssetType_Atlas = 9,
  AssetType_Block = 10,
  AssetType_Scene = 11,
  AssetType_Cinema = 12,
  AssetType_Spine = 13,
  AssetType_Vedio = 14,
  AssetType_Object = 15,
};

// Where a path is meant to be read from; loaders keep it without reading it.
enum LoadSourceType : std::int32_t {
  Type_Default = 0,
  Type_StreamingAssets = 1,
  Type_StreamingAssetsBundle = 2,
  Type_Local = 3,
  Type_LocalBundle = 4,
  Type_RunAssets = 5,
};

// Called once with a loader whose load finished, and with a group whose loaders all finished.
using LoaderCallback = Delegate<void(BaseLoader*)>;
using LoaderGroupCallback = Delegate<void(LoaderGroup*)>;

}  // namespace club
