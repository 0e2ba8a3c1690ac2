#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/BundleFormat.h"

namespace engine {

// How source files become assets, shared by the built-in resources and the bundle tool:
//   .png                                  texture2D
//   .txt .bytes .lua .xml .csv .html .htm .yaml .fnt   textAsset
//   .wav .ogg .mp3                        audioClip
//   .mp4 .webm .mov .m4v                  videoClip
//   .ttf .otf                             font
//   .prefab                               template      .scene   scene
//   .mat                                  material      .shader  shader
//   .spriteatlas                          spriteAtlas   .anim    animationClip
//   .controller                           animatorController
//   .overridecontroller                   animatorOverrideController
//   .json .asset                          the kind its "kind" field names
// Import settings come from a sidecar file "<file>.import.json" (a JSON object).
class AssetImport {
 public:
  static constexpr const char* kSidecarSuffix = ".import.json";

  // The kind of a file by its name, and for .json/.asset by its content; nullopt when it is no asset.
  static std::optional<AssetKind> KindOf(const std::string& fileName, std::span<const std::uint8_t> bytes);
  // The object name: the file name up to its first '.'.
  static std::string ObjectName(std::string_view path);
  static bool IsSidecar(std::string_view fileName);
  // The sidecar's settings, or an empty object (a malformed sidecar is reported in `error`).
  static nlohmann::json ReadSidecar(const std::filesystem::path& file, std::string* error);
};

}  // namespace engine
