#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/Geometry.h"

namespace assets_test {

// Writes source asset files for the bundle tool and the built-in resources.
class AssetSources {
 public:
  explicit AssetSources(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }
  void Write(const std::string& path, std::string_view text) const;
  void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const;
  void WriteJson(const std::string& path, const nlohmann::json& json) const { Write(path, json.dump(1)); }
  // A PNG of the size whose pixel (x, y) is Pattern(x, y).
  void WritePng(const std::string& path, int width, int height) const;
  // 16-bit mono PCM.
  void WriteWav(const std::string& path, int frequency, int samples) const;

  static engine::Color32 Pattern(int x, int y) {
    return {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 200, 255};
  }

 private:
  std::filesystem::path root_;
};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace assets_test
