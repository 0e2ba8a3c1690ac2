/*
 * Writes bundle files in memory and reads them back from a stream. BundleWriter collects entries,
 * and Finish lays out the header, the JSON table of contents and the entries' bytes, with offsets
 * counted from the start of the data area. ReadToc checks header and table and yields the
 * BundleToc that ReadEntry then needs to find, load and verify a single entry. Header layout, kind
 * names and JSON keys are shared by both directions, so a change to one side has to be made on the
 * other.
 */
#include "platform/engine/assets/BundleFormat.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/Stream.h"

namespace engine {
namespace {
struct KindName {
  AssetKind kind;
  const char* name;
};
// These names are what the file stores, so changing one makes bundles already written with it
// unreadable. A kind without a row is written as "unknown", which ParseAssetKind refuses.
constexpr KindName kKinds[] = {
    {AssetKind::Texture2D, "texture2D"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::SpriteAtlas, "spriteAtlas"},
    {AssetKind::Material, "material"},
    {AssetKind::Shader, "shader"},
    {AssetKind::RenderTexture, "renderTexture"},
    {AssetKind::TextAsset, "textAsset"},
    {AssetKind::AudioClip, "audioClip"},
    {AssetKind::VideoClip, "videoClip"},
    {AssetKind::AnimationClip, "animationClip"},
    {AssetKind::AnimatorController, "animatorController"},
    {AssetKind::AnimatorOverrideController, "animatorOverrideController"},
    {AssetKind::Mesh, "mesh"},
    {AssetKind::Font, "font"},
    {AssetKind::SkeletonData, "skeletonData"},
    {AssetKind::DataAsset, "dataAsset"},
    {AssetKind::Template, "template"},
    {AssetKind::Scene, "scene"},
    {AssetKind::Manifest, "manifest"},
};

// The Put and Get helpers fix the byte order to little-endian whatever the host uses, and need no
// alignment: 0x0102 is stored as 02 01.
void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutU64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t GetU32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  // Starts at the highest byte, so each shift makes room for the next lower one.
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
std::uint64_t GetU64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// A null error pointer means that the caller does not want the text.
bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

// A missing optional key succeeds and leaves out as it was, so the caller's default stands. A
// value that is not a string fails even for an optional key, and a required one must also not be
// empty.
bool ReadString(const nlohmann::json& object, const char* key, std::string& out, bool required) {
  auto it = object.find(key);
  if (it == object.end()) return !required;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return !required || !out.empty();
}

// Negative numbers, fractions and numbers in quotes all fail here, so offsets and sizes are never
// converted from a signed or rounded value.
bool ReadUnsigned(const nlohmann::json& object, const char* key, std::uint64_t& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_unsigned()) return false;
  out = it->get<std::uint64_t>();
  return true;
}
}  // namespace

const char* AssetKindName(AssetKind kind) noexcept {
  for (const auto& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "unknown";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) noexcept {
  for (const auto& k : kKinds) {
    if (name == k.name) return k.kind;
  }
  return std::nullopt;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) noexcept {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // zlib takes the length as a uInt, which a large span could exceed, so the checksum is carried
    // over pieces of at most 1 GiB: 2.5 GiB takes three rounds. An empty span skips the loop and
    // gives 0.
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 30);
    crc = crc32(crc, bytes.data() + done, static_cast<uInt>(chunk));
    done += chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

bool BundleFormat::LooksLikeBundle(std::span<const std::uint8_t> firstBytes) noexcept {
  return firstBytes.size() >= sizeof(kMagic) && std::memcmp(firstBytes.data(), kMagic, sizeof(kMagic)) == 0;
}

// The checks run in the order of the bytes, and each one guards the next: sizes are bounded before
// memory is allocated, and the checksum is compared before the JSON is parsed. The first fault
// gives up the whole bundle, so a returned table is complete.
std::optional<BundleToc> BundleFormat::ReadToc(Stream& stream, std::string* error) {
  std::array<std::uint8_t, kHeaderSize> header{};
  const std::uint64_t length = stream.GetLength();
  if (!stream.ReadExactly(header)) {
    Fail(error, "truncated header");
    return std::nullopt;
  }
  if (!LooksLikeBundle(header)) {
    Fail(error, "not a bundle file");
    return std::nullopt;
  }
  const std::uint16_t version = GetU16(header.data() + 8);
  // Only an exact match is accepted, so raising kVersion shuts out files of the earlier version
  // unless this test changes as well.
  if (version != kVersion) {
    Fail(error, "unsupported bundle format version " + std::to_string(version));
    return std::nullopt;
  }
  const std::uint32_t tocSize = GetU32(header.data() + 12);
  const std::uint32_t tocCrc = GetU32(header.data() + 16);
  const std::uint64_t dataLength = GetU64(header.data() + 24);
  // Bounds the allocation below to kMaxTocSize, whatever the header says.
  if (tocSize == 0 || tocSize > kMaxTocSize) {
    Fail(error, "table of contents size " + std::to_string(tocSize) + " is out of range");
    return std::nullopt;
  }
  const std::uint64_t dataOffset = kHeaderSize + std::uint64_t{tocSize};
  // The first test keeps the sum in the second from wrapping around. With a table of 500 bytes the
  // data area starts at 532, so a dataLength of 100 needs a file of at least 632 bytes; extra
  // bytes at the end are accepted.
  if (dataLength > std::numeric_limits<std::uint64_t>::max() - dataOffset ||
      dataOffset + dataLength > length) {
    Fail(error, "truncated: the header promises " + std::to_string(dataOffset) + "+" +
                    std::to_string(dataLength) + " bytes, the file has " + std::to_string(length));
    return std::nullopt;
  }
  std::vector<std::uint8_t> tocBytes(tocSize);
  if (!stream.ReadExactly(tocBytes)) {
    Fail(error, "truncated table of contents");
    return std::nullopt;
  }
  if (Crc32(tocBytes) != tocCrc) {
    Fail(error, "table of contents checksum mismatch");
    return std::nullopt;
  }
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // takes the same error path as the other faults.
  nlohmann::json toc = nlohmann::json::parse(tocBytes.begin(), tocBytes.end(), nullptr, false);
  if (toc.is_discarded() || !toc.is_object()) {
    Fail(error, "table of contents is not a JSON object");
    return std::nullopt;
  }
  BundleToc result;
  result.dataOffset = dataOffset;
  result.dataLength = dataLength;
  if (!ReadString(toc, "name", result.name, false)) {
    Fail(error, "bundle name is not text");
    return std::nullopt;
  }
  // The scene list may be absent, while the asset list below has to be there, though it may be
  // empty.
  if (auto scenes = toc.find("scenes"); scenes != toc.end()) {
    if (!scenes->is_array()) {
      Fail(error, "scene list is not a list");
      return std::nullopt;
    }
    for (const auto& scene : *scenes) {
      if (!scene.is_string()) {
        Fail(error, "a scene path is not text");
        return std::nullopt;
      }
      result.scenes.push_back(scene.get<std::string>());
    }
  }
  auto assets = toc.find("assets");
  if (assets == toc.end() || !assets->is_array()) {
    Fail(error, "asset list missing");
    return std::nullopt;
  }
  result.entries.reserve(assets->size());
  for (const auto& item : *assets) {
    BundleEntryInfo entry;
    std::string kind;
    if (!item.is_object() || !ReadString(item, "path", entry.path, true) ||
        !ReadString(item, "name", entry.name, false) || !ReadString(item, "kind", kind, true) ||
        !ReadString(item, "type", entry.dataType, false)) {
      Fail(error, "malformed asset entry");
      return std::nullopt;
    }
    auto parsedKind = ParseAssetKind(kind);
    if (!parsedKind) {
      Fail(error, "unknown asset kind \"" + kind + "\" of " + entry.path);
      return std::nullopt;
    }
    entry.kind = *parsedKind;
    std::uint64_t crc = 0;
    // The checksum is read as 64 bits and tested against the 32-bit range, so the cast below
    // cannot cut off digits and let a wrong value pass.
    if (!ReadUnsigned(item, "offset", entry.offset) || !ReadUnsigned(item, "size", entry.size) ||
        !ReadUnsigned(item, "crc", crc) || crc > 0xffffffffu) {
      Fail(error, "asset entry " + entry.path + " has no valid offset, size or checksum");
      return std::nullopt;
    }
    entry.crc = static_cast<std::uint32_t>(crc);
    // Testing the offset first keeps the subtraction from wrapping. With a dataLength of 100,
    // offset 90 and size 20 fail because only 10 bytes remain, while offset 100 with size 0
    // passes.
    if (entry.offset > dataLength || entry.size > dataLength - entry.offset) {
      Fail(error, "asset entry " + entry.path + " lies outside the data area");
      return std::nullopt;
    }
    if (auto settings = item.find("settings"); settings != item.end()) {
      if (!settings->is_object()) {
        Fail(error, "settings of " + entry.path + " are not an object");
        return std::nullopt;
      }
      entry.settings = *settings;
    }
    if (entry.name.empty()) entry.name = entry.path;
    result.entries.push_back(std::move(entry));
  }
  return result;
}

// Relies on ReadToc having checked the entry's range against this same stream, because offset and
// size are used here without another bounds test. It seeks by itself, so entries can be read in
// any order, but it moves the stream's position.
std::optional<std::vector<std::uint8_t>> BundleFormat::ReadEntry(Stream& stream, const BundleToc& toc,
                                                                 const BundleEntryInfo& entry,
                                                                 std::string* error) {
  if (!stream.IsOpen()) {
    Fail(error, "the bundle's stream is closed");
    return std::nullopt;
  }
  if (!stream.Seek(toc.dataOffset + entry.offset)) {
    Fail(error, "cannot seek to " + entry.path);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entry.size));
  if (!stream.ReadExactly(bytes)) {
    Fail(error, "truncated entry " + entry.path);
    return std::nullopt;
  }
  if (Crc32(bytes) != entry.crc) {
    Fail(error, "checksum mismatch in " + entry.path);
    return std::nullopt;
  }
  return bytes;
}

void BundleWriter::Add(BundleEntryInfo entry, std::vector<std::uint8_t> bytes) {
  // Path and kind together identify an entry. A replacement goes to the end, so it also changes
  // the order in which Finish writes the data.
  std::erase_if(entries_,
                [&](const auto& e) { return e.first.path == entry.path && e.first.kind == entry.kind; });
  entries_.emplace_back(std::move(entry), std::move(bytes));
}

void BundleWriter::AddScene(std::string path, std::vector<std::uint8_t> bytes) {
  BundleEntryInfo entry;
  entry.path = path;
  const auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cuts at the first dot, not the last: "Assets/Scenes/Main.v2.scene" gives "Main". Without a dot
  // the whole file name stays.
  entry.name = file.substr(0, file.find('.'));
  entry.kind = AssetKind::Scene;
  // A scene added again keeps its earlier place in the list, even though Add moves its entry to
  // the end. The path is moved from here, so the entry and its name have to be filled in before.
  if (std::find(scenes_.begin(), scenes_.end(), path) == scenes_.end()) scenes_.push_back(std::move(path));
  Add(std::move(entry), std::move(bytes));
}

std::vector<std::uint8_t> BundleWriter::Finish() const {
  nlohmann::json assets = nlohmann::json::array();
  std::uint64_t offset = 0;
  // Offsets are running sums from zero: entries of 10 and 5 bytes get 0 and 10, and the final 15
  // becomes the header's data length. Counting from the data area means that they do not depend on
  // the length of the table, which is known only after the dump. Any offset, size or checksum set
  // by the caller is ignored.
  for (const auto& [entry, bytes] : entries_) {
    nlohmann::json item = {{"path", entry.path},
                           {"name", entry.name},
                           {"kind", AssetKindName(entry.kind)},
                           {"offset", offset},
                           {"size", static_cast<std::uint64_t>(bytes.size())},
                           {"crc", Crc32(bytes)}};
    // Type and settings are left out when empty, and ReadToc then keeps the defaults of
    // BundleEntryInfo.
    if (!entry.dataType.empty()) item["type"] = entry.dataType;
    if (entry.settings.is_object() && !entry.settings.empty()) item["settings"] = entry.settings;
    assets.push_back(std::move(item));
    offset += bytes.size();
  }
  const nlohmann::json toc = {{"name", name_}, {"scenes", scenes_}, {"assets", std::move(assets)}};
  const std::string tocText = toc.dump();
  std::vector<std::uint8_t> out(BundleFormat::kHeaderSize);
  std::memcpy(out.data(), BundleFormat::kMagic, sizeof(BundleFormat::kMagic));
  PutU16(out.data() + 8, BundleFormat::kVersion);
  // Bytes 10 to 11 and 20 to 23 are written as zero, and ReadToc does not look at them.
  PutU16(out.data() + 10, 0);
  PutU32(out.data() + 12, static_cast<std::uint32_t>(tocText.size()));
  PutU32(out.data() + 16, Crc32({reinterpret_cast<const std::uint8_t*>(tocText.data()), tocText.size()}));
  PutU32(out.data() + 20, 0);
  PutU64(out.data() + 24, offset);
  out.insert(out.end(), tocText.begin(), tocText.end());
  out.reserve(out.size() + offset);
  // Has to visit the entries in the same order as the loop above, or the recorded offsets would
  // point at other entries' bytes.
  for (const auto& [entry, bytes] : entries_) out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// Registers the types first, since the lookups below go by registered name. The switch has no
// default, so a compiler can warn when a new kind is not handled.
const TypeInfo* AssetKindType(AssetKind kind, std::string_view dataType) {
  RegisterAssetTypes();
  TypeRegistry& types = TypeRegistry::Instance();
  switch (kind) {
    case AssetKind::Texture2D:
      return types.FindByFullName("engine.Texture2D");
    case AssetKind::Sprite:
      return types.FindByFullName("engine.Sprite");
    case AssetKind::SpriteAtlas:
      return types.FindByFullName("engine.SpriteAtlas");
    case AssetKind::Material:
      return types.FindByFullName("engine.Material");
    case AssetKind::Shader:
      return types.FindByFullName("engine.Shader");
    case AssetKind::RenderTexture:
      return types.FindByFullName("engine.RenderTexture");
    case AssetKind::TextAsset:
      return types.FindByFullName("engine.TextAsset");
    case AssetKind::AudioClip:
      return types.FindByFullName("engine.AudioClip");
    case AssetKind::VideoClip:
      return types.FindByFullName("engine.VideoClip");
    case AssetKind::AnimationClip:
      return types.FindByFullName("engine.AnimationClip");
    case AssetKind::AnimatorController:
      return types.FindByFullName("engine.AnimatorController");
    case AssetKind::AnimatorOverrideController:
      return types.FindByFullName("engine.AnimatorOverrideController");
    case AssetKind::Mesh:
      return types.FindByFullName("engine.Mesh");
    case AssetKind::Font:
      return types.FindByFullName("engine.Font");
    case AssetKind::SkeletonData:
      return types.FindByFullName("engine.SkeletonDataAsset");
    case AssetKind::DataAsset: {
      const TypeInfo* type = types.FindByFullName(dataType);
      // A class name that is not registered falls back to the base type, so the entry still has a
      // type to be requested by.
      return type != nullptr ? type : types.FindByFullName("engine.DataAsset");
    }
    case AssetKind::Template:
      return types.FindByFullName("engine.GameObject");
    case AssetKind::Scene:
      // A scene has no object type. IsA and IsExactly read a null type as "anything", so a caller
      // that passes this result on has to tell scenes apart by their kind.
      return nullptr;
    case AssetKind::Manifest:
      return types.FindByFullName("engine.AssetBundleManifest");
  }
  return nullptr;
}

}  // namespace engine
