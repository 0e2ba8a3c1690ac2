/*
 * Finds the sidecar of a media file and turns its JSON into a ClipInfo. The checks run in stages:
 * existence, size, syntax, then the values. The first failure returns a fresh default object, so
 * half-read facts do not reach the caller.
 */
#include "platform/video/ClipInfo.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

namespace video {

std::filesystem::path ClipInfo::SidecarPath(const std::filesystem::path& media) {
  std::filesystem::path sidecar = media;
  // Appends to the whole name and keeps the extension: clip.mp4 gives clip.mp4.json, so clip.mp4
  // and clip.webm have separate sidecars.
  sidecar += ".json";
  return sidecar;
}

ClipInfo ClipInfo::Read(const std::filesystem::path& media, std::string* problem) {
  ClipInfo info;
  const std::filesystem::path sidecar = SidecarPath(media);
  std::error_code ec;
  // Having no sidecar is a normal case, so `problem` stays untouched.
  if (!std::filesystem::is_regular_file(sidecar, ec)) return info;
  auto fail = [&](const std::string& why) {
    if (problem != nullptr) *problem = sidecar.string() + ": " + why;
    return ClipInfo{};
  };
  const std::uintmax_t size = std::filesystem::file_size(sidecar, ec);
  if (ec || size > kMaxSidecarBytes) return fail("too large or unreadable");
  std::ifstream in(sidecar, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return fail("unreadable");
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
  auto duration = root.find("duration");
  if (duration == root.end() || !duration->is_number()) return fail("needs a numeric \"duration\"");
  const double seconds = duration->get<double>();
  if (!std::isfinite(seconds) || seconds < 0) return fail("bad duration");
  info.durationSeconds = seconds;
  for (auto [key, field] : {std::pair{"width", &info.width}, std::pair{"height", &info.height}}) {
    auto it = root.find(key);
    if (it == root.end()) continue;
    // The shift binds before the comparison: 65536 passes, 65537 is refused. So is 1920.0, which
    // JSON parses as a float.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1 << 16) {
      return fail(std::string("bad \"") + key + "\"");
    }
    *field = static_cast<int>(it->get<long long>());
  }
  info.fromSidecar = true;
  return info;
}

}  // namespace video
