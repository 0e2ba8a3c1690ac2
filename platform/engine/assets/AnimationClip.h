#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// An animation: its length, rate and wrap mode, and its curves and events as stored (the
// animation layer reads them).
class AnimationClip : public Object {
 public:
  AnimationClip(std::string name, float length, float frameRate, WrapMode wrapMode, bool legacy,
                nlohmann::json data)
      : Object(std::move(name)),
        length_(length),
        frameRate_(frameRate),
        wrapMode_(wrapMode),
        legacy_(legacy),
        data_(std::move(data)) {}

  float GetLength() const noexcept { return length_; }
  float GetFrameRate() const noexcept { return frameRate_; }
  WrapMode GetWrapMode() const noexcept { return wrapMode_; }
  void SetWrapMode(WrapMode mode) noexcept { wrapMode_ = mode; }
  bool IsLegacy() const noexcept { return legacy_; }
  bool IsLooping() const noexcept { return wrapMode_ == WrapMode::Loop || wrapMode_ == WrapMode::PingPong; }
  // "curves" and "events" as stored.
  const nlohmann::json& GetData() const noexcept { return data_; }

 private:
  float length_;
  float frameRate_;
  WrapMode wrapMode_;
  bool legacy_;
  nlohmann::json data_;
};

}  // namespace engine
