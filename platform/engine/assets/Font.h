#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// A font file (TrueType or OpenType bytes), or only family names for a system font; the text
// layout opens it with FreeType.
class Font : public Object {
 public:
  Font(std::string name, std::vector<std::string> familyNames, std::vector<std::uint8_t> data,
       int fontSize = 0)
      : Object(std::move(name)),
        familyNames_(std::move(familyNames)),
        data_(std::move(data)),
        fontSize_(fontSize) {}

  const std::vector<std::string>& GetFontNames() const noexcept { return familyNames_; }
  const std::vector<std::uint8_t>& GetData() const noexcept { return data_; }
  // 0 for a dynamic font.
  int GetFontSize() const noexcept { return fontSize_; }
  bool IsDynamic() const noexcept { return fontSize_ == 0; }

 private:
  std::vector<std::string> familyNames_;
  std::vector<std::uint8_t> data_;
  int fontSize_;
};

}  // namespace engine
