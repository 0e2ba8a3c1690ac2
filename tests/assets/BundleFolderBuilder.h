#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace club::test {

// Source files for the bundle tool, built into a bundle root the way the content packer lays it
// out: bundles with their first byte keyed (AppConfig::BundleFileKey), the manifest bundle named
// after the root folder, and the asset path map enciphered with the file cipher.
class BundleFolderBuilder {
 public:
  explicit BundleFolderBuilder(std::filesystem::path sourceDir) : source_(std::move(sourceDir)) {}

  // A source file (any bytes) at a path under the source folder.
  void File(const std::string& path, const std::string& bytes);
  void File(const std::string& path, const std::vector<std::uint8_t>& bytes);
  // A one-object template whose root is named after the file.
  void Template(const std::string& path);
  // A small opaque PNG; with `sprite` it also makes a sprite entry of the same path.
  void Png(const std::string& path, bool sprite = false);
  // A silent 16-bit mono WAV of that many seconds.
  void Wav(const std::string& path, double seconds);
  // A bundle of the listed source files or folders.
  void Bundle(const std::string& name, const std::vector<std::string>& assets);
  // A scene bundle of the listed scene files (JSON written with File).
  void SceneBundle(const std::string& name, const std::vector<std::string>& scenes);

  // Builds into `root` (created); throws on a failed build.
  void Build(const std::filesystem::path& root);

 private:
  std::filesystem::path source_;
  nlohmann::json bundles_ = nlohmann::json::array();
};

}  // namespace club::test
