#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/assets/Geometry.h"

namespace engine {

// Shader values that a renderer draws over its materials without copying them.
class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
  // 0 when not set.
  float GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
  }
  void SetVector(std::string_view name, Vector4 value) { vectors_.insert_or_assign(std::string(name), value); }
  // Zero when not set.
  Vector4 GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it != vectors_.end() ? it->second : Vector4{};
  }
  bool IsEmpty() const noexcept { return floats_.empty() && vectors_.empty(); }
  void Clear() {
    floats_.clear();
    vectors_.clear();
  }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector4, std::less<>> vectors_;
};

}  // namespace engine
