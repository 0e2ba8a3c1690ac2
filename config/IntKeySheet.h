#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "config/ConfigGroupFile.h"
#include "config/SheetKeyIndex.h"
#include "config/UniqueKeyTable.h"

namespace club {

// A sheet whose records are found by an unsigned 32-bit key.
class IntKeySheet {
 public:
  IntKeySheet(std::shared_ptr<ConfigGroupFile> file, std::vector<std::uint32_t> keys,
              std::vector<std::int32_t> offsets);

  // Appends the offsets of every entry with the key, in file order; tells whether there was one.
  bool FindOffsets(std::uint32_t key, std::vector<std::int32_t>& result) const;
  // The offset of the first entry with the key, in file order.
  bool FindFirstOffset(std::uint32_t key, std::int32_t& offset) const {
    if (unique_.Find(key, offset)) return true;
    return unique_.HasRepeatedKeys() && FindFirstRepeated(key, offset);
  }
  std::span<const std::uint32_t> Keys() const { return keys_; }
  // The keys lie in ascending order in the file, as the exporter writes them.
  bool IsSorted() const { return index_.InFileOrder(); }
  const std::shared_ptr<ConfigGroupFile>& File() const { return file_; }

 private:
  bool FindFirstRepeated(std::uint32_t key, std::int32_t& offset) const;

  std::shared_ptr<ConfigGroupFile> file_;
  std::vector<std::uint32_t> keys_;
  std::vector<std::int32_t> offsets_;
  SheetKeyIndex<std::uint32_t> index_;
  UniqueKeyTable unique_;
};

}  // namespace club
