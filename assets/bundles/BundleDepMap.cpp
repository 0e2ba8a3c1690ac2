/*
 * Reads the two tab-separated dependency tables into maps. Both loaders go through ReadRows, which
 * checks the file, splits its lines and hands each key with its names to a callback. They differ
 * in what a missing names column becomes and in whether a short line is logged. Neither clears the
 * map it fills.
 */
#include "assets/bundles/BundleDepMap.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "platform/engine/Console.h"
#include "platform/engine/RegularFile.h"

namespace club {

namespace {

// Empty parts are kept, so the result has at least one element: "a,,b" gives three parts and ""
// gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.emplace_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Calls `row` with the key and the names column (when there is one) of every well-formed line.
void ReadRows(const std::string& folder, const std::string& name, bool reportShortLines,
              const std::function<void(const std::string&, const std::string*)>& row) {
  const std::string path = (std::filesystem::path(folder) / (name + ".txt")).string();
  std::string why;
  if (!engine::RegularFile::Check(path, &why))
    throw std::runtime_error("cannot open " + path + ": it " + why);
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) throw std::runtime_error("cannot open " + path);
  std::string line;
  while (std::getline(file, line)) {
    // The file is opened in binary mode, so a Windows line end leaves a '\r' that would stick to
    // the last name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> columns = Split(line, '\t');
    if (columns.size() < 2) {
      if (reportShortLines)
        engine::Console::LogError("BundleDepMap.LoadTxt line error, strs.Length < 2 " + line);
      continue;
    }
    // Columns 0 and 2 are not read; the length of a list comes from its names, not from the count
    // column.
    row(columns[1], columns.size() > 3 ? &columns[3] : nullptr);
  }
}

}  // namespace

void BundleDepMap::LoadTxt(const std::string& folder,
                           std::map<std::string, std::optional<std::vector<std::string>>>& map) {
  ReadRows(folder, AssetDepMapName, true, [&map](const std::string& key, const std::string* names) {
    // A later row with the same key replaces the earlier one.
    map[key] = names != nullptr ? std::optional(Split(*names, ',')) : std::nullopt;
  });
}

void BundleDepMap::LoadBundleDeps(const std::string& folder,
                                  std::map<std::string, std::vector<std::string>>& map) {
  ReadRows(folder, BundleDepMapName, false, [&map](const std::string& key, const std::string* names) {
    map[key] = names != nullptr ? Split(*names, ',') : std::vector<std::string>{};
  });
}

}  // namespace club
