/*
 * Makes tiny asset files in a source folder and packs them into a bundle root with the bundle
 * tool. The file methods write to disk at once, whereas Bundle and SceneBundle only add to a list
 * that Build hands over, so Build comes last.
 */
#include "tests/assets/BundleFolderBuilder.h"

#include <fstream>
#include <stdexcept>

#include "assets/bundles/AssetBundleMap.h"
#include "core/app/AppConfig.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/assets/PngCodec.h"
#include "tests/support/AssetMapCipher.h"
#include "tools/bundletool/BundleBuilder.h"

namespace club::test {

namespace {

// Writes the low byte first: 8000 (0x1F40) in 4 bytes becomes 40 1F 00 00. Bytes must not exceed
// 4, as a shift by 32 is undefined.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void BundleFolderBuilder::File(const std::string& path, const std::string& bytes) {
  const std::filesystem::path file = source_ / path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

void BundleFolderBuilder::File(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  File(path, std::string(bytes.begin(), bytes.end()));
}

void BundleFolderBuilder::Template(const std::string& path) {
  // The root object is named after the file without its extension: chip.prefab gives "chip".
  const std::string name = std::filesystem::path(path).stem().string();
  const nlohmann::json stored = {{"kind", "template"},
                                 {"root", {{"name", name}, {"components", nlohmann::json::array()},
                                           {"children", nlohmann::json::array()}}}};
  File(path, stored.dump());
}

void BundleFolderBuilder::Png(const std::string& path, bool sprite) {
  const std::vector<engine::Color32> pixels(4 * 4, engine::Color32{200, 100, 50, 255});
  File(path, engine::PngCodec::Encode(4, 4, pixels, true));
  // The sprite flag lives in a file beside the picture, such as gold.png.import.json.
  if (sprite) File(path + ".import.json", std::string(R"({"sprite": true})"));
}

void BundleFolderBuilder::Wav(const std::string& path, double seconds) {
  const std::uint32_t rate = 8000;
  // Two seconds give 16000 samples, so 32000 data bytes and a RIFF size of 32036.
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::uint8_t> wav;
  // Copies exactly four characters without the terminator, which is why "fmt " needs its trailing
  // space.
  const auto tag = [&wav](const char* text) { wav.insert(wav.end(), text, text + 4); };
  tag("RIFF");
  PutLE(wav, 36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  PutLE(wav, 16, 4);
  PutLE(wav, 1, 2);  // PCM
  PutLE(wav, 1, 2);  // mono
  PutLE(wav, rate, 4);
  PutLE(wav, rate * 2, 4);
  PutLE(wav, 2, 2);
  PutLE(wav, 16, 2);
  tag("data");
  PutLE(wav, samples * 2, 4);
  // Zero samples are silence in signed 16-bit PCM.
  wav.resize(wav.size() + samples * 2, 0);
  File(path, wav);
}

void BundleFolderBuilder::Bundle(const std::string& name, const std::vector<std::string>& assets) {
  bundles_.push_back({{"name", name}, {"assets", assets}});
}

void BundleFolderBuilder::SceneBundle(const std::string& name, const std::vector<std::string>& scenes) {
  bundles_.push_back({{"name", name}, {"assets", nlohmann::json::array()}, {"scenes", scenes}});
}

void BundleFolderBuilder::Build(const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  bundletool::BuildOptions options;
  options.sourceDir = source_;
  // The manifest takes the root's last path component, so root must not end in a slash, which
  // would make that name empty.
  options.description = {{"manifest", root.filename().string()}, {"bundles", bundles_}};
  options.outDir = root;
  // The key is read now, so a test that changes it must do so before Build.
  options.xorKey = AppConfig::BundleFileKey;
  // The plain map goes beside the source folder, outside the root, which receives the enciphered
  // one.
  options.assetMap = source_.parent_path() / (root.filename().string() + "_map.txt");
  bundletool::Build(options);
  // The packaging step enciphers the map with the file cipher.
  EncipherAssetMap(options.assetMap, root / AssetBundleMap::MapFileName);
}

}  // namespace club::test
