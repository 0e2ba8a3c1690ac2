#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include <curl/curl.h>

namespace engine {
class WebRequest;
}

namespace engine::detail {

// The transfers of the current player's web requests: one curl multi handle (which also keeps
// connections alive between requests), advanced by a handler at the start of every completion
// phase. A new player gets a fresh one on its first request. Main thread only.
class WebTransfers {
 public:
  static std::shared_ptr<WebTransfers> ForCurrentPlayer();
  // Without creating one: null when no request was sent under the current player.
  static std::shared_ptr<WebTransfers> Existing();

  WebTransfers();
  WebTransfers(const WebTransfers&) = delete;
  WebTransfers& operator=(const WebTransfers&) = delete;
  ~WebTransfers();

  void Add(WebRequest* request, CURL* easy);
  // Takes the handle back (and frees it with its header list); safe inside the transfer callbacks,
  // where the freeing waits until the transfers have returned.
  void Remove(CURL* easy, curl_slist* headers);
  void Pump();
  std::size_t GetActiveCount() const { return active_.size(); }

 private:
  void FreeRetired();

  CURLM* multi_ = nullptr;
  std::map<CURL*, WebRequest*> active_;
  std::vector<std::pair<CURL*, curl_slist*>> retired_;
  bool inPerform_ = false;
  std::weak_ptr<void> handlerAlive_;
};

}  // namespace engine::detail
