#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Stream;
class TypeInfo;

// What an entry of a bundle (or a built-in resource file) holds.
enum class AssetKind {
  Texture2D,
  Sprite,
  SpriteAtlas,
  Material,
  Shader,
  RenderTexture,
  TextAsset,
  AudioClip,
  VideoClip,
  AnimationClip,
  AnimatorController,
  AnimatorOverrideController,
  Mesh,
  Font,
  SkeletonData,
  DataAsset,
  Template,
  Scene,
  Manifest,
};

const char* AssetKindName(AssetKind kind) noexcept;
std::optional<AssetKind> ParseAssetKind(std::string_view name) noexcept;
// The engine type an entry of that kind loads as (data assets: their registered class).
const TypeInfo* AssetKindType(AssetKind kind, std::string_view dataType = {});

// One entry of a bundle's table of contents.
struct BundleEntryInfo {
  std::string path;  // project path ("Assets/Arts/ui/icon/gold.png"); unique in a bundle
  std::string name;  // object name (the file name without its extension)
  AssetKind kind = AssetKind::TextAsset;
  std::string dataType;                                // data assets: the registered class's full name
  nlohmann::json settings = nlohmann::json::object();  // import settings of the kind
  std::uint64_t offset = 0;                            // in the data area
  std::uint64_t size = 0;
  std::uint32_t crc = 0;  // CRC-32 of the entry's bytes
};

struct BundleToc {
  std::string name;                 // bundle name ("ui_panel/p_loginpanel.bundle")
  std::vector<std::string> scenes;  // scene paths, in build order (their entries are in `entries`)
  std::vector<BundleEntryInfo> entries;
  std::uint64_t dataOffset = 0;  // absolute position of the data area
  std::uint64_t dataLength = 0;
};

// The bundle container (layout in README.md): a fixed header, a JSON table of contents and the
// entries' bytes. Writing is for tools; reading checks every length, offset and checksum.
class BundleFormat {
 public:
  static constexpr char kMagic[8] = {'C', 'L', 'U', 'B', 'B', 'N', 'D', 'L'};
  static constexpr std::uint16_t kVersion = 1;
  static constexpr std::size_t kHeaderSize = 32;
  static constexpr std::uint32_t kMaxTocSize = 64u * 1024 * 1024;

  static bool LooksLikeBundle(std::span<const std::uint8_t> firstBytes) noexcept;

  // Reads and checks header and table of contents from the stream's current position (which
  // must be 0); the stream is read once, in order. Null with an error text on any fault.
  static std::optional<BundleToc> ReadToc(Stream& stream, std::string* error);
  // Reads an entry's bytes and checks its checksum.
  static std::optional<std::vector<std::uint8_t>> ReadEntry(Stream& stream, const BundleToc& toc,
                                                            const BundleEntryInfo& entry, std::string* error);
};

// Builds a bundle file in memory.
class BundleWriter {
 public:
  explicit BundleWriter(std::string bundleName) : name_(std::move(bundleName)) {}

  // Offsets, sizes and checksums are filled in here. Adding a path twice replaces the first entry.
  void Add(BundleEntryInfo entry, std::vector<std::uint8_t> bytes);
  // A scene: listed in the scene paths and stored as an entry of kind Scene.
  void AddScene(std::string path, std::vector<std::uint8_t> bytes);
  std::vector<std::uint8_t> Finish() const;

 private:
  std::string name_;
  std::vector<std::string> scenes_;
  std::vector<std::pair<BundleEntryInfo, std::vector<std::uint8_t>>> entries_;
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace engine
