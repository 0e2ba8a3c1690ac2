#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// A video file with the facts its import settings give; playing it is the video package's job.
class VideoClip : public Object {
 public:
  struct Info {
    double length = 0;  // seconds
    int width = 0;
    int height = 0;
    double frameRate = 0;
  };

  VideoClip(std::string name, std::string originalPath, Info info, std::vector<std::uint8_t> data)
      : Object(std::move(name)),
        originalPath_(std::move(originalPath)),
        info_(info),
        data_(std::move(data)) {}

  const std::string& GetOriginalPath() const noexcept { return originalPath_; }
  double GetLength() const noexcept { return info_.length; }
  int GetWidth() const noexcept { return info_.width; }
  int GetHeight() const noexcept { return info_.height; }
  double GetFrameRate() const noexcept { return info_.frameRate; }
  std::uint64_t GetFrameCount() const noexcept {
    return info_.frameRate > 0 && info_.length > 0
               ? static_cast<std::uint64_t>(info_.length * info_.frameRate)
               : 0;
  }
  const std::vector<std::uint8_t>& GetData() const noexcept { return data_; }

 private:
  std::string originalPath_;
  Info info_;
  std::vector<std::uint8_t> data_;
};

}  // namespace engine
