#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "update/ReadMeFile.h"
#include "update/UpdateControl.h"

namespace Tessor::Common {

// XML text and bytes to the update's documents and back.
class XmlHelper {
 public:
  // UTF-8 text of the bytes without a leading byte-order mark (kept when the bytes are the mark alone).
  static std::string BytesToText(std::span<const std::uint8_t> bytes);
  // Throw std::runtime_error for text that does not read as the document.
  static UpdateControl UpdateControlFromXmlText(std::string_view text);
  static ReadMeFile ReadMeFromXmlText(std::string_view text);
  static std::string ToXmlText(const ReadMeFile& readme);
};

}  // namespace Tessor::Common
