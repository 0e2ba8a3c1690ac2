#pragma once

#include <string>
#include <string_view>

namespace club {

// Naming of bundle roots and bundle files.
struct BundleNames {
  // The folder under a root that holds the bundles.
  static inline const std::string AssetBundle = "AssetBundle";
  static inline const std::string BundleExtension = ".bundle";
  // Suffix of the shader assets inside the shader bundle.
  static inline const std::string ShaderSuffix = ".shader";
  static inline const std::string ShaderBundlePath = "shader/c2d7f970498bab8e.bundle";

  // A bundle name or asset path from downloaded content that stays inside its root: not empty,
  // not absolute (no leading '/' or '\', no drive letter) and no ".." segment.
  static bool IsSafeRelativePath(std::string_view path);
  // Bundle file names are lower case (ASCII).
  static std::string Lower(std::string_view text);
};

inline bool BundleNames::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

inline std::string BundleNames::Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace club
