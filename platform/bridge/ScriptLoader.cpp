/*
 * Finds script bytes by name in an ordered list of folders or an ordered list of bundles,
 * whichever the mode flag selects; the first hit wins. ReadFile and NotFoundExplanation both
 * normalise the name through ScriptFileName and follow the same flag, so the error text describes
 * the places that were searched. The current loader is reached through a plain global pointer that
 * the constructor and destructor maintain without locking.
 */
#include "platform/bridge/ScriptLoader.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/bridge/HostFailure.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/Utf8.h"

namespace bridge {

namespace {
ScriptLoader* gInstance = nullptr;

// Gives a folder one spelling, so "/data/lua" and "/data/lua/" compare equal when paths are added
// or removed.
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}
}  // namespace

ScriptLoader::ScriptLoader() {
  gInstance = this;
}

ScriptLoader::~ScriptLoader() {
  // An older loader destroyed after a newer one was built must leave the newer one installed.
  if (gInstance == this) gInstance = nullptr;
}

ScriptLoader* ScriptLoader::GetInstance() noexcept {
  return gInstance;
}

void ScriptLoader::AddSearchPath(const std::string& path) {
  if (path.empty() || path.front() != '/') throw HostFailure(path + " is not a full path");
  std::string folder = WithSlash(path);
  for (const std::string& known : searchPaths_) {
    if (known == folder) return;
  }
  searchPaths_.push_back(std::move(folder));
}

void ScriptLoader::RemoveSearchPath(const std::string& path) {
  std::string folder = WithSlash(path);
  std::erase(searchPaths_, folder);
}

void ScriptLoader::AddSearchBundle(const std::string& key, std::shared_ptr<const ScriptBundle> bundle) {
  for (auto& entry : bundles_) {
    if (entry.first == key) {
      // Replacing in place keeps the key's position in the search order.
      entry.second = std::move(bundle);
      return;
    }
  }
  bundles_.emplace_back(key, std::move(bundle));
}

std::string ScriptLoader::ScriptFileName(std::string_view fileName) {
  std::string name(fileName);
  // The comparison is case-sensitive: "Main.lua" stays as it is, "Main.LUA" becomes
  // "Main.LUA.lua".
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lua") != 0) name += ".lua";
  return name;
}

std::optional<std::string> ScriptLoader::ReadFile(std::string_view fileName) {
  std::string name = ScriptFileName(fileName);
  if (bundleMode_) {
    for (const auto& [key, bundle] : bundles_) {
      if (bundle == nullptr) continue;
      // An empty entry still counts as found, because the test is on the optional and not on its
      // length.
      if (std::optional<std::string> bytes = bundle->ReadEntry(name)) return bytes;
    }
    return std::nullopt;
  }
  for (const std::string& folder : searchPaths_) {
    if (!engine::RegularFile::Check(folder + name)) continue;
    std::ifstream file(folder + name, std::ios::binary);
    if (!file) continue;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) continue;
    return bytes;
  }
  return std::nullopt;
}

std::string ScriptLoader::NotFoundExplanation(std::string_view fileName) const {
  std::string name = engine::Excerpt(ScriptFileName(fileName));
  std::string text;
  if (bundleMode_) {
    text = "\n\tno entry '" + name + "' in the " + std::to_string(bundles_.size()) + " Lua bundles";
  } else if (searchPaths_.empty()) {
    text = "\n\tno file '" + name + "' (no search path)";
  } else {
    for (const std::string& folder : searchPaths_) text += "\n\tno file '" + folder + name + "'";
  }
  return text;
}

}  // namespace bridge
