#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Task.h"

namespace club {

// Which bundle holds an asset path, and under which full name the bundle knows it. Read from the
// root's map file, one "full asset name:bundle name" per line. Main thread only.
class AssetBundleMap {
 public:
  struct Entry {
    std::string abPath;
    std::string assetFullPath;
  };

  // The enciphered map file in a root; its readable copy has ".txt" appended.
  static inline std::string MapFileName = "2ab22cb2e89eb76f";
  // Keys and asked paths lower-cased.
  static inline bool forceLower = false;
  // Keys and asked paths keep their extension.
  static inline bool keepExtension = false;
  // The largest map, enciphered or readable, that is deciphered and read.
  static constexpr std::uint64_t MaxMapBytes = 64ull * 1024 * 1024;

  // Deciphers the root's map file through the Java side, then parses the readable copy. A missing
  // or unreadable file, one that is not a regular file, or one above MaxMapBytes throws
  // std::runtime_error naming it (nothing is deciphered then).
  static void Load(const std::string& root, AssetBundleMap& map);
  // GET "{base}/{name}.txt" (plain text); a failed request leaves the map as it was.
  static engine::Task LoadFromWeb(std::string baseUrl, AssetBundleMap* map);

  // One map line (Load's parser).
  void ParseLine(std::string_view line);
  // Lower-cased (forceLower) and without the file name's extension (unless keepExtension).
  bool Find(std::string_view path, std::string& bundleName, std::string& assetFullPath) const;
  // Lower-cased (forceLower) only; empty when unknown.
  std::string GetBundleName(std::string_view path) const;

  std::size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  // The path without the extension of its last segment ("a.b/c.png" -> "a.b/c").
  static std::string WithoutExtension(std::string_view path);

 private:
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace club
