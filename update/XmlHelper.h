#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "update/ReadMeFile.h"
#include "update/UpdateControl.h"

namespace Tessor::Common {

// XML text, bytes and files to the update's documents (UpdateControl, ReadMeFile) and back.
class XmlHelper {
 public:
  // UTF-8 text of the bytes without a leading byte-order mark (kept when the bytes are the mark alone).
  static std::string BytesToText(std::span<const std::uint8_t> bytes);

  // Reads the document; throws std::runtime_error for text that does not read as it.
  template <class T>
  static T FromXmlText(std::string_view text);
  // None for none; else FromXmlText of the bytes (errors go to the caller).
  template <class T>
  static std::optional<T> FromXmlBytes(std::optional<std::span<const std::uint8_t>> bytes) {
    if (!bytes) return std::nullopt;
    return FromXmlText<T>(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }
  // None (with debug errors naming the line and column when known) for a file that cannot be read
  // or does not read as the document.
  template <class T>
  static std::optional<T> FromXmlFile(const std::filesystem::path& path);

  // UTF-8 with a byte-order mark, no namespace declarations; "" (debug error) on failure.
  static std::string ToXmlText(const ReadMeFile& readme);
  static std::string ToXmlText(const UpdateControl& control);
  // The same text written to the file atomically (a reader sees the old file or the new one); a
  // failure is a debug error and leaves the old file. True when written.
  static bool ToXmlFile(const ReadMeFile& readme, const std::filesystem::path& path);
  static bool ToXmlFile(const UpdateControl& control, const std::filesystem::path& path);
};

template <>
UpdateControl XmlHelper::FromXmlText<UpdateControl>(std::string_view text);
template <>
ReadMeFile XmlHelper::FromXmlText<ReadMeFile>(std::string_view text);
template <>
std::optional<UpdateControl> XmlHelper::FromXmlFile<UpdateControl>(const std::filesystem::path& path);
template <>
std::optional<ReadMeFile> XmlHelper::FromXmlFile<ReadMeFile>(const std::filesystem::path& path);

}  // namespace Tessor::Common
