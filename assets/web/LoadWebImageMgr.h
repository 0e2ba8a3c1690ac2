#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/web/WebImageEntry.h"
#include "core/app/MonoBehaviourSingle.h"
#include "platform/bridge/Callback.h"
#include "platform/engine/Task.h"
#include "platform/engine/assets/Texture2D.h"

namespace club {

// The web image cache (single instance; released at quit): image URLs become textures, kept in
// memory and shared by use count among the widgets that show them, and kept as files in
// "<persistent data>/pics/<md5 of the URL>.png" so that later requests, also in later runs, read
// the file instead of the network. A cached file that does not decode is removed and fetched
// again. Main thread only; the loads run as tasks on the manager's own object.
class LoadWebImageMgr : public TessorEngine::Utility::MonoBehaviourSingle<LoadWebImageMgr> {
 public:
  // Receives a URL's texture; null when its load failed (the waiters of a URL are all told, and a
  // later request loads it again).
  struct TextureCallback : bridge::Callback<void(engine::Texture2D*)> {
    using Callback::Callback;
  };

  static constexpr std::int32_t DefaultCacheLimit = 20;
  static constexpr std::int32_t SweepInterval = 900;

  // Hands the URL's texture to the callback at once when the cache holds it, else after the
  // load; every texture handed out counts one use, to be given back with ReleaseImage. A
  // callback already waiting for the URL is not added twice. An empty callback takes no use.
  void LoadImage(const std::string& url, const TextureCallback& callback);
  // Gives back one use of the texture; the last use destroys it (the entry stays until a sweep).
  void ReleaseImage(const engine::Texture* texture);
  // Destroys the textures that nobody uses (entries and counts stay), then unloads unused assets.
  void ReleaseAll();
  // Fills the disk cache, one URL after another, for the URLs whose file is missing; the bytes
  // are stored as the server sent them. Nothing for no array.
  void PreLoadImage(std::optional<std::vector<std::string>> urls);
  // Loads the URL into the memory cache with no user; nothing when it is empty or has an entry.
  void RreLoadImageToDic(const std::string& url);
  // Whether the URL's file is in the pics folder.
  bool ExistsFile(const std::string& url);

  static void S_PreLoadImage(std::optional<std::vector<std::string>> urls);
  static void S_RreLoadImageToDic(const std::string& url);
  static bool S_ExistsFile(const std::string& url);

  // One step of the sweep: every 901st call, when the cache holds more entries than its limit,
  // the entries nobody uses are emptied and removed. The engine calls it once a frame.
  void LateUpdate() override;

  // 10 up to 2048 MB of system memory, 15 up to 4096 MB, 25 above.
  void SetCacheLimitByMemory();
  std::int32_t GetCacheLimit() const noexcept { return cacheLimit_; }
  // The calls of LateUpdate since the last sweep.
  std::int32_t GetFrameCounter() const noexcept { return frameCounter_; }

  // "<persistent data>/pics", made when missing.
  static std::filesystem::path PicsFolder();
  // The MD5 of the URL's UTF-8 bytes as 32 lower-case hex digits.
  static std::string UrlFileName(const std::string& url);
  // The URL's file in the pics folder.
  static std::filesystem::path FilePath(const std::string& url);

  const std::map<std::string, WebImageEntry>& GetCache() const noexcept { return cache_; }
  // Whether a load of the URL is under way (it has a waiting list).
  bool IsLoading(const std::string& url) const { return waiting_.contains(url); }

 protected:
  void OnInit() override;

 private:
  engine::Task LoadRoutine(std::string url);
  engine::Task PreLoadRoutine(std::vector<std::string> urls);
  engine::Task DownloadToDisk(std::string url);
  void StoreEntry(const std::string& url, engine::Texture2D* texture);
  // Calls the URL's waiters with a use of its entry's texture (none when it has none) and drops
  // the waiting list.
  void DeliverWaiters(const std::string& url);
  static bool SaveFile(const std::string& url, const std::vector<std::uint8_t>& bytes);

  std::map<std::string, WebImageEntry> cache_;
  std::map<std::string, std::vector<TextureCallback>> waiting_;
  std::int32_t cacheLimit_ = DefaultCacheLimit;
  std::int32_t frameCounter_ = 0;
  std::vector<std::string> swept_;
};

}  // namespace club
