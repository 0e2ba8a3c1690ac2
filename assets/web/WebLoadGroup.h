#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/loaders/AssetLoadRequest.h"
#include "assets/caches/AssetRefManager.h"
#include "assets/caches/TwoLevelLru.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

// One cached download of a web group.
struct WebCacheEntry {
  engine::Ref<engine::Object> object;
  // Frame at which a sweep first found it unreferenced; 0: not seen unused.
  std::int32_t unusedSince = 0;
};

// Downloads for the asset loader: each URL once however many requests wait for it, turned into a
// texture or a text asset (any other type gets the raw bytes in "__webBytes"), cached under its
// URL with a counted reference, and freed by the sweep when nobody holds it after a grace period
// unless the URL is among the recently re-used ones. Made by Create. Main thread only.
class WebLoadGroup : public std::enable_shared_from_this<WebLoadGroup> {
 public:
  // Frames an unreferenced object stays cached, and seconds between two sweeps of the task.
  static constexpr std::int32_t UnusedFrames = 30;
  static constexpr float SweepSeconds = 30.0f;

  // Downloads run as tasks on `host` (the loader).
  static std::shared_ptr<WebLoadGroup> Create(std::string name, engine::MonoBehaviour* host);
  WebLoadGroup(const WebLoadGroup&) = delete;
  WebLoadGroup& operator=(const WebLoadGroup&) = delete;

  // A new recency list and an empty cache (cached objects are not destroyed).
  void SetCapacity(std::int32_t capacity);
  void Load(const AssetLoadRequestPtr& request);
  void Sweep(bool force);
  // Forgets the URL's object and destroys it.
  void Remove(const std::string& url);
  // Sweep(false) every SweepSeconds, for ever.
  static engine::Task SweepTask(std::weak_ptr<WebLoadGroup> group);

  const std::string& Name() const { return name_; }
  AssetRefManager& Refs() { return *refs_; }
  TwoLevelLru& Lru() { return *lru_; }
  const std::map<std::string, WebCacheEntry>& Cache() const { return cache_; }
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  WebLoadGroup(std::string name, engine::MonoBehaviour* host);
  static engine::Task DownloadTask(std::weak_ptr<WebLoadGroup> group,
                                   std::shared_ptr<engine::WebRequest> request);
  void OnDownloaded(engine::WebRequest& request);
  engine::Object* Convert(const AssetLoadRequest& first, engine::WebRequest& request);
  static void FinishFailed(const AssetLoadRequestPtr& request);

  std::string name_;
  engine::Ref<engine::MonoBehaviour> host_;
  std::shared_ptr<AssetRefManager> refs_;
  std::map<std::string, WebCacheEntry> cache_;
  std::map<std::string, std::vector<AssetLoadRequestPtr>> pending_;
  std::unique_ptr<TwoLevelLru> lru_;
  std::vector<std::string> scratch_;
};

}  // namespace club
