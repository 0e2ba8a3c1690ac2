/*
 * Looks up offsets by text key in a sheet held as two parallel lists, keys and offsets. The
 * constructor takes both lists, indexes the keys and settles the sorted flag once. A lookup then
 * asks the index for the matching positions and reads the offsets there, so position i must mean
 * the same record in both lists.
 */
#include "config/StringKeySheet.h"

#include <algorithm>
#include <unordered_set>

namespace club {
namespace {

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // Compared as unsigned, so bytes from 0x80 up come after ASCII even where plain char is
    // signed.
    const auto x = static_cast<unsigned char>(fold(a[i]));
    const auto y = static_cast<unsigned char>(fold(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The order check behind the load's note: exporters sort ordinally or by a culture's comparison,
// which for the keys tables use agrees with ignoring ASCII case. Equal keys must be adjacent.
bool LooksCaseInsensitivelySorted(const std::vector<std::string>& keys) {
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (CompareIgnoringAsciiCase(keys[i - 1], keys[i]) > 0) return false;
  }
  // The first pass lets "a", "A", "a" through, as the three are equal without case. This one
  // refuses it, because "a" returns after another key.
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0 && keys[i] == keys[i - 1]) continue;
    if (!seen.insert(keys[i]).second) return false;
  }
  return true;
}

}  // namespace

StringKeySheet::StringKeySheet(std::shared_ptr<ConfigGroupFile> file, std::vector<std::string> keys,
                               std::vector<std::int32_t> offsets)
    : file_(std::move(file)), keys_(std::move(keys)), offsets_(std::move(offsets)) {
  index_.Build(keys_);
  sorted_ = index_.InFileOrder() || LooksCaseInsensitivelySorted(keys_);
}

bool StringKeySheet::FindOffsets(std::string_view key, std::vector<std::int32_t>& result) const {
  // Matches are appended; what result already holds stays.
  return index_.ForEachMatch(keys_, key, [&](std::size_t i) { result.push_back(offsets_[i]); });
}

std::optional<std::int32_t> StringKeySheet::TryGetOffset(std::string_view key) const {
  std::optional<std::int32_t> first;
  index_.ForEachMatch(keys_, key, [&](std::size_t i) {
    if (!first) first = offsets_[i];
  });
  return first;
}

}  // namespace club
