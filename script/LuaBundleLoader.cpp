#include "script/LuaBundleLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/AppConfig.h"

namespace club {

namespace {
LuaBundleLoader* current = nullptr;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void RemoveAll(std::string& text, std::string_view what) {
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.erase(at, what.size());
  }
}
}  // namespace

LuaBundleLoader::LuaBundleLoader() : bundleMode_(AppConfig::LuaBundleMode) { current = this; }

LuaBundleLoader::~LuaBundleLoader() {
  if (current == this) current = nullptr;
}

LuaBundleLoader* LuaBundleLoader::Current() { return current; }

void LuaBundleLoader::AddSearchPath(const std::string& path) {
  if (path.empty() || path.front() != '/') throw std::invalid_argument(path + " is not a full path");
  std::string folder = path;
  if (folder.back() != '/') folder += '/';
  if (std::find(searchPaths_.begin(), searchPaths_.end(), folder) == searchPaths_.end()) {
    searchPaths_.push_back(std::move(folder));
  }
}

std::string LuaBundleLoader::WithExtension(std::string_view fileName) {
  std::string name(fileName);
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lua") != 0) name += ".lua";
  return name;
}

std::optional<std::string> LuaBundleLoader::ReadFile(std::string_view fileName) const {
  const std::string name = WithExtension(fileName);
  // A script name stays inside the search folders.
  if (!IsSafeListLine(name)) return std::nullopt;
  for (const std::string& folder : searchPaths_) {
    std::ifstream in(folder + name, std::ios::binary);
    if (!in) continue;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
  }
  return std::nullopt;
}

std::string LuaBundleLoader::FindFileError(std::string_view fileName) const {
  const std::string name = WithExtension(fileName);
  std::string text;
  for (const std::string& folder : searchPaths_) text += "\n\tno file '" + folder + name + "'";
  if (text.empty()) text = "\n\tno file '" + name + "'";
  return text;
}

std::string LuaBundleLoader::BundleKey(std::string_view filePath, std::string_view variant) {
  std::string key(filePath);
  RemoveAll(key, std::string(variant) + "/");
  RemoveAll(key, ".bundle");
  return Lower(std::move(key));
}

std::vector<std::string> LuaBundleLoader::SplitList(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      if (i > start) lines.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

bool LuaBundleLoader::IsSafeListLine(std::string_view line) {
  if (line.empty() || line.front() == '/' || line.find('\\') != std::string_view::npos) return false;
  if (line.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find('/', start);
    if (end == std::string_view::npos) end = line.size();
    if (line.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace club
