/*
 * Turns resource paths into loaded objects by searching a folder, choosing a file whose kind suits
 * the wanted type and decoding it. Load collects candidates and passes them to LoadFile, which
 * serves the cache or decodes; references met while decoding come back through BuiltinResolver
 * into Load, so loading is recursive. Shaders are found through a name index built on first use,
 * and scenes are read afresh at each request without entering the cache. All of this shares one
 * State, which SetRoot resets and which has no lock.
 */
#include "platform/engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/AssetImport.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/SpriteAtlas.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
// Checked against the size on disk before the buffer is allocated.
constexpr std::uintmax_t kMaxFileSize = 512ull * 1024 * 1024;

// The cache owns its objects through shared pointers. The loading set has the keys of files being
// decoded at this moment, which is how a reference cycle is noticed.
struct State {
  fs::path root;
  std::map<std::string, std::shared_ptr<Object>> cache;  // "<file>#<kind>"
  std::set<std::string> loading;
  bool shadersIndexed = false;
  std::map<std::string, fs::path, std::less<>> shaders;  // shader name -> file
};
// Allocated once and not deleted, so the cached objects are not torn down during static
// destruction at exit, when other statics they use may already be gone.
State& TheState() {
  static auto* state = new State();
  return *state;
}

// The path inside the root, or nullopt for one that would leave it.
std::optional<fs::path> SafeRelative(std::string_view text) {
  // Backslashes are refused on each platform, since Windows would take them as separators, and a
  // NUL would cut the path short in system calls.
  if (text.empty() || text.find('\0') != std::string_view::npos || text.front() == '/' ||
      text.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  fs::path relative(text);
  for (const auto& part : relative) {
    // A trailing slash gives an empty last part, so "ui/" is refused while "ui/white" passes.
    if (part == ".." || part == "." || part.empty()) return std::nullopt;
  }
  return relative;
}

// Reads as many bytes as the file size reported at the start; if fewer can be read the result is
// nullopt. An empty file is a success and gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxFileSize) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return std::nullopt;
  }
  return bytes;
}

// Works on the path text alone, without touching the disk: with root "/data", "/data/ui/white.png"
// becomes "ui/white.png".
std::string RelativeText(const fs::path& file) {
  return file.lexically_relative(TheState().root).generic_string();
}

class BuiltinResolver : public AssetResolver {
 public:
  // A "type" the registry knows replaces the expected type; an unknown one leaves it in force.
  // "builtin" is tried before "asset", and the first of them that is a string decides the result,
  // even when its load finds nothing. A JSON null is a valid empty reference and gives no warning.
  std::shared_ptr<Object> Resolve(const nlohmann::json& reference, const TypeInfo* expected) override {
    if (reference.is_null()) return nullptr;
    const TypeInfo* type = expected;
    if (reference.is_object()) {
      if (auto it = reference.find("type"); it != reference.end() && it->is_string()) {
        if (const TypeInfo* named = TypeRegistry::Instance().FindByFullName(it->get<std::string>()))
          type = named;
      }
      for (const char* key : {"builtin", "asset"}) {
        if (auto it = reference.find(key); it != reference.end() && it->is_string()) {
          Object* found = Resources::Load(it->get<std::string>(), type);
          return IsAlive(found) ? found->shared_from_this() : nullptr;
        }
      }
    }
    Console::LogWarning("built-in resources: a reference names no resource: " + reference.dump());
    return nullptr;
  }
};

// The kind is part of the cache key, so one PNG can be cached both as a texture and as a sprite.
// An entry whose object was destroyed is not served: the file is decoded again and the entry
// replaced.
std::shared_ptr<Object> LoadFile(const fs::path& file, AssetKind kind, bool asSprite) {
  State& state = TheState();
  const std::string key = file.string() + "#" + AssetKindName(asSprite ? AssetKind::Sprite : kind);
  if (auto it = state.cache.find(key); it != state.cache.end() && IsAlive(it->second)) return it->second;
  if (asSprite) {
    // The texture is loaded under its own key, so the sprite shares it with callers that ask for
    // the texture. The recursion ends there because asSprite is false.
    auto texture = std::dynamic_pointer_cast<Texture2D>(LoadFile(file, AssetKind::Texture2D, false));
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>(
        texture,
        Rect(0, 0, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())),
        Vector2(0.5f, 0.5f));
    sprite->SetName(texture->GetName());
    state.cache[key] = sprite;
    AssetStore::Instance().Track(sprite);
    return sprite;
  }
  // Decoding can reach this function again through the resolver. If file A refers to B and B to A,
  // the second call for A finds its key here and returns null instead of recursing without end.
  if (!state.loading.insert(key).second) {
    Console::LogError("built-in resource " + RelativeText(file) + " refers to itself");
    return nullptr;
  }
  auto bytes = ReadFile(file);
  std::shared_ptr<Object> asset;
  if (!bytes) {
    Console::LogError("built-in resource " + RelativeText(file) + " cannot be read");
  } else {
    BundleEntryInfo entry;
    entry.path = RelativeText(file);
    entry.name = AssetImport::ObjectName(entry.path);
    entry.kind = kind;
    std::string error;
    entry.settings = AssetImport::ReadSidecar(file, &error);
    // A sidecar problem is only a warning; decoding goes on with the settings that were returned.
    if (!error.empty()) Console::LogWarning(error);
    BuiltinResolver resolver;
    asset = AssetDecoder::Decode(entry, *bytes, resolver, &error);
    if (!asset) Console::LogError("built-in resource " + entry.path + " cannot be loaded: " + error);
  }
  // Removed on failure as well, so a later request can try the file again instead of being
  // reported as a cycle.
  state.loading.erase(key);
  if (asset) {
    state.cache[key] = asset;
    AssetStore::Instance().Track(asset);
    AssetStore::Instance().SetOrigin(*asset, {"", RelativeText(file), true});
    if (auto* atlas = dynamic_cast<SpriteAtlas*>(asset.get())) SpriteAtlasManager::Register(atlas);
    if (auto* sprite = dynamic_cast<Sprite*>(asset.get())) SpriteAtlasManager::BindOrRequest(sprite);
  }
  return asset;
}

// Candidate files of a resource path, in name order, with their kinds.
std::vector<std::pair<fs::path, AssetKind>> Candidates(std::string_view path) {
  std::vector<std::pair<fs::path, AssetKind>> found;
  State& state = TheState();
  auto relative = SafeRelative(path);
  if (!relative || state.root.empty()) return found;
  // For "ui/white" the folder is root/ui and the base name is "white"; only that one folder is
  // searched, not those below it.
  const fs::path dir = (state.root / *relative).parent_path();
  const std::string base = relative->filename().string();
  std::error_code ec;
  std::vector<fs::path> files;
  // With the error code a missing folder gives an empty result instead of an exception.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = it->path().filename().string();
    if (AssetImport::IsSidecar(file)) continue;
    if (file == base || AssetImport::ObjectName(file) == base) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the choice between files that share a base name
  // repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    std::vector<std::uint8_t> head;
    // A name without a dot gives an empty extension: find_last_of returns npos, which min brings
    // down to the name's length.
    const auto lower = name.substr(std::min(name.size(), name.find_last_of('.')));
    // These extensions do not settle the kind alone, so the content is handed to KindOf too. Other
    // files are judged with an empty head and are not read here.
    if (lower == ".json" || lower == ".asset") {
      if (auto bytes = ReadFile(file)) head = std::move(*bytes);
    }
    if (auto kind = AssetImport::KindOf(name, head)) found.emplace_back(file, *kind);
  }
  return found;
}
}  // namespace

void Resources::SetRoot(fs::path folder) {
  State& state = TheState();
  state.root = std::move(folder);
  state.cache.clear();
  state.shadersIndexed = false;
  state.shaders.clear();
}

const fs::path& Resources::GetRoot() {
  return TheState().root;
}

// Tries the candidates in name order and returns the first that loads and passes the type test.
// One that fails to load or has the wrong type does not end the search.
Object* Resources::Load(std::string_view path, const TypeInfo* type) {
  RegisterAssetTypes();
  // Candidates makes the same check but returns an empty list silently; checking here lets a bad
  // path be logged.
  if (!SafeRelative(path)) {
    Console::LogError("Resources.Load: \"" + std::string(path) +
                      "\" is not a path inside the built-in resources");
    return nullptr;
  }
  const TypeInfo* spriteType = TypeRegistry::Instance().Of<Sprite>();
  for (const auto& [file, kind] : Candidates(path)) {
    if (kind == AssetKind::Scene) continue;
    bool asSprite = false;
    if (type != nullptr) {
      const TypeInfo* kindType = AssetKindType(kind);
      // A file's kind names a base class: a data file may hold any subclass of the data asset, which
      // the test after loading decides.
      const bool fits =
          kindType != nullptr && (kindType->IsSubclassOf(*type) || type->IsSubclassOf(*kindType));
      // The sprite route is taken only when the texture itself does not fit: a request for Sprite
      // gets a sprite, while a request for a base class of Texture2D gets the texture.
      asSprite =
          !fits && kind == AssetKind::Texture2D && spriteType != nullptr && spriteType->IsSubclassOf(*type);
      if (!fits && !asSprite) continue;
    }
    if (auto asset = LoadFile(file, kind, asSprite)) {
      if (IsA(asset.get(), type)) return asset.get();
    }
  }
  return nullptr;
}

// The request holds its asset weakly, so this gives null both when nothing was found and when the
// object has been destroyed since.
Object* ResourceRequest::GetAsset() {
  CompleteNow();
  auto asset = asset_.lock();
  return IsAlive(asset) ? asset.get() : nullptr;
}

// The whole load happens in one step. It reports completion even when nothing was found, and
// GetAsset then returns null.
bool ResourceRequest::Step() {
  if (Object* asset = Resources::Load(path_, type_)) asset_ = asset->shared_from_this();
  return true;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, const TypeInfo* type) {
  std::shared_ptr<ResourceRequest> request(new ResourceRequest(std::string(path), type));
  request->Start();
  return request;
}

namespace {
class UnloadUnusedOperation : public AsyncOperation {
 public:
  static std::shared_ptr<UnloadUnusedOperation> Make() {
    return std::shared_ptr<UnloadUnusedOperation>(new UnloadUnusedOperation());
  }
  void Begin() { Start(); }

 private:
  UnloadUnusedOperation() = default;
  bool Step() override {
    AssetStore::Instance().UnloadUnusedOrphans();
    return true;
  }
};
}  // namespace

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
  auto operation = UnloadUnusedOperation::Make();
  operation->Begin();
  return operation;
}

Shader* Resources::FindBuiltinShader(std::string_view name) {
  State& state = TheState();
  if (state.root.empty()) return nullptr;
  if (!state.shadersIndexed) {
    // Set before the walk, so a folder without shaders is not searched again at each lookup;
    // SetRoot clears it.
    state.shadersIndexed = true;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(state.root, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".shader") continue;
      auto bytes = ReadFile(it->path());
      if (!bytes) continue;
      // Parsing without exceptions gives a discarded value for bad JSON. That is not an object, so
      // such a file is indexed under its file name.
      auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
      std::string shaderName = AssetImport::ObjectName(it->path().filename().string());
      if (json.is_object() && json.contains("name") && json["name"].is_string())
        shaderName = json["name"].get<std::string>();
      // emplace keeps the first entry when two files declare the same name.
      state.shaders.emplace(shaderName, it->path());
    }
  }
  auto it = state.shaders.find(name);
  if (it == state.shaders.end()) return nullptr;
  return dynamic_cast<Shader*>(LoadFile(it->second, AssetKind::Shader, false).get());
}

std::vector<std::string> Resources::GetScenePaths() {
  std::vector<std::string> paths;
  State& state = TheState();
  if (state.root.empty()) return paths;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(state.root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".scene") continue;
    std::string relative = RelativeText(it->path());
    // Cuts the six characters of ".scene": "levels/one.scene" becomes "levels/one".
    paths.push_back(relative.substr(0, relative.size() - 6));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The paths come sorted, so the first match is repeatable: with "a/menu" and "b/menu" stored,
// "menu" reads "a/menu".
std::optional<std::vector<std::uint8_t>> Resources::ReadScene(std::string_view pathOrName) {
  for (const std::string& path : GetScenePaths()) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (path == pathOrName || name == pathOrName) return ReadFile(TheState().root / (path + ".scene"));
  }
  return std::nullopt;
}

bool Resources::DecodeScene(std::string_view pathOrName, std::vector<std::shared_ptr<GameObject>>& roots,
                            std::string* error) {
  auto bytes = ReadScene(pathOrName);
  if (!bytes) {
    if (error != nullptr) *error = "no such built-in scene";
    return false;
  }
  auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (json.is_discarded()) {
    if (error != nullptr) *error = "the scene is not JSON";
    return false;
  }
  // References inside the scene are resolved through Resources::Load, so they share the cache of
  // built-in resources.
  BuiltinResolver resolver;
  return TemplateCodec::DecodeScene(json, resolver, roots, error);
}

}  // namespace engine
