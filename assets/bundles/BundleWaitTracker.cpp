/*
 * Decides whether an asset path can be loaded now and, if not, tracks the bundles it still lacks.
 * GetStatusOrWait checks the bundle with its dependencies and files one shared waiter under the
 * path and under every missing bundle. OnBundleDownloaded later finds the waiters by bundle,
 * advances them, and moves a finished path to the ready set if nothing failed.
 */
#include "assets/bundles/BundleWaitTracker.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

#include "assets/bundles/BundleManager.h"
#include "platform/engine/Console.h"

namespace club {

void BundleWaiter::AddDoneCallback(const PathCallback& callback) {
  if (IsDone()) {
    if (callback) callback(path_);
    return;
  }
  done_.Add(callback);
}

// With pending {a, b}, the arrival of a runs the progress callbacks and returns false; b then runs
// progress, then done, and returns true. One failure marks the waiter for good unless Reset is
// called.
bool BundleWaiter::OnBundleArrived(const std::string& bundleName, bool success) {
  if (!success) failed = true;
  pending.erase(bundleName);
  progress_.Invoke(bundleName);
  if (!IsDone()) return false;
  done_.Invoke(path_);
  // Cleared so that a repeated arrival cannot run the done callbacks twice.
  done_.Clear();
  return true;
}

AssetLoadStatus BundleWaitTracker::CheckOnDisk(const std::string& bundleName) {
  std::error_code error;
  // The error_code overload does not throw; a path that cannot be examined counts as not on disk.
  if (std::filesystem::is_regular_file(owner_.GetBundlePath(bundleName), error))
    return AssetLoadStatus::Succeed;
  const std::vector<std::string> names = owner_.GetAllBundleNames();
  return std::find(names.begin(), names.end(), bundleName) != names.end() ? AssetLoadStatus::WaitDownload
                                                                          : AssetLoadStatus::NotExist;
}

AssetLoadStatus BundleWaitTracker::GetStatus(const std::string& bundleName) {
  const auto cached = statuses_.find(bundleName);
  if (cached != statuses_.end()) return cached->second;
  const AssetLoadStatus status = Checker ? Checker(bundleName, owner_.FolderName()) : CheckOnDisk(bundleName);
  // NotExist and WaitDownload are cached too, so a file that appears by other means goes unnoticed
  // until OnBundleDownloaded updates the entry.
  statuses_.emplace(bundleName, status);
  return status;
}

// If the bundle is on disk, dependency x is WaitDownload and y is Succeed, the result is
// WaitDownload and missing is {x}. Both sets are cleared first because the tracker reuses them
// between calls.
AssetLoadStatus BundleWaitTracker::CheckWithDependencies(const std::string& bundleName,
                                                         std::set<std::string>& missing) {
  dependencies_.clear();
  missing.clear();
  AssetLoadStatus result = GetStatus(bundleName);
  if (result != AssetLoadStatus::Succeed) missing.insert(bundleName);
  std::vector<std::string> ordered;
  try {
    owner_.CollectDependencies(bundleName, dependencies_);
    ordered = owner_.GetDependencies(bundleName);
  } catch (const std::exception& error) {
    // A name the manifest does not list cannot be had.
    engine::Console::LogError(error.what());
    missing.clear();
    return AssetLoadStatus::NotExist;
  }
  // In the manifest's order, so that the last failing dependency met decides.
  for (const std::string& dependency : ordered) {
    if (!dependencies_.contains(dependency)) continue;
    const AssetLoadStatus status = GetStatus(dependency);
    if (status == AssetLoadStatus::Succeed) continue;
    if (status == AssetLoadStatus::WaitDownload) missing.insert(dependency);
    result = status;
  }
  return result;
}

AssetLoadStatus BundleWaitTracker::GetStatusOrWait(const std::string& path, const std::string& bundleName) {
  if (ready_.contains(path)) return AssetLoadStatus::Succeed;
  // The existing waiter is kept, so callbacks already added to it stay attached and the
  // dependencies are not walked again.
  if (waitersByPath_.contains(path)) return AssetLoadStatus::WaitDownload;
  const AssetLoadStatus status = CheckWithDependencies(bundleName, missing_);
  if (status != AssetLoadStatus::WaitDownload) return status;
  auto waiter = std::make_shared<BundleWaiter>(path);
  // Copied, since missing_ is overwritten by the next check. The pending set shrinks with each
  // arrival while all keeps the full list.
  waiter->pending = missing_;
  waiter->all = missing_;
  waitersByPath_[path] = waiter;
  for (const std::string& name : missing_) waitersByBundle_[name].insert(waiter);
  return AssetLoadStatus::WaitDownload;
}

std::shared_ptr<BundleWaiter> BundleWaitTracker::GetWaiter(const std::string& path) const {
  const auto found = waitersByPath_.find(path);
  return found == waitersByPath_.end() ? nullptr : found->second;
}

void BundleWaitTracker::OnBundleDownloaded(const std::string& bundleName, bool success) {
  const auto found = waitersByBundle_.find(bundleName);
  if (found == waitersByBundle_.end()) return;
  if (success) {
    statuses_[bundleName] = AssetLoadStatus::Succeed;
  } else {
    statuses_.erase(bundleName);
  }
  // Moved out and erased before any waiter runs: a callback may ask for another path and so change
  // waitersByBundle_ during the loop. The moved set also keeps the waiters alive.
  const std::set<std::shared_ptr<BundleWaiter>> waiters = std::move(found->second);
  waitersByBundle_.erase(found);
  for (const std::shared_ptr<BundleWaiter>& waiter : waiters) {
    if (!waiter->OnBundleArrived(bundleName, success)) continue;
    // A path whose download failed is asked again next time, never taken for ready.
    if (!waiter->failed) ready_.insert(waiter->Path());
    waitersByPath_.erase(waiter->Path());
  }
}

}  // namespace club
