/*
 * Opens bundles, keeps the list of those loaded, and turns their entries into engine objects on
 * demand. The load functions end in Open, which reads the table of contents and registers the
 * bundle; LoadAsset then picks entries by name and type and hands them to LoadEntry, which reads,
 * decodes and caches. During decoding BundleResolver follows references back into LoadAsset, of
 * this or another loaded bundle, so LoadEntry is recursive. The asynchronous requests do their
 * work by calling these same functions from Step. Unload empties the cache, lets go of the stream
 * and takes the bundle off the list.
 */
#include "platform/engine/assets/AssetBundle.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/SceneLoading.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/SpriteAtlas.h"
#include "platform/engine/assets/Stream.h"
#include "platform/engine/assets/TemplateCodec.h"

namespace engine {
namespace {
// Owns the loaded bundles: Open adds a shared pointer and Unload erases it. The vector is never
// freed, so static destruction at exit does not tear the bundles down.
std::vector<std::shared_ptr<AssetBundle>>& LoadedBundles() {
  static auto* bundles = new std::vector<std::shared_ptr<AssetBundle>>();
  return *bundles;
}

// Folds case byte by byte, so multi-byte UTF-8 letters are not folded as characters. The casts
// matter because tolower is undefined for a negative char.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Cuts at the last dot, provided it belongs to the file name: "ui/gold.png" gives "ui/gold", while
// "ui.v2/gold" stays whole because its dot comes before the last slash. The result is a view into
// the argument and must not outlive it.
std::string_view WithoutExtension(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// For the entry "Assets/Arts/gold.png" named "gold", the names "assets/arts/GOLD.png",
// "Assets/Arts/gold" and "Gold" match, but "Arts/gold" does not: partial paths are not tried.
bool Matches(const BundleEntryInfo& entry, std::string_view name) {
  return EqualsIgnoreCase(entry.path, name) || EqualsIgnoreCase(WithoutExtension(entry.path), name) ||
         EqualsIgnoreCase(entry.name, name);
}
}  // namespace

// Resolves references met while decoding an entry of a bundle.
class BundleResolver : public AssetResolver {
 public:
  explicit BundleResolver(AssetBundle& bundle) : bundle_(bundle) {}

  // Checks the keys in a fixed order: "builtin" wins over "asset", and "bundle" matters just for
  // an asset. A null reference gives null without a log, as it is a legitimate empty slot; a
  // malformed one gives null with a warning.
  std::shared_ptr<Object> Resolve(const nlohmann::json& reference, const TypeInfo* expected) override {
    if (reference.is_null()) return nullptr;
    if (!reference.is_object()) {
      Console::LogWarning(bundle_.GetBundleName() + ": a reference is not an object: " + reference.dump());
      return nullptr;
    }
    const TypeInfo* type = expected;
    // A type named in the reference replaces the one the caller expects, but only if it is
    // registered; an unknown name leaves the expected type in force.
    if (auto it = reference.find("type"); it != reference.end() && it->is_string()) {
      if (const TypeInfo* named = TypeRegistry::Instance().FindByFullName(it->get<std::string>()))
        type = named;
    }
    if (auto it = reference.find("builtin"); it != reference.end() && it->is_string()) {
      return Shared(Resources::Load(it->get<std::string>(), type));
    }
    auto asset = reference.find("asset");
    if (asset == reference.end() || !asset->is_string()) {
      Console::LogWarning(bundle_.GetBundleName() + ": a reference names no asset: " + reference.dump());
      return nullptr;
    }
    AssetBundle* target = &bundle_;
    // Without a "bundle" key, or with this bundle's own name, the asset is looked up here. Another
    // bundle has to be loaded already: a reference never triggers loading one.
    if (auto it = reference.find("bundle");
        it != reference.end() && it->is_string() && it->get<std::string>() != bundle_.GetBundleName()) {
      target = AssetBundle::FindLoaded(it->get<std::string>());
      if (target == nullptr) {
        Console::LogWarning(bundle_.GetBundleName() + ": the bundle " + it->get<std::string>() + " of " +
                            asset->get<std::string>() + " is not loaded");
        return nullptr;
      }
    }
    return Shared(target->LoadAsset(asset->get<std::string>(), type));
  }

 private:
  // Turns the raw pointer from a lookup into shared ownership, so the object that holds the
  // reference keeps its target alive. A null or destroyed object becomes a null reference.
  static std::shared_ptr<Object> Shared(Object* object) {
    return IsAlive(object) ? object->shared_from_this() : nullptr;
  }
  AssetBundle& bundle_;
};

// The request holds the bundle weakly, so this also returns null once a successfully loaded bundle
// has been unloaded.
AssetBundle* AssetBundleCreateRequest::GetAssetBundle() {
  CompleteNow();
  auto bundle = bundle_.lock();
  return IsAlive(bundle) ? static_cast<AssetBundle*>(bundle.get()) : nullptr;
}

// Does the whole load in one step and reports done even on failure, leaving bundle_ empty. The
// bytes and the stream are moved out of source_, so a second run would have nothing to load from.
bool AssetBundleCreateRequest::Step() {
  AssetBundle* bundle = nullptr;
  switch (source_.kind) {
    case 0:
      bundle = AssetBundle::LoadFromFile(source_.path);
      break;
    case 1:
      bundle = AssetBundle::LoadFromMemory(std::move(source_.bytes));
      break;
    default:
      bundle = AssetBundle::LoadFromStream(std::move(source_.stream));
      break;
  }
  if (bundle != nullptr) bundle_ = bundle->shared_from_this();
  return true;
}

// The bundle must not be null and must already be owned by a shared pointer, as shared_from_this
// requires.
AssetBundleRequest::AssetBundleRequest(AssetBundle* bundle, std::vector<std::size_t> entries)
    : bundle_(bundle->shared_from_this()), entries_(std::move(entries)) {}

// Loads one entry per call. An entry that fails adds no asset but still counts as progress: with 4
// entries, progress reads 0.25 after the first call whether or not it loaded.
bool AssetBundleRequest::Step() {
  auto owner = bundle_.lock();
  auto* bundle = static_cast<AssetBundle*>(owner.get());
  // Ends the request early if the bundle was unloaded between steps. It also catches an empty
  // entry list, which would otherwise divide zero by zero in the progress below.
  if (!IsAlive(bundle) || next_ >= entries_.size()) return true;
  if (auto asset = bundle->LoadEntry(entries_[next_])) assets_.push_back(asset);
  ++next_;
  SetProgress(static_cast<float>(next_) / static_cast<float>(entries_.size()));
  return next_ >= entries_.size();
}

// Assets are held weakly, so this returns the first one still alive, which need not be the first
// that was loaded.
Object* AssetBundleRequest::GetAsset() {
  CompleteNow();
  for (auto& weak : assets_) {
    auto asset = weak.lock();
    if (IsAlive(asset)) return asset.get();
  }
  return nullptr;
}

std::vector<Object*> AssetBundleRequest::GetAllAssets() {
  CompleteNow();
  std::vector<Object*> out;
  for (auto& weak : assets_) {
    auto asset = weak.lock();
    if (IsAlive(asset)) out.push_back(asset.get());
  }
  return out;
}

// The base is initialised before the members, so toc.name is read before toc is moved away. The
// two per-entry vectors take their size from the member toc_, which works because toc_ is declared
// ahead of them.
AssetBundle::AssetBundle(Key, BundleToc toc, std::shared_ptr<Stream> stream, bool ownsStream,
                         std::string source)
    : Object(toc.name),
      toc_(std::move(toc)),
      stream_(std::move(stream)),
      ownsStream_(ownsStream),
      source_(std::move(source)),
      loaded_(toc_.entries.size()),
      loading_(toc_.entries.size(), false) {}

AssetBundle::~AssetBundle() = default;

// A bundle's stream is closed on a failed open only when ownsStream is set; otherwise it stays as
// the caller left it.
AssetBundle* AssetBundle::Open(std::shared_ptr<Stream> stream, bool ownsStream, const std::string& source) {
  RegisterAssetTypes();
  if (stream == nullptr || !stream->IsOpen()) {
    Console::LogError("Unable to open the bundle " + source);
    return nullptr;
  }
  std::string error;
  std::optional<BundleToc> toc;
  // ReadToc can fail by returning nothing or by throwing; both end in the same error text and the
  // single check below.
  try {
    toc = BundleFormat::ReadToc(*stream, &error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!toc) {
    Console::LogError("The bundle " + source + " cannot be loaded: " + error);
    if (ownsStream) stream->Close();
    return nullptr;
  }
  // The name is the key for references between bundles, so two loaded bundles may not share one.
  // Bundles with an empty name skip this check and can be loaded side by side.
  if (!toc->name.empty() && FindLoaded(toc->name) != nullptr) {
    Console::LogError("The bundle " + source + " cannot be loaded because another bundle named '" +
                      toc->name + "' is already loaded");
    if (ownsStream) stream->Close();
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>(Key{}, std::move(*toc), std::move(stream), ownsStream, source);
  // The list's shared pointer is what keeps the bundle loaded; the raw pointer returned below
  // carries no ownership.
  LoadedBundles().push_back(bundle);
  AssetStore::Instance().Track(bundle);
  BundleScenes::Register(*bundle);
  return bundle.get();
}

AssetBundle* AssetBundle::LoadFromFile(const std::filesystem::path& path) {
  auto stream = std::make_shared<FileStream>(path);
  if (!stream->IsOpen()) {
    Console::LogError("Unable to open the bundle file " + path.string());
    return nullptr;
  }
  return Open(std::move(stream), true, path.string());
}

AssetBundle* AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes) {
  return Open(std::make_shared<MemoryStream>(std::move(bytes)), true, "(memory)");
}

AssetBundle* AssetBundle::LoadFromStream(std::shared_ptr<Stream> stream) {
  // Passing false leaves closing to the caller, both when opening fails and on Unload.
  return Open(std::move(stream), false, "(stream)");
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& path) {
  // Uses new because the request's constructor is private: this class is its friend, but
  // std::make_shared is not. The last number is the source kind that Step switches on.
  std::shared_ptr<AssetBundleCreateRequest> request(new AssetBundleCreateRequest({path, {}, nullptr, 0}));
  request->Start();
  return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<std::uint8_t> bytes) {
  std::shared_ptr<AssetBundleCreateRequest> request(
      new AssetBundleCreateRequest({{}, std::move(bytes), nullptr, 1}));
  request->Start();
  return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromStreamAsync(std::shared_ptr<Stream> stream) {
  std::shared_ptr<AssetBundleCreateRequest> request(
      new AssetBundleCreateRequest({{}, {}, std::move(stream), 2}));
  request->Start();
  return request;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<AssetBundle*> out;
  for (const auto& bundle : LoadedBundles()) {
    if (IsAlive(bundle)) out.push_back(bundle.get());
  }
  return out;
}

// Compares names exactly, case included, unlike asset names. Destroyed bundles still on the list
// are passed over.
AssetBundle* AssetBundle::FindLoaded(std::string_view bundleName) {
  for (const auto& bundle : LoadedBundles()) {
    if (IsAlive(bundle) && bundle->toc_.name == bundleName) return bundle.get();
  }
  return nullptr;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Walks a copy of the list, because Unload erases from the list itself and would invalidate the
  // iteration.
  for (AssetBundle* bundle : GetAllLoadedAssetBundles()) bundle->Unload(unloadAllObjects);
}

// Returns indices in table order, which makes that order the priority when several entries match.
// Scenes are left out because they are read through ReadScene. With a type given, an entry whose
// kind maps to no type is dropped.
std::vector<std::size_t> AssetBundle::FindEntries(std::string_view name, const TypeInfo* type) const {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < toc_.entries.size(); ++i) {
    const BundleEntryInfo& entry = toc_.entries[i];
    if (entry.kind == AssetKind::Scene || !Matches(entry, name)) continue;
    if (type != nullptr) {
      const TypeInfo* entryType = AssetKindType(entry.kind, entry.dataType);
      if (entryType == nullptr || !entryType->IsSubclassOf(*type)) continue;
    }
    found.push_back(i);
  }
  return found;
}

// Returns the one shared object of an entry, decoding it on first use. Each failure gives null and
// leaves the slot empty, so a later call tries again.
std::shared_ptr<Object> AssetBundle::LoadEntry(std::size_t index) {
  if (IsDestroyed() || index >= loaded_.size()) return nullptr;
  // Repeated loads hand out the same object as long as it lives; if it was destroyed in the
  // meantime, the entry is read and decoded afresh.
  if (IsAlive(loaded_[index])) return loaded_[index];
  // Reached when decoding comes back to an entry still in progress. If A refers to B and B to A,
  // loading A marks A, decodes B, and B's reference to A stops here with null instead of recursing
  // without end. A cycle through another bundle stops the same way on its return.
  if (loading_[index]) {
    Console::LogError(toc_.name + ": " + toc_.entries[index].path + " refers to itself");
    return nullptr;
  }
  const BundleEntryInfo& entry = toc_.entries[index];
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = BundleFormat::ReadEntry(*stream_, toc_, entry, &error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!bytes) {
    Console::LogError("The bundle " + toc_.name + " cannot load " + entry.path + ": " + error);
    return nullptr;
  }
  // Marked around decoding alone, since that is where references recurse. Decode reports a
  // std::exception as null rather than letting it through, so the mark is also cleared on failure;
  // left set, the entry would be refused as a cycle from then on.
  loading_[index] = true;
  BundleResolver resolver(*this);
  std::shared_ptr<Object> asset = AssetDecoder::Decode(entry, *bytes, resolver, &error);
  loading_[index] = false;
  if (!asset) {
    Console::LogError("The bundle " + toc_.name + " cannot load " + entry.path + ": " + error);
    return nullptr;
  }
  if (IsDestroyed()) {
    // Unloaded by a reference resolved meanwhile.
    DestroyImmediate(asset.get());
    return nullptr;
  }
  // Cached only after the check above, so an unloaded bundle does not take hold of new objects.
  loaded_[index] = asset;
  AssetStore::Instance().Track(asset);
  AssetStore::Instance().SetOrigin(*asset, {toc_.name, entry.path, false});
  // Runs once per decoded object, because a cached entry has returned earlier.
  if (auto* atlas = dynamic_cast<SpriteAtlas*>(asset.get())) SpriteAtlasManager::Register(atlas);
  if (auto* sprite = dynamic_cast<Sprite*>(asset.get())) SpriteAtlasManager::BindOrRequest(sprite);
  return asset;
}

// Tries the matches in table order until one loads, so an entry that fails to decode does not hide
// a later one of the same name.
Object* AssetBundle::LoadAsset(std::string_view name, const TypeInfo* type) {
  if (IsDestroyed()) return nullptr;
  for (std::size_t index : FindEntries(name, type)) {
    if (auto asset = LoadEntry(index)) return asset.get();
  }
  return nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, const TypeInfo* type) {
  auto entries = FindEntries(name, type);
  // Keeps just the first match, so the request yields at most one asset.
  if (entries.size() > 1) entries.resize(1);
  std::shared_ptr<AssetBundleRequest> request(new AssetBundleRequest(this, std::move(entries)));
  request->Start();
  return request;
}

std::vector<Object*> AssetBundle::LoadAllAssets(const TypeInfo* type) {
  std::vector<Object*> out;
  // Checks for destruction on every round, since a reference resolved while loading one entry may
  // unload this bundle.
  for (std::size_t i = 0; i < toc_.entries.size() && !IsDestroyed(); ++i) {
    const BundleEntryInfo& entry = toc_.entries[i];
    if (entry.kind == AssetKind::Scene) continue;
    if (type != nullptr) {
      const TypeInfo* entryType = AssetKindType(entry.kind, entry.dataType);
      if (entryType == nullptr || !entryType->IsSubclassOf(*type)) continue;
    }
    if (auto asset = LoadEntry(i)) out.push_back(asset.get());
  }
  return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(const TypeInfo* type) {
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; i < toc_.entries.size(); ++i) {
    const BundleEntryInfo& entry = toc_.entries[i];
    if (entry.kind == AssetKind::Scene) continue;
    if (type != nullptr) {
      const TypeInfo* entryType = AssetKindType(entry.kind, entry.dataType);
      if (entryType == nullptr || !entryType->IsSubclassOf(*type)) continue;
    }
    entries.push_back(i);
  }
  std::shared_ptr<AssetBundleRequest> request(new AssetBundleRequest(this, std::move(entries)));
  request->Start();
  return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : toc_.entries) {
    if (entry.kind != AssetKind::Scene) names.push_back(entry.path);
  }
  return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  return toc_.scenes;
}

bool AssetBundle::Contains(std::string_view name) const {
  return !FindEntries(name, nullptr).empty();
}

// Tries full paths over all scenes first, then bare file names, so an exact path wins over a name
// match. With "Assets/Scenes/Main.unity" stored, "main" is found in the second pass. That pass
// compares without the extension, so "Main.unity" alone does not match. Returns an empty string
// when nothing fits.
std::string AssetBundle::FindScenePath(std::string_view scenePathOrName) const {
  for (const auto& path : toc_.scenes) {
    if (EqualsIgnoreCase(path, scenePathOrName) ||
        EqualsIgnoreCase(WithoutExtension(path), scenePathOrName)) {
      return path;
    }
  }
  for (const auto& path : toc_.scenes) {
    const auto slash = path.find_last_of('/');
    std::string_view file =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    if (EqualsIgnoreCase(WithoutExtension(file), scenePathOrName)) return path;
  }
  return {};
}

// Resolves the name to the stored path first, so the entry comparison below can be exact. Scene
// bytes are not cached: each call reads the stream again.
std::optional<std::vector<std::uint8_t>> AssetBundle::ReadScene(std::string_view scenePathOrName) {
  if (IsDestroyed()) return std::nullopt;
  const std::string path = FindScenePath(scenePathOrName);
  if (path.empty()) return std::nullopt;
  for (const auto& entry : toc_.entries) {
    if (entry.kind != AssetKind::Scene || entry.path != path) continue;
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
      bytes = BundleFormat::ReadEntry(*stream_, toc_, entry, &error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!bytes)
      Console::LogError("The bundle " + toc_.name + " cannot load the scene " + path + ": " + error);
    return bytes;
  }
  return std::nullopt;
}

bool AssetBundle::DecodeScene(std::string_view scenePathOrName,
                              std::vector<std::shared_ptr<GameObject>>& roots, std::string* error) {
  auto bytes = ReadScene(scenePathOrName);
  if (!bytes) {
    if (error != nullptr) *error = "no such scene in " + toc_.name;
    return false;
  }
  // The last argument turns parser exceptions off; bad input comes back as a discarded value
  // instead.
  auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (json.is_discarded()) {
    if (error != nullptr) *error = "the scene is not JSON";
    return false;
  }
  BundleResolver resolver(*this);
  return TemplateCodec::DecodeScene(json, resolver, roots, error);
}

// Calling this on a destroyed bundle does nothing.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (IsDestroyed()) return;
  // Keeps this object alive to the end of the function, as erasing it from the list below may drop
  // the last other owner.
  auto self = shared_from_this();
  // The loop works on a local list, so nothing that happens while assets are destroyed can change
  // what it walks. The cache is refilled with nulls to keep one slot per entry.
  auto loaded = std::move(loaded_);
  loaded_.assign(toc_.entries.size(), nullptr);
  for (auto& asset : loaded) {
    if (!IsAlive(asset)) continue;
    if (unloadAllLoadedObjects) {
      DestroyImmediate(asset.get());
    } else {
      AssetStore::Instance().AddOrphan(std::move(asset));
    }
  }
  // A stream supplied by the caller is only released here, not closed.
  if (ownsStream_ && stream_) stream_->Close();
  stream_.reset();
  auto& bundles = LoadedBundles();
  std::erase_if(bundles, [this](const auto& b) { return b.get() == this; });
  DestroyImmediate(this);
}

}  // namespace engine
