#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Task.h"
#include "core/events/SystemDelegates.h"

namespace club {

// The web video cache (single instance): downloads a video once per URL for the life of the
// installation, to "<persistent data>/<md5 of the URL>.mp4", and tells the callers the file's
// bare name (the 32 hex digits) so that they can play it from local storage. Only the callbacks
// of downloads under way are kept in memory. A download that fails, is empty or cannot be written
// answers its callers with an empty name (the failure is logged once), so that no caller waits for
// ever, and the next request for the URL tries again. Main thread
// only; downloads run as tasks on the manager's own object.
class LoadWebVideoMgr : public TessorEngine::Utility::MonoBehaviourSingle<LoadWebVideoMgr> {
 public:
  using NameCallback = System::Action_string;

  // The largest video a server can make the client store: the clips are short (adverts, intros,
  // tutorials). The body goes straight to a temporary file beside the cache file, never into
  // memory, and reaches its cache name (renamed, after fsync) only when whole.
  static constexpr std::uint64_t kMaxVideoBytes = 256ull * 1024 * 1024;

  // Calls back with the URL's file name at once (before returning) when the file exists, else
  // once it has been downloaded and written; with an empty name when it could not be had. An empty
  // callback is skipped; the download still runs.
  void LoadVideo(const std::string& url, const NameCallback& callback);
  static void S_LoadVideo(const std::string& url, const NameCallback& callback);

  // The persistent data folder itself, made when missing.
  static std::filesystem::path VideoFolder();
  // The MD5 of the URL's UTF-8 bytes as 32 lower-case hex digits.
  static std::string UrlFileName(const std::string& url);
  // The URL's file: "<folder>/<name>.mp4".
  static std::filesystem::path FilePath(const std::string& url);

  bool IsDownloading(const std::string& url) const { return waiting_.contains(url); }

 protected:
  void OnInit() override;
  void OnRelease() override;

 private:
  engine::Task DownloadRoutine(std::string url);
  // Answers every caller waiting for the URL with the name ("" when the file could not be had).
  void DeliverWaiters(const std::string& url, const std::string& name);
  void DropWaiters(const std::string& url, const std::string& reason);

  std::map<std::string, std::vector<NameCallback>> waiting_;
};

}  // namespace club
