#pragma once

#include <filesystem>
#include <string>

namespace video {

// What the player knows of a clip without decoding it. Read from the sidecar file next to the
// media ("<media file>.json": {"duration": seconds, "width": pixels, "height": pixels}); a clip
// without one lasts kDefaultDurationSeconds.
struct ClipInfo {
  static constexpr double kDefaultDurationSeconds = 10.0;
  // Sidecars above this size are not read (they are a few bytes).
  static constexpr std::uintmax_t kMaxSidecarBytes = 64 * 1024;

  double durationSeconds = kDefaultDurationSeconds;
  int width = 0;
  int height = 0;
  bool fromSidecar = false;

  static std::filesystem::path SidecarPath(const std::filesystem::path& media);
  // The sidecar's facts; the defaults when there is none. A sidecar that cannot be read or holds
  // bad values (not JSON, a negative, infinite or non-numeric duration ...) gives the defaults and
  // its reason in `problem`.
  static ClipInfo Read(const std::filesystem::path& media, std::string* problem = nullptr);
};

}  // namespace video
