/*
 * Sorts source files into asset kinds by extension, looks into the JSON content where the
 * extension alone does not settle the kind, and derives object names and import settings from the
 * path. No state is kept between calls. The sidecar suffix links two of the steps: KindOf turns
 * such files away so that settings do not become assets, and ReadSidecar appends the suffix to
 * find them.
 */
#include "platform/engine/assets/AssetImport.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/engine/RegularFile.h"

namespace engine {
namespace {
std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first: with a shorter text the unsigned subtraction would wrap and
  // substr would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace

std::optional<AssetKind> AssetImport::KindOf(const std::string& fileName,
                                             std::span<const std::uint8_t> bytes) {
  // Must run before the extension lookup, since "gold.png.import.json" also ends in ".json" and
  // would be parsed as a candidate asset.
  if (IsSidecar(fileName)) return std::nullopt;
  const std::string lower = Lower(fileName);
  // The last dot decides the kind, so "hero.v2.PNG" gives ".png", while ObjectName cuts at the
  // first dot and gives "hero".
  const auto dot = lower.find_last_of('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string ext = lower.substr(dot);
  static const std::pair<const char*, AssetKind> kByExtension[] = {
      {".png", AssetKind::Texture2D},
      {".txt", AssetKind::TextAsset},
      {".bytes", AssetKind::TextAsset},
      {".lua", AssetKind::TextAsset},
      {".xml", AssetKind::TextAsset},
      {".csv", AssetKind::TextAsset},
      {".html", AssetKind::TextAsset},
      {".htm", AssetKind::TextAsset},
      {".yaml", AssetKind::TextAsset},
      {".fnt", AssetKind::TextAsset},
      {".wav", AssetKind::AudioClip},
      {".ogg", AssetKind::AudioClip},
      {".mp3", AssetKind::AudioClip},
      {".mp4", AssetKind::VideoClip},
      {".webm", AssetKind::VideoClip},
      {".mov", AssetKind::VideoClip},
      {".m4v", AssetKind::VideoClip},
      {".ttf", AssetKind::Font},
      {".otf", AssetKind::Font},
      {".prefab", AssetKind::Template},
      {".scene", AssetKind::Scene},
      {".mat", AssetKind::Material},
      {".shader", AssetKind::Shader},
      {".spriteatlas", AssetKind::SpriteAtlas},
      {".anim", AssetKind::AnimationClip},
      {".controller", AssetKind::AnimatorController},
      {".overridecontroller", AssetKind::AnimatorOverrideController},
  };
  for (const auto& [extension, kind] : kByExtension) {
    if (ext == extension) return kind;
  }
  if (ext == ".json" || ext == ".asset") {
    // The final false turns off exceptions: malformed bytes give a discarded value, which fails
    // is_object() and ends in nullopt.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_object()) {
      if (auto it = json.find("kind"); it != json.end() && it->is_string()) {
        // A string "kind" is final, even if "type" and "fields" are present too; a "kind" of
        // another JSON type falls through to that test.
        return ParseAssetKind(it->get<std::string>());
      }
      // A data asset names its class.
      if (json.contains("type") && json.contains("fields")) return AssetKind::DataAsset;
    }
  }
  return std::nullopt;
}

std::string AssetImport::ObjectName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Without a dot, find gives npos and substr keeps the whole name.
  return std::string(file.substr(0, file.find('.')));
}

bool AssetImport::IsSidecar(std::string_view fileName) {
  return EndsWith(fileName, kSidecarSuffix);
}

nlohmann::json AssetImport::ReadSidecar(const std::filesystem::path& file, std::string* error) {
  std::filesystem::path sidecar = file;
  // Appends to the file name itself, giving "gold.png.import.json"; operator/ would add a path
  // component instead.
  sidecar += kSidecarSuffix;
  // A file without a sidecar is normal, so `error` stays untouched here.
  if (!RegularFile::Check(sidecar)) return nlohmann::json::object();
  std::ifstream in(sidecar, std::ios::binary);
  if (!in) return nlohmann::json::object();
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (error != nullptr) *error = "import settings " + sidecar.string() + " are not a JSON object";
    return nlohmann::json::object();
  }
  return json;
}

}  // namespace engine
