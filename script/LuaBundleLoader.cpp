/*
 * Sets the loader's mode on construction and turns the lines of a bundle list into keys for the
 * base class's search bundles. The list helpers are static and keep no state: SplitList cuts the
 * text, IsSafeListLine judges a line, and AddBundle derives the key through BundleKey.
 */
#include "script/LuaBundleLoader.h"

#include <algorithm>
#include <cctype>

#include "core/app/AppConfig.h"

namespace club {

namespace {
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void RemoveAll(std::string& text, std::string_view what) {
  // An empty needle matches at every position and erases nothing, so the loop would never end.
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.erase(at, what.size());
  }
}
}  // namespace

LuaBundleLoader::LuaBundleLoader() {
  SetBundleMode(AppConfig::LuaBundleMode);
}

void LuaBundleLoader::AddBundle(std::shared_ptr<const bridge::ScriptBundle> bundle, std::string_view filePath,
                                std::string_view variant) {
  AddSearchBundle(BundleKey(filePath, variant), std::move(bundle));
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
  // Running one step past the last character flushes a final line without an end. In "a\r\nb" the
  // CR yields "a", the LF finds an empty span, and the end yields "b".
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
    // Whole segments are compared: "a/../b" is refused, "a..b" passes.
    if (line.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace club
