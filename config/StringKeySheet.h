#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigGroupFile.h"
#include "config/SheetKeyIndex.h"

namespace club {

// A sheet whose records are found by a text key. Keys match exactly (byte for byte), whatever the
// device's locale: the exporter's collation is not ours to reproduce, so the index is built at load.
class StringKeySheet {
 public:
  StringKeySheet(std::shared_ptr<ConfigGroupFile> file, std::vector<std::string> keys,
                 std::vector<std::int32_t> offsets);

  bool FindOffsets(std::string_view key, std::vector<std::int32_t>& result) const;
  // The offset of the first entry with the key.
  std::optional<std::int32_t> TryGetOffset(std::string_view key) const;
  std::span<const std::string> Keys() const { return keys_; }
  std::size_t Count() const { return keys_.size(); }
  // The keys lie in an order a table exporter writes: ordinal, or ignoring ASCII case, with equal
  // keys side by side.
  bool IsSorted() const { return sorted_; }
  const std::shared_ptr<ConfigGroupFile>& File() const { return file_; }

 private:
  std::shared_ptr<ConfigGroupFile> file_;
  std::vector<std::string> keys_;
  std::vector<std::int32_t> offsets_;
  SheetKeyIndex<std::string> index_;
  bool sorted_ = true;
};

}  // namespace club
