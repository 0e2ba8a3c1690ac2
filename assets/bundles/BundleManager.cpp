/*
 * Loads, shares and unloads the asset bundles of one root, from disk or by web request. A manifest
 * load starts the root anew; after that LoadBundle asks RequestBundle for a bundle and its
 * dependencies and waits for them as one group. A bundle sits in loading_ while its op runs, then
 * in loaded_, where a failed load stays too until the next ask or a sweep. Counts in inUse_ hold a
 * bundle while work on it is under way, references in bundleRefs_ hold it afterwards, and the
 * sweeps unload what has neither.
 */
#include "assets/bundles/BundleManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "assets/loaders/AssetLoader.h"
#include "assets/bundles/BundleNames.h"
#include "assets/bundles/EngineBundleManifest.h"
#include "assets/bundles/KelmManifest.h"
#include "platform/engine/Console.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/AssetBundleManifest.h"
#include "platform/engine/assets/SceneLoading.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/WebAssetRequests.h"

namespace club {

namespace {

RecyclePool<SceneLoadWaiter>& WaiterPool() {
  static RecyclePool<SceneLoadWaiter> pool;
  return pool;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::shared_ptr<BundleManager> BundleManager::Create() {
  return std::shared_ptr<BundleManager>(new BundleManager());
}

// The capacity of 25 lasts until a manifest load, when ResetTables builds the cache again with the
// caller's number.
BundleManager::BundleManager()
    : assetRefs_(AssetRefManager::Create("AssetRefManager")),
      bundleRefs_(AssetRefManager::Create("BundleRefManager")),
      lru_(std::make_unique<TwoLevelLru>(25)) {}

BundleManager::~BundleManager() = default;

// Drops the records of the former root; it unloads no engine bundle, which is the work of Dispose.
// The path caches must go along with RootPath because their strings were built from it, and the
// dependency lists because they came from the former manifest.
void BundleManager::ResetTables(const std::string& root, std::int32_t lruCapacity) {
  manifest_.reset();
  disposing_ = false;
  loaded_.clear();
  inUse_.clear();
  dependencyCache_.clear();
  pathCache_.clear();
  secondaryPathCache_.clear();
  lru_ = std::make_unique<TwoLevelLru>(lruCapacity);
  assetRefs_ = AssetRefManager::Create("AssetRefManager");
  bundleRefs_ = AssetRefManager::Create("BundleRefManager");
  assetMap_.Clear();
  RootPath = root;
}

// Gives the last segment of the root, which is also the name of its manifest bundle:
// "data/bundles/" gives "bundles", and a root without a slash comes back whole.
std::string BundleManager::FolderName() const {
  std::string root = RootPath;
  while (!root.empty() && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  const std::size_t slash = root.find_last_of("/\\");
  return slash == std::string::npos ? root : root.substr(slash + 1);
}

// Fails in two ways: a map file that cannot be read throws out of here, while a manifest that
// cannot be loaded is logged and gives false. In both cases the tables are already reset.
// ManifestName and WebMode are set before GetBundlePath is called, since the path depends on both.
bool BundleManager::LoadManifest(const std::string& root, std::int32_t lruCapacity) {
  ResetTables(root, lruCapacity);
  ManifestName = FolderName();
  WebMode = false;
  AssetBundleMap::Load(RootPath, assetMap_);

  // The manifest bundle is stored as it is, never through the stream opener.
  engine::AssetBundle* bundle = nullptr;
  try {
    bundle = engine::AssetBundle::LoadFromFile(GetBundlePath(ManifestName));
  } catch (const std::exception& error) {
    engine::Console::LogException(error);
  }
  if (bundle == nullptr) {
    engine::Console::LogError("Load Manifest failed." + RootPath);
    return false;
  }
  return TakeManifest(bundle, engine::AssetBundleManifest::kAssetName);
}

bool BundleManager::TakeManifest(engine::AssetBundle* bundle, const std::string& kelmAssetName) {
  // The root keeps its manifest object alive after the manifest bundle is gone.
  std::shared_ptr<KelmManifest> kelm =
      engine::Ref<KelmManifest>(bundle->LoadAsset<KelmManifest>(kelmAssetName)).Lock();
  // The engine's own manifest is looked for when the bundle has no KelmManifest under the given
  // name. It is wrapped in an EngineBundleManifest, so the rest of the class asks manifest_
  // without knowing which kind it got.
  std::shared_ptr<engine::AssetBundleManifest> engineManifest;
  if (!kelm) {
    engineManifest = engine::Ref<engine::AssetBundleManifest>(bundle->LoadAsset<engine::AssetBundleManifest>(
                                                                  engine::AssetBundleManifest::kAssetName))
                         .Lock();
  }
  if (kelm) {
    manifest_ = std::move(kelm);
  } else if (engineManifest) {
    manifest_ = std::make_shared<EngineBundleManifest>(std::move(engineManifest));
  } else {
    bundle->Unload(true);
    engine::Console::LogError("Load Manifest failed.");
    return false;
  }
  // False keeps the objects already loaded from the bundle; true would destroy the manifest that
  // was just taken.
  bundle->Unload(false);
  return true;
}

engine::Task BundleManager::LoadManifestFromWeb(std::string baseUrl, std::int32_t lruCapacity) {
  return ManifestWebTask(shared_from_this(), std::move(baseUrl), lruCapacity);
}

// Holds the root by shared pointer, so it lives until the download ends. The task gives no result:
// after a failure the log tells of it and manifest_ stays empty, in which case GetDependencies
// finds no dependencies.
engine::Task BundleManager::ManifestWebTask(std::shared_ptr<BundleManager> self, std::string baseUrl,
                                            std::int32_t lruCapacity) {
  self->ResetTables(baseUrl, lruCapacity);
  self->WebMode = true;
  co_await AssetBundleMap::LoadFromWeb(self->RootPath, &self->assetMap_);
  self->ManifestName = self->FolderName();
  // A manifest is always fetched afresh.
  engine::Caching::ClearAllCachedVersions(self->ManifestName);
  std::shared_ptr<engine::WebRequest> request =
      engine::WebRequestAssetBundle::GetAssetBundle(self->GetBundlePath(self->ManifestName));
  co_await request->SendWebRequest();
  engine::AssetBundle* bundle = request->GetResult() == engine::WebResult::Success
                                    ? engine::DownloadHandlerAssetBundle::GetContent(*request)
                                    : nullptr;
  if (bundle == nullptr) {
    if (!request->GetError().empty()) engine::Console::Log(request->GetError());
    engine::Console::LogError("Load Manifest failed." + self->RootPath);
  } else {
    self->TakeManifest(bundle, "Manifest");
  }
  request->Dispose();
}

std::string BundleManager::TransformedName(const std::string& bundleName) const {
  return NameTransform ? NameTransform(bundleName, ManifestName) : bundleName;
}

// The path caches are keyed by the plain bundle name, so NameTransform runs once per name and root
// until the entry is dropped. For the secondary root just the string is cached, while the file is
// looked for at every call: a file that appears there later is used from the next load on, and one
// that is removed falls back to the main root.
std::string BundleManager::GetBundlePath(const std::string& bundleName) {
  if (PreferSecondaryRoot && !SecondaryRootPath.empty()) {
    auto cached = secondaryPathCache_.find(bundleName);
    if (cached == secondaryPathCache_.end()) {
      cached = secondaryPathCache_
                   .emplace(bundleName,
                            (std::filesystem::path(SecondaryRootPath) / TransformedName(bundleName)).string())
                   .first;
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(cached->second, error)) return cached->second;
  }
  auto cached = pathCache_.find(bundleName);
  if (cached == pathCache_.end()) {
    std::string path;
    // A web path is joined by hand, because a filesystem path may use the platform's own
    // separator. Trailing slashes are dropped first, so "base//" and "ui.bundle" give
    // "base/ui.bundle".
    if (WebMode) {
      std::string base = RootPath;
      while (!base.empty() && base.back() == '/') base.pop_back();
      path = base + "/" + TransformedName(bundleName);
    } else {
      path = (std::filesystem::path(RootPath) / TransformedName(bundleName)).string();
    }
    cached = pathCache_.emplace(bundleName, std::move(path)).first;
  }
  return cached->second;
}

void BundleManager::TouchLru(const std::string& bundleName) {
  // Names the filter turns down stay out of the cache; TimedSweep likewise unloads them without
  // asking it.
  if (NameFilter && !NameFilter(bundleName)) return;
  lru_->Touch(bundleName);
}

std::int32_t BundleManager::InUseCount(const std::string& bundleName) const {
  const auto found = inUse_.find(bundleName);
  return found == inUse_.end() ? 0 : found->second;
}

void BundleManager::RaiseInUse(const std::string& bundleName) {
  ++inUse_[bundleName];
}

void BundleManager::LowerInUse(const std::string& bundleName) {
  const auto found = inUse_.find(bundleName);
  if (found == inUse_.end()) return;
  // An entry is erased at zero, so that contains() alone tells whether a bundle is in use. An
  // unknown name is ignored above, because a load may end after Dispose has emptied the table.
  if (--found->second <= 0) inUse_.erase(found);
}

// Returns an op that is either under way or already done, so callers treat every case alike
// through OnComplete. A priority below 1 asks for a synchronous load: outside web mode the op is
// done when this returns. The op has no waiter of its own yet; the caller's group adds one.
std::shared_ptr<BundleLoadOp> BundleManager::RequestBundle(const std::string& bundleName,
                                                           std::int32_t priority, bool dependency) {
  TouchLru(bundleName);
  const bool sync = priority < 1;
  if (const auto loading = loading_.find(bundleName); loading != loading_.end()) {
    const std::shared_ptr<BundleLoadOp> op = loading->second;
    // Downloads cannot be hurried.
    if (!sync || WebMode) return op;
    // A synchronous ask finishes the asynchronous load at once.
    // Held here: completing the op may recycle it, which drops its engine request.
    const std::shared_ptr<engine::AssetBundleCreateRequest> request = op->request;
    engine::AssetBundle* bundle = request ? request->GetAssetBundle() : nullptr;
    // Fetching the bundle may already have run the request's completion handler, hence the check.
    // Completion has also moved the entry from loading_ to loaded_, so the code goes on below: a
    // good bundle is handed out through a fresh op, a failed one is loaded again synchronously.
    if (!op->Done) op->Complete(bundle);
  }
  if (const auto loaded = loaded_.find(bundleName); loaded != loaded_.end()) {
    const std::shared_ptr<BundleEntry> entry = loaded->second;
    if (engine::AssetBundle* bundle = entry->bundle.Get()) {
      // A new ask takes back the idle mark, so the time until a sweep may unload the bundle starts
      // over.
      entry->UnusedSince = 0;
      // This op is finished before it is returned and does not enter loading_; it exists to give
      // callers the same kind of answer as a real load.
      std::shared_ptr<BundleLoadOp> op = BundleLoadOp::Get();
      op->name = bundleName;
      op->entry = entry;
      op->Complete(bundle);
      return op;
    }
    // An earlier load failed: try again.
    entry->CloseStream();
    loaded_.erase(loaded);
    entryPool_.Release(entry);
  }
  std::shared_ptr<BundleLoadOp> op = BundleLoadOp::Get();
  op->name = bundleName;
  op->entry = entryPool_.Get();
  if (WebMode) {
    StartWebLoad(op);
  } else {
    StartFileLoad(op, priority);
  }
  // Entered before the callback below is registered. A synchronous op is done by now, so that
  // callback runs at once and takes the entry out again; in the other order the finished op would
  // stay in loading_.
  loading_[bundleName] = op;
  if (VerboseLog) {
    const std::string mode = sync ? "<color='red'>Sync</color>" : "<color='yellow'>Async</color>";
    const std::string frame = std::to_string(engine::Time::GetFrameCount());
    engine::Console::Log(
        dependency ? "<color='green'>----->Load dep Ab " + mode + ":" + bundleName + "." + frame + "</color>"
                   : "<color='green'>Load Ab " + mode + ":" + bundleName + "." + frame + "</color>");
  }
  // The first callback on a new op, so it runs before those of the groups: whoever is told later
  // already finds the entry in loaded_. The pointer comparison keeps it from removing a newer op
  // of the same name.
  op->OnComplete([weak = weak_from_this(), bundleName](BundleLoadOp& done) {
    const std::shared_ptr<BundleManager> self = weak.lock();
    if (!self || !done.entry) return;
    done.entry->LoadFrame = engine::Time::GetFrameCount();
    const auto loading = self->loading_.find(bundleName);
    if (loading != self->loading_.end() && loading->second.get() == &done) self->loading_.erase(loading);
    self->loaded_[bundleName] = done.entry;
  });
  return op;
}

// With a priority below 1 the op is completed before this returns, otherwise by the engine
// request's handler. An exception ends as a completion without a bundle, so that waiting groups
// still get their answer.
void BundleManager::StartFileLoad(const std::shared_ptr<BundleLoadOp>& op, std::int32_t priority) {
  const std::shared_ptr<BundleEntry>& entry = op->entry;
  try {
    const std::string path = GetBundlePath(op->name);
    std::shared_ptr<engine::Stream> stream;
    if (StreamOpener) {
      stream = StreamOpener(path);
      entry->stream = stream;
    }
    if (priority < 1) {
      engine::AssetBundle* bundle =
          stream ? engine::AssetBundle::LoadFromStream(stream) : engine::AssetBundle::LoadFromFile(path);
      if (bundle == nullptr) entry->CloseStream();
      op->Complete(bundle);
      return;
    }
    std::shared_ptr<engine::AssetBundleCreateRequest> request =
        stream ? engine::AssetBundle::LoadFromStreamAsync(stream)
               : engine::AssetBundle::LoadFromFileAsync(path);
    // Kept on the op so that a later synchronous ask can finish this very request instead of
    // opening the file a second time.
    op->request = request;
    request->SetPriority(priority);
    request->AddCompletedHandler([weakOp = std::weak_ptr<BundleLoadOp>(op),
                                  generation = op->generation](engine::AsyncOperation& operation) {
      const std::shared_ptr<BundleLoadOp> live = weakOp.lock();
      // An op completed early (or reused since) ignores its old engine request.
      if (!live || live->generation != generation || live->Done) return;
      engine::AssetBundle* bundle =
          static_cast<engine::AssetBundleCreateRequest&>(operation).GetAssetBundle();
      if (bundle == nullptr && live->entry) live->entry->CloseStream();
      live->Complete(bundle);
    });
  } catch (const std::exception& error) {
    engine::Console::LogException(error);
    entry->CloseStream();
    op->Complete(nullptr);
  }
}

// TaskHost is preferred while it is alive, then the AssetLoader if there is one. With neither the
// result is null, which StartWebLoad turns into a failed load.
engine::MonoBehaviour* BundleManager::WebTaskHost() const {
  if (engine::MonoBehaviour* host = TaskHost.Get()) return host;
  return AssetLoader::HasInstance() ? AssetLoader::Instance() : nullptr;
}

void BundleManager::StartWebLoad(const std::shared_ptr<BundleLoadOp>& op) {
  try {
    engine::MonoBehaviour* host = WebTaskHost();
    if (host == nullptr) throw std::runtime_error("no task host for the download of " + op->name);
    const std::string url = GetBundlePath(op->name);
    std::shared_ptr<engine::WebRequest> request;
    // There are two ways to download. With a BytesStreamOpener the raw bytes are fetched and later
    // read through its stream; without one the engine fetches the bundle itself, with the
    // manifest's hash as its version. The choice is passed on to the task, so the answer is
    // handled the way it was requested even if the opener changes meanwhile.
    const bool throughBytes = static_cast<bool>(BytesStreamOpener);
    if (throughBytes) {
      request = engine::WebRequest::Get(url);
      // The bytes of a bundle: held to the bundle limit, not to the default one.
      request->SetBodyLimit(engine::DownloadHandlerAssetBundle::kMaxBundleBytes);
      if (url.rfind("file://", 0) == 0) request->AllowFileUrl();
      for (const auto& [name, value] : RequestHeaders) request->SetRequestHeader(name, value);
    } else {
      const engine::Hash128 version = manifest_ ? manifest_->BundleHash(op->name) : engine::Hash128{};
      request = engine::WebRequestAssetBundle::GetAssetBundle(url, version, 0);
    }
    request->SendWebRequest();
    host->StartCoroutine(WebLoadTask(weak_from_this(), op, op->generation, std::move(request), throughBytes));
  } catch (const std::exception& error) {
    engine::Console::LogException(error);
    op->Complete(nullptr);
  }
}

// The root is held weakly, so a download does not keep it alive. The op is held strongly but may
// have been recycled for another bundle during the wait, which the generation reveals. The request
// is disposed of whether or not its answer is still wanted.
engine::Task BundleManager::WebLoadTask(std::weak_ptr<BundleManager> weak, std::shared_ptr<BundleLoadOp> op,
                                        std::uint64_t generation, std::shared_ptr<engine::WebRequest> request,
                                        bool throughBytes) {
  co_await request;
  const std::shared_ptr<BundleManager> self = weak.lock();
  if (self && op->generation == generation && !op->Done) {
    engine::AssetBundle* bundle = nullptr;
    try {
      bundle = self->TakeWebBundle(op->name, *request, throughBytes);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
    op->Complete(bundle);
  }
  request->Dispose();
}

engine::AssetBundle* BundleManager::TakeWebBundle(const std::string& bundleName, engine::WebRequest& request,
                                                  bool throughBytes) {
  if (request.GetResult() != engine::WebResult::Success) {
    engine::Console::Log(request.GetError());
    return nullptr;
  }
  engine::AssetBundle* bundle = nullptr;
  if (throughBytes) {
    const std::vector<std::uint8_t>& data = request.GetData();
    std::shared_ptr<engine::Stream> stream = BytesStreamOpener ? BytesStreamOpener(data) : nullptr;
    if (stream) {
      std::vector<std::uint8_t> bytes(data.size());
      std::size_t read = 0;
      // One Read may deliver less than was asked for, so the loop goes on until the buffer is full
      // or the stream gives 0. The result may be shorter than the download: if 10 bytes came in
      // and the stream yields 8, the buffer is cut from 10 to 8.
      while (read < bytes.size()) {
        const std::size_t got = stream->Read(std::span<std::uint8_t>(bytes).subspan(read));
        if (got == 0) break;
        read += got;
      }
      stream->Close();
      bytes.resize(read);
      bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes));
    }
  } else {
    bundle = engine::DownloadHandlerAssetBundle::GetContent(request);
  }
  if (bundle == nullptr) {
    engine::Console::LogError("Load ab failed:" + bundleName);
    return nullptr;
  }
  bundle->SetName(bundleName);
  return bundle;
}

// Everything passes while no wait tracker is attached. `refused` is written just when the answer
// is false, and tells a bundle that does not exist (invalid) from one that is still to be
// downloaded.
bool BundleManager::PassesWaitCheck(const std::string& path, const std::string& bundleName,
                                    AssetLoadResult& refused) {
  if (!waitTracker_) return true;
  const AssetLoadStatus status = waitTracker_->GetStatusOrWait(path, bundleName);
  if (status == AssetLoadStatus::NotExist) {
    engine::Console::LogError(bundleName + " check ab status:NotExist,load failed");
    refused = AssetLoadResult::Invalid();
    return false;
  }
  if (status == AssetLoadStatus::WaitDownload) {
    refused = AssetLoadResult::WaitDownload();
    return false;
  }
  return true;
}

void BundleManager::AttachWaitTracker(BundleStatusChecker checker) {
  waitTracker_ = std::make_unique<BundleWaitTracker>(*this, std::move(checker));
}

// Removes the bundle itself and repeated names but keeps the manifest's order: if the manifest
// answers b, c, b, a for bundle a, the list is b, c. LoadBundle thus raises and lowers one count
// per name. If the manifest throws, nothing is cached and the next call asks again.
const std::vector<std::string>& BundleManager::GetDependencies(const std::string& bundleName) {
  const auto cached = dependencyCache_.find(bundleName);
  if (cached != dependencyCache_.end()) return cached->second;
  std::vector<std::string> dependencies;
  if (manifest_) {
    for (std::string& name : manifest_->AllDependencies(bundleName)) {
      if (name != bundleName &&
          std::find(dependencies.begin(), dependencies.end(), name) == dependencies.end()) {
        dependencies.push_back(std::move(name));
      }
    }
  }
  return dependencyCache_.emplace(bundleName, std::move(dependencies)).first->second;
}

void BundleManager::CollectDependencies(const std::string& bundleName, std::set<std::string>& names) {
  for (const std::string& name : GetDependencies(bundleName)) names.insert(name);
}

std::vector<std::string> BundleManager::GetAllBundleNames() {
  return manifest_ ? manifest_->AllBundleNames() : std::vector<std::string>{};
}

// Calls back once when the bundle and its dependencies are done, whether they loaded or not. The
// entry passed may hold no bundle, so callers have to check it. With a priority below 1 outside
// web mode, the callback runs before this returns.
void BundleManager::LoadBundle(const std::string& bundleName, std::int32_t priority,
                               LoadBundleCallback callback) {
  if (!BundleNames::IsSafeRelativePath(bundleName)) {
    engine::Console::LogError("bundle name outside the root refused: " + bundleName);
    if (callback) callback(nullptr);
    return;
  }
  // The dependencies first: an unknown name fails here, before any count is raised.
  std::vector<std::string> dependencies;
  try {
    dependencies = GetDependencies(bundleName);
  } catch (const std::exception& error) {
    engine::Console::LogError(error.what());
    if (callback) callback(nullptr);
    return;
  }
  std::shared_ptr<BundleLoadGroup> group = groupPool_.Get();
  // The ops know their group by weak pointer, so this set is what keeps it alive while it waits.
  // Without it the group would be gone when this method returns, and an asynchronous load would
  // not call back.
  activeGroups_.insert(group);
  // Lists the counts raised so far, so that a failure lowers exactly those. If bundle a needs b
  // and c and the request for c throws, the list holds a, b and c, as each name is noted before
  // its request.
  std::vector<std::string> raised;
  try {
    RaiseInUse(bundleName);
    raised.push_back(bundleName);
    const std::shared_ptr<BundleLoadOp> main = RequestBundle(bundleName, priority, false);
    group->Add(main);
    // Taken from the op now, because an op loses its entry when it is recycled.
    const std::shared_ptr<BundleEntry> mainEntry = main->entry;
    for (const std::string& dependency : dependencies) {
      RaiseInUse(dependency);
      raised.push_back(dependency);
      const std::shared_ptr<BundleLoadOp> op = RequestBundle(dependency, priority, true);
      // Registered before the group adds its own callback to the op. Callbacks run in order, so
      // the main entry holds the dependency's reference before the group can report the load as
      // finished. That reference keeps the dependency from being swept until the main bundle is
      // unloaded.
      op->OnComplete([weak = weak_from_this(), mainEntry](BundleLoadOp& done) {
        const std::shared_ptr<BundleManager> self = weak.lock();
        engine::AssetBundle* bundle = done.entry ? done.entry->bundle.Get() : nullptr;
        if (!self || bundle == nullptr || !mainEntry) return;
        if (!mainEntry->DependencyRefs) mainEntry->DependencyRefs = std::make_unique<AssetRefSet>();
        mainEntry->DependencyRefs->Add(self->bundleRefs_->GetOrCreateRef(bundle));
      });
      group->Add(op);
    }
  } catch (...) {
    // A failing hook: no count stays raised and the group lets go of what it had.
    for (const std::string& name : raised) LowerInUse(name);
    group->Finish();
    activeGroups_.erase(group);
    groupPool_.Release(group);
    throw;
  }
  // The action is stored inside the group, so a shared pointer here would make the group own
  // itself. The plain pointer stays valid because activeGroups_ holds the group until the action
  // takes it out.
  BundleLoadGroup* raw = group.get();
  // Armed after the last Add: an op may be done already, and an earlier arming could fire with
  // part of the dependencies still to be added.
  group->Arm([weak = weak_from_this(), raw, bundleName, dependencies, callback = std::move(callback)] {
    const std::shared_ptr<BundleManager> self = weak.lock();
    if (!self) return;
    // From here on no count holds the bundle. Everything runs on the main thread, so a sweep
    // cannot come in before the callback, but the callback must take a reference or raise a count
    // before it returns if the bundle is to stay.
    self->LowerInUse(bundleName);
    for (const std::string& dependency : dependencies) self->LowerInUse(dependency);
    raw->Finish();
    for (auto it = self->activeGroups_.begin(); it != self->activeGroups_.end(); ++it) {
      if (it->get() == raw) {
        std::shared_ptr<BundleLoadGroup> finished = *it;
        self->activeGroups_.erase(it);
        self->groupPool_.Release(std::move(finished));
        break;
      }
    }
    const auto loaded = self->loaded_.find(bundleName);
    if (callback) callback(loaded == self->loaded_.end() ? nullptr : loaded->second.get());
  });
}

void BundleManager::LoadBundleResult(const std::string& bundleName, std::int32_t priority,
                                     LoadResultCallback callback) {
  LoadBundle(bundleName, priority,
             [weak = weak_from_this(), callback = std::move(callback)](BundleEntry* entry) {
               const std::shared_ptr<BundleManager> self = weak.lock();
               engine::AssetBundle* bundle = entry != nullptr ? entry->bundle.Get() : nullptr;
               if (!callback) return;
               if (!self || bundle == nullptr) {
                 callback(AssetLoadResult::Invalid());
                 return;
               }
               callback(AssetLoadResult(self->bundleRefs_->GetOrCreateRef(bundle)));
             });
}

// False means that there was no request or that the wait check refused it; true means that the
// load was handed on, and a later failure is reported through the request. An empty asset name
// asks for the bundle itself.
bool BundleManager::LoadAsset(const std::string& bundleName, const std::string& assetName,
                              const AssetLoadRequestPtr& request) {
  if (!request) return false;
  AssetLoadResult refused;
  if (!PassesWaitCheck(request->Path(), bundleName, refused)) {
    request->SetResult(refused);
    request->Finish();
    return false;
  }
  const std::int32_t priority = request->Priority();
  // Read before the load starts, because the request may be reissued while the bundle loads; both
  // callbacks below compare against this value.
  const std::uint64_t generation = request->Generation();
  LoadBundle(
      bundleName, priority,
      [weak = weak_from_this(), bundleName, assetName, request, priority, generation](BundleEntry* entry) {
        const std::shared_ptr<BundleManager> self = weak.lock();
        // A request reissued since it was handed over is someone else's now.
        if (request->Generation() != generation) return;
        engine::AssetBundle* bundle = entry != nullptr ? entry->bundle.Get() : nullptr;
        if (!self || bundle == nullptr) {
          request->SetResult(AssetLoadResult::Invalid());
          request->Finish();
          return;
        }
        if (assetName.empty()) {
          request->SetResult(AssetLoadResult(self->bundleRefs_->GetOrCreateRef(bundle)));
          request->Finish();
          return;
        }
        if (priority < 1) {
          self->FinishAssetLoad(bundleName, assetName, request,
                                bundle->LoadAsset(assetName, request->Type()));
          return;
        }
        std::shared_ptr<engine::AssetBundleRequest> load = bundle->LoadAssetAsync(assetName, request->Type());
        if (!load) {
          engine::Console::LogError("load from ab failed." + bundleName + "," + assetName);
          request->Finish();
          return;
        }
        // LoadBundle has already lowered its own count, and nothing references the bundle yet.
        // This count keeps it loaded until the asset has arrived and been registered.
        self->RaiseInUse(bundleName);
        load->SetPriority(priority);
        load->AddCompletedHandler(
            [weak, bundleName, assetName, request, generation](engine::AsyncOperation& operation) {
              const std::shared_ptr<BundleManager> live = weak.lock();
              if (!live) return;
              // Lowered before the generation is checked, so the count falls even when the request
              // has been reissued.
              live->LowerInUse(bundleName);
              if (request->Generation() != generation) return;
              live->FinishAssetLoad(bundleName, assetName, request,
                                    static_cast<engine::AssetBundleRequest&>(operation).GetAsset());
            });
      });
  return true;
}

// Looks the bundle up again by name instead of taking it from the caller, since an asynchronous
// asset load may end after Dispose has emptied the tables.
void BundleManager::FinishAssetLoad(const std::string& bundleName, const std::string& assetName,
                                    const AssetLoadRequestPtr& request, engine::Object* asset) {
  const auto loaded = loaded_.find(bundleName);
  engine::AssetBundle* bundle = loaded == loaded_.end() ? nullptr : loaded->second->bundle.Get();
  if (asset != nullptr && bundle != nullptr) {
    request->SetResult(AssetLoadResult(RegisterLoadedAsset(bundleName, assetName, asset, bundle)));
  } else {
    if (VerboseLog) engine::Console::LogWarning("load failed:" + bundleName + "/" + assetName);
    // A name the bundle does contain points to a failed load or an unfitting type instead, so this
    // error is kept for names it lacks.
    if (bundle != nullptr && !bundle->Contains(assetName)) {
      engine::Console::LogError("ab not contains asset." + assetName);
    }
  }
  request->Finish();
}

// Makes the bundle's reference the parent of the asset's. The sweeps look at bundle references
// alone, so this link is how an asset in use is tied to its bundle. The record in LoadedAssets
// serves TryGetLoaded and lets UnloadBundle find the asset references it has to destroy.
AssetRefPtr BundleManager::RegisterLoadedAsset(const std::string& bundleName, const std::string& assetName,
                                               engine::Object* asset, engine::AssetBundle* bundle) {
  AssetRefPtr ref = assetRefs_->GetOrCreateRef(asset);
  ref->SetParent(bundleRefs_->GetOrCreateRef(bundle));
  // Recorded under the root's own bundle name (the file may carry another name).
  const auto loaded = loaded_.find(bundleName);
  if (loaded != loaded_.end()) {
    if (!loaded->second->LoadedAssets) {
      loaded->second->LoadedAssets = std::make_unique<std::map<std::string, engine::Ref<engine::Object>>>();
    }
    (*loaded->second->LoadedAssets)[assetName] = asset;
  }
  return ref;
}

// Answers from memory and starts no load. An asset is found if it was registered earlier under
// exactly this name and its object still exists; otherwise the caller has to go through LoadAsset.
// Registering it again below gives the result a reference even if the earlier one has been
// dropped.
bool BundleManager::TryGetLoaded(const std::string& bundleName, const std::string& assetName,
                                 AssetLoadResult& result) {
  result = AssetLoadResult::Invalid();
  const auto loaded = loaded_.find(bundleName);
  if (loaded == loaded_.end()) return false;
  engine::AssetBundle* bundle = loaded->second->bundle.Get();
  if (bundle == nullptr) return false;
  if (assetName.empty()) {
    result = AssetLoadResult(bundleRefs_->GetOrCreateRef(bundle));
    return true;
  }
  const auto& assets = loaded->second->LoadedAssets;
  if (!assets) return false;
  const auto found = assets->find(assetName);
  if (found == assets->end() || !found->second) return false;
  TouchLru(bundleName);
  result = AssetLoadResult(RegisterLoadedAsset(bundleName, assetName, found->second.Get(), bundle));
  return true;
}

// Returns at once with a waiter to be polled: Done tells when to look, Result holds the bundle
// reference or the reason for a failure. The path is used for the wait check; the scene that is
// opened is the first one in the bundle. The callbacks write to the waiter, so it should go back
// to the pool after Done.
std::shared_ptr<SceneLoadWaiter> BundleManager::LoadScene(const std::string& scenePath,
                                                          const std::string& bundleName,
                                                          engine::LoadSceneMode mode) {
  std::shared_ptr<SceneLoadWaiter> waiter = WaiterPool().Get();
  if (!PassesWaitCheck(scenePath, bundleName, waiter->Result)) {
    waiter->Done = true;
    return waiter;
  }
  LoadBundle(bundleName, 100, [weak = weak_from_this(), waiter, bundleName, mode](BundleEntry* entry) {
    const std::shared_ptr<BundleManager> self = weak.lock();
    engine::AssetBundle* bundle = entry != nullptr ? entry->bundle.Get() : nullptr;
    if (!self || bundle == nullptr) {
      waiter->Result = AssetLoadResult::Invalid();
      waiter->Done = true;
      return;
    }
    waiter->Result = AssetLoadResult(self->bundleRefs_->GetOrCreateRef(bundle));
    const std::vector<std::string> scenes = bundle->GetAllScenePaths();
    if (scenes.empty()) {
      engine::Console::LogError("no scene in bundle:" + bundleName);
      waiter->Done = true;
      return;
    }
    // The scene is still read from the bundle after this callback ends, so the count stays up
    // until the scene load completes.
    self->RaiseInUse(bundleName);
    std::shared_ptr<engine::SceneLoadOperation> load = engine::LoadSceneAsync(scenes.front(), mode);
    load->AddCompletedHandler([weak, waiter, bundleName](engine::AsyncOperation&) {
      // Set before the root is looked for, so whoever polls the waiter gets an answer even when
      // the root is gone.
      waiter->Done = true;
      if (const std::shared_ptr<BundleManager> live = weak.lock()) live->LowerInUse(bundleName);
    });
  });
  return waiter;
}

void BundleManager::ReleaseSceneWaiter(std::shared_ptr<SceneLoadWaiter> waiter) {
  WaiterPool().Release(std::move(waiter));
}

std::vector<AssetLoadResult> BundleManager::PreloadShaders() {
  std::error_code error;
  if (!std::filesystem::is_regular_file(GetBundlePath(BundleNames::ShaderBundlePath), error)) return {};
  // The callback owns what it writes to and holds the root weakly: a load that completes after this
  // returns (a download) still registers its shaders, and touches nothing of this call's frame.
  auto results = std::make_shared<std::vector<AssetLoadResult>>();
  // Priority 0 makes a load from disk finish inside this call, so the results are filled when they
  // are returned. Their references are what keeps the shader bundle from the sweeps.
  LoadBundle(BundleNames::ShaderBundlePath, 0, [weak = weak_from_this(), results](BundleEntry* entry) {
    const std::shared_ptr<BundleManager> self = weak.lock();
    engine::AssetBundle* bundle = entry != nullptr ? entry->bundle.Get() : nullptr;
    if (!self || bundle == nullptr) {
      engine::Console::LogWarning("preload shader failed.");
      return;
    }
    const engine::TypeInfo* shaderType = engine::TypeRegistry::Instance().Of<engine::Shader>();
    for (const std::string& name : bundle->GetAllAssetNames()) {
      if (!EndsWith(name, BundleNames::ShaderSuffix)) continue;
      if (engine::Object* shader = bundle->LoadAsset(name, shaderType)) {
        results->emplace_back(self->RegisterLoadedAsset(BundleNames::ShaderBundlePath, name, shader, bundle));
      }
    }
  });
  return *results;
}

bool BundleManager::HasAsset(const std::string& assetPath) const {
  return !assetMap_.GetBundleName(assetPath).empty();
}

bool BundleManager::FindAsset(const std::string& assetPath, std::string& bundleName,
                              std::string& assetName) const {
  return assetMap_.Find(assetPath, bundleName, assetName);
}

// An entry without a live bundle counts as unreferenced, which lets the sweeps clear away failed
// loads.
bool BundleManager::HasReferences(const BundleEntry& entry) const {
  engine::AssetBundle* bundle = entry.bundle.Get();
  return bundle != nullptr && bundleRefs_->HasRef(bundle);
}

// Refuses a bundle that is in use but does not look at references; the sweeps check those before
// they call it. Asset references go first, then the bundle's own, then the holds on its
// dependencies, which may thereby become free for a later sweep.
bool BundleManager::UnloadBundle(const std::string& bundleName) {
  const auto loaded = loaded_.find(bundleName);
  if (loaded == loaded_.end() || inUse_.contains(bundleName)) return false;
  // This copy keeps the entry alive after loaded_ lets go of it.
  const std::shared_ptr<BundleEntry> entry = loaded->second;
  if (entry->LoadedAssets) {
    for (auto& [name, asset] : *entry->LoadedAssets) {
      if (engine::Object* object = asset.Get()) assetRefs_->DestroyRef(object);
    }
    entry->LoadedAssets->clear();
  }
  engine::AssetBundle* bundle = entry->bundle.Get();
  if (bundle != nullptr) bundleRefs_->DestroyRef(bundle);
  if (entry->DependencyRefs) entry->DependencyRefs->ReleaseAll();
  entry->DependencyRefs.reset();
  loaded_.erase(loaded);
  if (bundle != nullptr) bundle->Unload(true);
  // Closed after the unload, because the bundle reads from this stream for as long as it exists.
  entry->CloseStream();
  entryPool_.Release(entry);
  if (VerboseLog && !disposing_) {
    engine::Console::Log("<color='yellow'>[unload ab:" + bundleName + "," +
                         std::to_string(engine::Time::GetFrameCount()) + "</color>");
  }
  return true;
}

// True means that a full scan found nothing to unload. With a limit of 2 and five idle bundles,
// two are unloaded and the answer is false; a limit below 1 means none. The LRU cache and the idle
// marks play no part here.
bool BundleManager::UnloadUnused(std::int32_t maxCount) {
  candidates_.clear();
  const std::int32_t frame = engine::Time::GetFrameCount();
  bool scannedAll = true;
  for (const auto& [name, entry] : loaded_) {
    if (maxCount >= 1 && static_cast<std::int32_t>(candidates_.size()) >= maxCount) {
      scannedAll = false;
      break;
    }
    // A fresh bundle is left alone for a while: with MinResidentFrames at 10, one loaded in frame
    // 100 is skipped up to frame 110 and can go from frame 111.
    if (inUse_.contains(name) || frame - entry->LoadFrame <= MinResidentFrames || HasReferences(*entry))
      continue;
    candidates_.push_back(name);
  }
  const bool nothingListed = candidates_.empty();
  // Names are gathered first because UnloadBundle erases from loaded_, which must not happen while
  // it is being walked. The local copy also keeps the list intact should an unload lead to another
  // sweep.
  const std::vector<std::string> names = candidates_;
  candidates_.clear();
  for (const std::string& name : names) {
    try {
      UnloadBundle(name);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
  return scannedAll && nothingListed;
}

void BundleManager::UnloadAll() {
  // One pass is not enough for chained bundles, as a dependency is free only once its users are
  // gone. If a needs b and b needs c, the passes unload a, then b, then c, and the fourth finds
  // nothing and ends the loop. The limit stops it when an unload keeps failing.
  for (std::int32_t pass = 1; pass <= 100; ++pass) {
    if (UnloadUnused(-1)) return;
  }
  engine::Console::LogError("too many unload unued step:100");
}

// A gentler sweep than UnloadUnused: it spares bundles in the LRU cache and those idle for a short
// time, and it stops at a count or a time budget. False means that listed bundles are left and the
// caller should come back soon.
bool BundleManager::TimedSweep(std::int32_t maxCount, float budgetMs) {
  candidates_.clear();
  const std::int32_t frame = engine::Time::GetFrameCount();
  // Gathers up to twice the limit, since some unloads may be refused or fail: a limit of 3 lists
  // up to 6 names. Zero stands for no limit.
  const std::size_t collectLimit = maxCount >= 1 ? static_cast<std::size_t>(maxCount) * 2 : 0;
  for (const auto& [name, entry] : loaded_) {
    if (collectLimit != 0 && candidates_.size() >= collectLimit) break;
    if (frame - entry->LoadFrame <= MinResidentFrames || inUse_.contains(name) || HasReferences(*entry))
      continue;
    try {
      // A name the filter turns down skips the idle wait and the LRU test, as TouchLru does not
      // enter it there.
      if (NameFilter && !NameFilter(name)) {
        candidates_.push_back(name);
        continue;
      }
    } catch (const std::exception& error) {
      // This entry is left for a later step; the others are still swept.
      engine::Console::LogException(error);
      continue;
    }
    if (entry->UnusedSince == 0) entry->UnusedSince = frame;
    // Counted from the sweep that first found the bundle idle: with MinResidentFrames at 10, one
    // marked in frame 200 can go from frame 210, if the cache has let go of it by then.
    if (frame - entry->UnusedSince < MinResidentFrames || lru_->Contains(name)) continue;
    candidates_.push_back(name);
  }
  const std::vector<std::string> names = candidates_;
  candidates_.clear();
  std::int32_t unloaded = 0;
  std::chrono::steady_clock::duration spent{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    try {
      done = UnloadBundle(names[i]);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
    spent += std::chrono::steady_clock::now() - start;
    if (done) ++unloaded;
    // Whole milliseconds are compared, so with a budget of 2 a total of 2.9 ms still passes and 3
    // ms stops the step. The test comes after an unload, so each step tries at least one bundle,
    // however small the budget.
    const auto wholeMs = std::chrono::duration_cast<std::chrono::milliseconds>(spent).count();
    const bool countReached = maxCount >= 1 && unloaded >= maxCount;
    const bool overBudget = budgetMs > 0 && static_cast<float>(wholeMs) > budgetMs;
    // When the last name has just been handled there is nothing left to come back for, so the step
    // counts as finished even at its limit.
    if ((countReached || overBudget) && i + 1 < names.size()) return false;
  }
  return true;
}

// Runs until the root is gone. The shared pointer lives in the inner block and the interval is
// copied out of it, so the task does not keep the root alive while it waits. An unfinished step
// continues in the next frame; a finished one, or one that threw, waits for SweepInterval.
engine::Task BundleManager::BundleSweepTask(std::weak_ptr<BundleManager> root) {
  while (true) {
    bool finished = true;
    float interval = 5.0f;
    {
      const std::shared_ptr<BundleManager> self = root.lock();
      if (!self) co_return;
      try {
        finished = self->TimedSweep(self->MaxUnloadsPerStep, self->StepBudgetMs);
      } catch (const std::exception& error) {
        // One bad step must not end the sweep for the rest of the run.
        engine::Console::LogException(error);
      }
      interval = self->SweepInterval;
    }
    if (finished) {
      co_await engine::WaitForSeconds{interval};
    } else {
      co_await engine::NextFrame{};
    }
  }
}

void BundleManager::OnBundleDownloaded(const std::string& bundleName, AssetLoadStatus status) {
  // The cached paths are dropped before the tracker is told, so any load it starts in response
  // builds its path anew.
  pathCache_.erase(bundleName);
  secondaryPathCache_.erase(bundleName);
  if (waitTracker_) waitTracker_->OnBundleDownloaded(bundleName, status == AssetLoadStatus::Succeed);
}

// Counts and references are cleared first because they would hold bundles back from UnloadAll. The
// flag set above them silences the unload log. The manifest goes after the bundles, and the tables
// are emptied last.
void BundleManager::Dispose() {
  disposing_ = true;
  inUse_.clear();
  assetRefs_->Clear();
  bundleRefs_->Clear();
  UnloadAll();
  if (manifest_) manifest_->Unload();
  manifest_.reset();
  loaded_.clear();
  pathCache_.clear();
  secondaryPathCache_.clear();
  // Groups that are still waiting go together with their stored actions; an op that completes
  // later finds its group gone and does nothing for it.
  activeGroups_.clear();
}

}  // namespace club
