#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bundletool {

// Builds bundle files and the manifest bundle from a folder of source assets and a build
// description (see README.md). Throws BuildError with a readable text on any problem; nothing is
// written then.
class BuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BuildOptions {
  std::filesystem::path sourceDir;
  nlohmann::json description;
  std::filesystem::path outDir;
  // XORed into the first byte of every content bundle file (never the manifest bundle).
  std::optional<std::uint8_t> xorKey;
  // Optional text map "<asset path>:<bundle name>" per line.
  std::filesystem::path assetMap;
};

struct BuildResult {
  std::vector<std::string> bundles;  // names, in description order
  std::string manifestName;
};

BuildResult Build(const BuildOptions& options);

}  // namespace bundletool
