/*
 * Answers key lookups from the table of unique keys first, and walks the index only when the sheet
 * has repeated keys.
 */
#include "config/IntKeySheet.h"

namespace club {

IntKeySheet::IntKeySheet(std::shared_ptr<ConfigGroupFile> file, std::vector<std::uint32_t> keys,
                         std::vector<std::int32_t> offsets)
    : file_(std::move(file)), keys_(std::move(keys)), offsets_(std::move(offsets)) {
  // Built from the members, since the parameters have been moved from.
  index_.Build(keys_);
  unique_.Build(keys_, offsets_);
}

bool IntKeySheet::FindOffsets(std::uint32_t key, std::vector<std::int32_t>& result) const {
  if (std::int32_t offset = 0; unique_.Find(key, offset)) {
    result.push_back(offset);
    return true;
  }
  if (!unique_.HasRepeatedKeys()) return false;
  return index_.ForEachMatch(keys_, key, [&](std::size_t i) { result.push_back(offsets_[i]); });
}

bool IntKeySheet::FindFirstRepeated(std::uint32_t key, std::int32_t& offset) const {
  bool found = false;
  // The walk visits every match but keeps only the first; without one, offset stays untouched.
  index_.ForEachMatch(keys_, key, [&](std::size_t i) {
    if (!found) offset = offsets_[i];
    found = true;
  });
  return found;
}

}  // namespace club
