#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/crypto/Crc32.h"
#include "platform/archive/SevenZipReader.h"

namespace club::test {

// The readme the content server puts beside a package of these bytes.
inline std::string ReadmeOf(const std::string& package, std::uint32_t version) {
  Crc32 crc;
  crc.AddBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(package.data()), package.size()));
  return "<ReadMeFile><packageTime/><packageSize>" + std::to_string(package.size()) + "</packageSize><packageCrc>" +
         std::to_string(crc.Value()) + "</packageCrc><version>" + std::to_string(version) +
         "</version></ReadMeFile>";
}

// A package of the folder made by the 7z tool with one entry per file, stored as it is (-ms=off
// -mx=0) before a plain header (-mhc=off), then one byte in the middle of its last entry's data changed: the archive still lists,
// every other entry unpacks, and only that entry fails its own check. Written to `archive`; the
// bytes are returned (their size and CRC are what the readme announces).
inline std::string DamagedPackage(const std::filesystem::path& folder, const std::filesystem::path& archive) {
  std::filesystem::remove(archive);
  const std::string command = "cd '" + folder.string() + "' && 7zz a -ms=off -mx=0 -mhc=off -bd -y '" + archive.string() +
                              "' . > /dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("7zz failed: " + command);
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string bytes = read(archive);
  // The stored entries' data runs up to the header, whose offset follows the 12-byte signature.
  std::uint64_t headerOffset = 0;
  for (int i = 7; i >= 0; --i) headerOffset = headerOffset << 8 | static_cast<std::uint8_t>(bytes.at(12 + i));
  const std::uint64_t dataEnd = 32 + headerOffset;
  archives::SevenZipReader reader;
  std::vector<archives::ArchiveEntry> entries;
  if (!reader.List(archive, entries)) throw std::runtime_error(reader.LastError());
  const archives::ArchiveEntry* last = nullptr;
  for (const auto& entry : entries)
    if (entry.size > 0) last = &entry;
  if (last == nullptr) throw std::runtime_error("no entry with data");
  const std::uint64_t start = dataEnd - last->size;
  if (bytes.substr(start, last->size) != read(folder / last->path))
    throw std::runtime_error("the last entry's data is not where it was expected");
  bytes[start + last->size / 2] = static_cast<char>(bytes[start + last->size / 2] ^ 0x01);
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
  return bytes;
}

}  // namespace club::test
