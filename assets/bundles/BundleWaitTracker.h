#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "assets/loaders/AssetLoadResult.h"
#include "assets/loaders/CallbackList.h"

namespace club {

class BundleManager;

// Whether a bundle is on the device (Succeed), cannot be had (NotExist) or is still to come
// (WaitDownload); arguments are the bundle name and the root's folder name.
using BundleStatusChecker =
    std::function<AssetLoadStatus(const std::string& bundleName, const std::string& rootFolderName)>;

// Waits for the bundles that one asset path still lacks. Done when nothing is pending; a failed
// arrival still counts as arrived and sets `failed`. Also a step-wise wait. Main thread only.
class BundleWaiter {
 public:
  using PathCallback = Delegate<void(const std::string&)>;

  explicit BundleWaiter(std::string path) : path_(std::move(path)) {}

  // Called at once (with the path) when nothing is pending.
  void AddDoneCallback(const PathCallback& callback);
  void RemoveDoneCallback(const PathCallback& callback) { done_.Remove(callback); }
  void AddProgressCallback(const PathCallback& callback) { progress_.Add(callback); }
  void RemoveProgressCallback(const PathCallback& callback) { progress_.Remove(callback); }
  // Removes the bundle from pending; true when nothing is pending any more.
  bool OnBundleArrived(const std::string& bundleName, bool success);

  bool IsDone() const { return pending.empty(); }
  bool KeepWaiting() const { return !IsDone(); }
  void Reset() { failed = false; }
  const std::string& Path() const { return path_; }

  std::set<std::string> pending;
  std::set<std::string> all;
  bool failed = false;

 private:
  std::string path_;
  CallbackList<const std::string&, PathCallback> done_;
  CallbackList<const std::string&, PathCallback> progress_;
};

// One per download-on-demand bundle root: the download status of bundles with their
// dependencies, and one waiter per asset path that still waits. Main thread only.
class BundleWaitTracker {
 public:
  explicit BundleWaitTracker(BundleManager& owner, BundleStatusChecker checker = {})
      : owner_(owner), Checker(std::move(checker)) {}

  // Cached; on a miss the checker answers (without one, the root's own file test: the file is
  // there, or the manifest lists the bundle and it can come, or it does not exist).
  AssetLoadStatus GetStatus(const std::string& bundleName);
  // The bundle's status, or that of the last failing dependency; `missing` gets what must come.
  AssetLoadStatus CheckWithDependencies(const std::string& bundleName, std::set<std::string>& missing);
  // Makes a waiter for the path when something must be downloaded.
  AssetLoadStatus GetStatusOrWait(const std::string& path, const std::string& bundleName);
  std::shared_ptr<BundleWaiter> GetWaiter(const std::string& path) const;
  // Advances the bundle's waiters. A failed download leaves no cached status behind, so the next
  // ask checks again instead of taking the bundle for present.
  void OnBundleDownloaded(const std::string& bundleName, bool success);

  bool IsReady(const std::string& path) const { return ready_.contains(path); }

 private:
  BundleManager& owner_;

 public:
  BundleStatusChecker Checker;

 private:
  AssetLoadStatus CheckOnDisk(const std::string& bundleName);

  std::map<std::string, AssetLoadStatus> statuses_;
  std::set<std::string> ready_;
  std::map<std::string, std::set<std::shared_ptr<BundleWaiter>>> waitersByBundle_;
  std::map<std::string, std::shared_ptr<BundleWaiter>> waitersByPath_;
  std::set<std::string> dependencies_;
  std::set<std::string> missing_;
};

}  // namespace club
