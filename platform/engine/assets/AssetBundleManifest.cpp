/*
 * Converts the bundle manifest between JSON and a sorted map, and answers dependency and hash
 * queries from that map. FromJson checks the form before it builds the object, so one malformed
 * entry rejects the whole manifest. The queries only read the map and return copies.
 */
#include "platform/engine/assets/AssetBundleManifest.h"

#include <functional>
#include <set>

namespace engine {

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(const nlohmann::json& json,
                                                                   std::string* error) {
  auto fail = [&](std::string text) -> std::shared_ptr<AssetBundleManifest> {
    if (error != nullptr) *error = std::move(text);
    return nullptr;
  };
  // The checks run in this order because indexing a const JSON object with an absent key is
  // undefined.
  if (!json.is_object() || !json.contains("bundles") || !json["bundles"].is_object()) {
    return fail("manifest without a \"bundles\" object");
  }
  std::map<std::string, BundleInfo, std::less<>> bundles;
  for (const auto& [name, entry] : json["bundles"].items()) {
    if (!entry.is_object()) return fail("manifest entry " + name + " is not an object");
    BundleInfo info;
    // Both keys are optional: without them the entry keeps a default hash and an empty dependency
    // list.
    if (auto it = entry.find("hash"); it != entry.end()) {
      if (!it->is_string()) return fail("hash of " + name + " is not text");
      auto hash = Hash128::Parse(it->get<std::string>());
      if (!hash) return fail("hash of " + name + " is not 32 hexadecimal digits");
      info.hash = *hash;
    }
    if (auto it = entry.find("dependencies"); it != entry.end()) {
      if (!it->is_array()) return fail("dependencies of " + name + " are not a list");
      for (const auto& dep : *it) {
        if (!dep.is_string()) return fail("a dependency of " + name + " is not text");
        info.dependencies.push_back(dep.get<std::string>());
      }
    }
    bundles.emplace(name, std::move(info));
  }
  return std::make_shared<AssetBundleManifest>(kAssetName, std::move(bundles));
}

nlohmann::json AssetBundleManifest::ToJson() const {
  nlohmann::json bundles = nlohmann::json::object();
  for (const auto& [name, info] : bundles_) {
    bundles[name] = {{"hash", info.hash.ToString()}, {"dependencies", info.dependencies}};
  }
  return {{"bundles", std::move(bundles)}};
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& [name, info] : bundles_) names.push_back(name);
  return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
  auto it = bundles_.find(bundle);
  return it == bundles_.end() ? std::vector<std::string>{} : it->second.dependencies;
}

// For A needing B and C, which both need D, the result is D, B, C: D is finished first, and C
// finds it already seen. Starting with the bundle itself in the seen set keeps it out of its own
// result in a cycle.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  std::vector<std::string> out;
  std::set<std::string, std::less<>> seen{std::string(bundle)};
  // Iterative post-order so that deep chains cannot exhaust the stack; cycles end at seen names.
  struct Frame {
    const std::vector<std::string>* deps;
    std::size_t next;
    std::string name;
  };
  std::vector<Frame> stack;
  auto it = bundles_.find(bundle);
  if (it == bundles_.end()) return out;
  stack.push_back({&it->second.dependencies, 0, std::string(bundle)});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.deps->size()) {
      // Advances before the test, so a skipped name is not visited again. The push below may move
      // the frames and invalidate top, but dep refers into the map and stays valid.
      const std::string& dep = (*top.deps)[top.next++];
      if (!seen.insert(dep).second) continue;
      auto found = bundles_.find(dep);
      static const std::vector<std::string> kNone;
      // A dependency without its own entry is still listed, as a leaf.
      stack.push_back({found == bundles_.end() ? &kNone : &found->second.dependencies, 0, dep});
    } else {
      // The bottom frame is the requested bundle, which is left out.
      if (stack.size() > 1) out.push_back(std::move(top.name));
      stack.pop_back();
    }
  }
  return out;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundle) const {
  auto it = bundles_.find(bundle);
  return it == bundles_.end() ? Hash128{} : it->second.hash;
}

}  // namespace engine
