/*
 * Builds a lookup from asset paths to bundle names out of text lines of the form path:bundle. Load
 * deciphers a local map into a readable copy and reads that, while LoadFromWeb fetches the text;
 * both pass each line to ParseLine, which stores it under a key shaped by keepExtension and
 * forceLower. Find shapes its argument in the same way, so both flags must have the same values
 * while loading and while looking up.
 */
#include "assets/bundles/AssetBundleMap.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "assets/bundles/BundleNames.h"
#include "platform/engine/Console.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/web/WebRequest.h"
#include "core/native/AndroidNativeToolsBridge.h"

namespace club {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Taken as unsigned because std::tolower is undefined for negative values, which a plain char
  // can hold for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Empty pieces are kept: "a:" gives "a" and an empty part, and an empty text gives one empty part.
// The parts are views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

std::string AssetBundleMap::WithoutExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // A dot before the file name belongs to a folder: "ui/icon.png" becomes "ui/icon", while
  // "v1.2/icon" stays whole.
  if (dot == std::string_view::npos || dot < nameStart) return std::string(path);
  return std::string(path.substr(0, dot));
}

// Adds to the map without clearing it first, and throws std::runtime_error when a file cannot be
// opened or is too large. An empty root skips deciphering and reads the readable file relative to
// the working directory.
void AssetBundleMap::Load(const std::string& root, AssetBundleMap& map) {
  if (forceLower) engine::Console::LogWarning("====AssetBundleMap forceLower");
  const std::string enciphered = (std::filesystem::path(root) / MapFileName).string();
  const std::string readable = enciphered + ".txt";
  std::string why;
  if (!root.empty()) {
    // Checked before anything is deciphered: a link to a device or an endless file must not fill the disk.
    const engine::RegularFile::Descriptor source = engine::RegularFile::Open(enciphered, &why);
    if (!source) throw std::runtime_error("cannot open asset bundle map: " + enciphered + ": it " + why);
    if (source.Size() > MaxMapBytes) {
      throw std::runtime_error("cannot open asset bundle map: " + enciphered + ": it is " +
                               std::to_string(source.Size()) + " bytes, more than the " +
                               std::to_string(MaxMapBytes) + " bytes a map may have");
    }
    AndroidNativeToolsBridge::Instance().DecryptAndWriteFile(enciphered, readable);
  }
  const std::optional<std::string> text = engine::RegularFile::Read(readable, MaxMapBytes, &why);
  if (!text) throw std::runtime_error("cannot open asset bundle map: " + readable + ": it " + why);
  std::size_t start = 0;
  while (start < text->size()) {
    const std::size_t end = text->find('\n', start);
    std::string_view line =
        std::string_view(*text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Lines are cut at the newline, so a carriage return before it would otherwise become part of
    // the bundle name.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    map.ParseLine(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// The base URL is taken by value because the coroutine outlives the call that started it. The map
// is held by plain pointer, so its owner must keep it alive until the task ends.
engine::Task AssetBundleMap::LoadFromWeb(std::string baseUrl, AssetBundleMap* map) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(baseUrl + "/" + MapFileName + ".txt");
  // A root over a local folder reads it through file URLs that its owner chose.
  if (baseUrl.rfind("file://", 0) == 0) request->AllowFileUrl();
  co_await request->SendWebRequest();
  if (request->GetResult() == engine::WebResult::Success && map != nullptr) {
    const std::string text = request->GetText();
    std::size_t start = 0;
    while (start <= text.size()) {
      // Either character ends a line here, so a CR LF pair yields an extra empty line, which
      // ParseLine ignores.
      const std::size_t end = text.find_first_of("\r\n", start);
      const std::size_t stop = end == std::string::npos ? text.size() : end;
      map->ParseLine(std::string_view(text).substr(start, stop - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  } else {
    engine::Console::LogError(request->GetError());
  }
  request->Dispose();
}

void AssetBundleMap::ParseLine(std::string_view line) {
  if (line.empty()) return;
  const std::vector<std::string_view> parts = Split(line, ':');
  if (parts.size() != 2) {
    engine::Console::LogError("==== readLine Error " + std::string(line));
    // A line with too many parts is reported but still used: "a:b:c" maps a to b.
    if (parts.size() < 2) return;
  }
  const std::string_view fullPath = parts[0];
  const std::string_view bundle = parts[1];
  if (!BundleNames::IsSafeRelativePath(bundle)) {
    engine::Console::LogError("asset bundle map: bundle name outside the root refused: " +
                              std::string(bundle));
    return;
  }
  std::string key(fullPath);
  if (!keepExtension) {
    // Only the file name's extension goes: a '.' in a folder name stays.
    const std::string cut = WithoutExtension(fullPath);
    // Reported only when the path holds no '.' at all; one in a folder name is no fault.
    if (key.find('.') == std::string::npos) {
      engine::Console::LogError(key);
    }
    key = cut;
  }
  if (forceLower) key = Lower(key);
  // The last line for a key wins. Without extensions "ui/a.png" and "ui/a.mat" share the key
  // "ui/a", so only the later one can be found; the entry keeps the full path as it was written.
  entries_.insert_or_assign(std::move(key), Entry{std::string(bundle), std::string(fullPath)});
}

// Lowering before cutting gives the same key as ParseLine, which cuts first. A miss clears both
// outputs, so no result of an earlier lookup survives.
bool AssetBundleMap::Find(std::string_view path, std::string& bundleName, std::string& assetFullPath) const {
  std::string key = forceLower ? Lower(path) : std::string(path);
  if (!keepExtension) key = WithoutExtension(key);
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    bundleName.clear();
    assetFullPath.clear();
    return false;
  }
  bundleName = found->second.abPath;
  assetFullPath = found->second.assetFullPath;
  return true;
}

// Only the case is adapted here, so when extensions are dropped the path must be given without
// one. An unknown path gives an empty string.
std::string AssetBundleMap::GetBundleName(std::string_view path) const {
  const auto found = entries_.find(forceLower ? Lower(path) : std::string(path));
  return found == entries_.end() ? std::string() : found->second.abPath;
}

}  // namespace club
