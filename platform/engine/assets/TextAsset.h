#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// Text or raw bytes from a file.
class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::vector<std::uint8_t> bytes)
      : Object(std::move(name)), bytes_(std::move(bytes)) {}
  // A new text asset owned by the asset store.
  static TextAsset* New(std::string name, std::string_view text);

  // The bytes as UTF-8 text (a leading byte-order mark is left out).
  std::string_view GetText() const noexcept;
  const std::vector<std::uint8_t>& GetBytes() const noexcept { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
