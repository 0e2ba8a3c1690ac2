#pragma once

#include <string>

namespace club {

// The read-only root (shipped content), the writable root (downloaded content) and the bundle
// folders and first-install archive under them, by the platform of ResourcesSetting. Each path is
// computed on first read and cached; ResetCache empties the caches (not StreamingBundleFolder).
// Main thread only.
class ResourcePaths {
 public:
  static std::string StreamingRoot();
  // Recomputed on every read.
  static std::string PersistentRoot();
  static std::string PersistentBundleDir();
  static std::string PersistentArchivePath();
  static std::string StreamingBundleFolder();
  static std::string StreamingBundleDir();
  static std::string BuiltinBundleDir() { return StreamingBundleDir(); }

  static void ResetCache();
  // Every cache, StreamingBundleFolder included (tests).
  static void ResetAllForTests();

 private:
  static inline std::string streamingRoot_;
  static inline std::string persistentRoot_;
  static inline std::string persistentBundleDir_;
  static inline std::string persistentArchivePath_;
  static inline std::string streamingBundleFolder_;
  static inline std::string streamingBundleDir_;
};

}  // namespace club
