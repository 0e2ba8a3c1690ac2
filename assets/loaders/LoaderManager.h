#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/loaders/BaseLoader.h"
#include "assets/loaders/LoaderTypes.h"
#include "platform/engine/MonoBehaviour.h"

namespace club {

class LoaderGroup;

// Hands out one loader per path for the whole run, so that every request of a path shares one
// load. At most MaxRunning load routines run at once; new loaders beyond that wait, the highest
// asset type and then the most recent request first. Finished loaders stay until their count lets
// them go; a requester of a finished path is called back one frame later. The manager is
// registered as "LoaderManager" in the app facade on first use of Instance. Main thread only.
class LoaderManager : public engine::MonoBehaviour {
 public:
  static constexpr std::int32_t MaxRunning = 10;
  // The error of loaders that were still loading when the manager went away.
  static constexpr const char* ShutdownError = "LoaderManager shut down";

  // The manager registered as "LoaderManager". The first call registers it when nothing is
  // registered (a persistent scene object "LoaderManager" carrying it); later calls only look it
  // up, so after the app's managers were shut down it is null (and the registry's error logged).
  static LoaderManager* Instance();

  // The path's loader, or null for an empty path. The callback runs once the load finished (after
  // the manager's own bookkeeping), or one frame later when it had finished already.
  LoaderPtr Load(const std::string& path, LoaderCallback callback, bool unloadAllOnRelease,
                 club::AssetType assetType, LoadSourceType loadSource, bool fromWeb);
  // A new group of the paths (see LoaderGroup::Create).
  std::shared_ptr<LoaderGroup> LoadGroup(const std::vector<std::string>& paths, LoaderGroupCallback callback,
                                         bool unloadAllOnRelease, club::AssetType assetType,
                                         LoadSourceType loadSource, bool fromWeb,
                                         std::optional<std::vector<std::any>> args = std::nullopt);
  // Out of the finished list when it is there, its count is below 1 and it may be released.
  void RemoveFinished(const LoaderPtr& loader);

  const std::vector<LoaderPtr>& Waiting() const noexcept { return waiting_; }
  const std::vector<LoaderPtr>& Running() const noexcept { return running_; }
  const std::vector<LoaderPtr>& Finished() const noexcept { return finished_; }
  bool IsShutDown() const noexcept { return shutDown_; }

  // The shutdown of the registry: loads still in progress end with ShutdownError (their
  // requesters and groups are called), and the lists are emptied.
  void Shutdown();

  // Tests: the next Instance registers a new manager again.
  static void ResetForTests() { registered_ = false; }

 protected:
  void OnDestroy() override;

 private:
  LoaderPtr GetOrCreate(const std::string& path, bool unloadAllOnRelease, LoadSourceType loadSource,
                        bool fromWeb);
  LoaderPtr Find(const std::string& path) const;
  void OnLoaderFinished(BaseLoader* loader);
  void StartLoad(const LoaderPtr& loader);
  static bool WaitsLonger(const LoaderPtr& a, const LoaderPtr& b);
  static engine::Task DeliverNextFrame(LoaderPtr loader, LoaderCallback callback);
  static LoaderManager* Register();

  std::vector<LoaderPtr> waiting_;
  std::vector<LoaderPtr> running_;
  std::vector<LoaderPtr> finished_;
  // Every loader of the three lists by its path (one loader per path), for the look-up of a request.
  std::unordered_map<std::string, LoaderPtr> byPath_;
  std::int64_t nextSequence_ = 0;
  bool shutDown_ = false;

  static inline bool registered_ = false;
};

}  // namespace club
