#include "platform/engine/web/WebTransfers.h"

#include <stdexcept>

#include "platform/engine/Player.h"
#include "platform/engine/web/CurlCommon.h"
#include "platform/engine/web/WebRequest.h"

namespace engine::detail {
namespace {

std::shared_ptr<WebTransfers>& CurrentSlot() {
  static std::shared_ptr<WebTransfers> current;
  return current;
}

}  // namespace

std::shared_ptr<WebTransfers> WebTransfers::Existing() {
  std::shared_ptr<WebTransfers>& slot = CurrentSlot();
  // The phase handler dies with its player's frame loop, and with it the token: then the transfers
  // in the slot belong to a player that is gone.
  if (slot && !slot->handlerAlive_.expired()) return slot;
  return nullptr;
}

std::shared_ptr<WebTransfers> WebTransfers::ForCurrentPlayer() {
  if (auto existing = Existing()) return existing;
  Player* player = Player::Current();
  if (player == nullptr) throw std::logic_error("web requests need a running player");
  auto transfers = std::make_shared<WebTransfers>();
  auto token = std::make_shared<int>(0);
  transfers->handlerAlive_ = token;
  std::weak_ptr<WebTransfers> weak = transfers;
  player->AddPhaseHandler(FramePhase::Completions, [weak, token] {
    if (auto self = weak.lock()) self->Pump();
  });
  CurrentSlot() = transfers;
  return transfers;
}

WebTransfers::WebTransfers() {
  EnsureCurlGlobal();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw std::runtime_error("libcurl cannot make a transfer set");
}

WebTransfers::~WebTransfers() {
  // Requests hold this object while in flight, so only retired handles can be left.
  FreeRetired();
  curl_multi_cleanup(multi_);
}

void WebTransfers::Add(WebRequest* request, CURL* easy) {
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
    throw std::runtime_error("libcurl refused the transfer");
  active_[easy] = request;
}

void WebTransfers::Remove(CURL* easy, curl_slist* headers) {
  active_.erase(easy);
  retired_.emplace_back(easy, headers);
  if (!inPerform_) FreeRetired();
}

void WebTransfers::FreeRetired() {
  for (auto [easy, headers] : retired_) {
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
  retired_.clear();
}

void WebTransfers::Pump() {
  if (active_.empty()) return;
  // Keep every request alive while curl calls into it, whatever its handler does.
  std::vector<std::shared_ptr<WebRequest>> holding;
  holding.reserve(active_.size());
  for (auto& [easy, request] : active_) holding.push_back(request->shared_from_this());

  int running = 0;
  inPerform_ = true;
  curl_multi_perform(multi_, &running);
  inPerform_ = false;
  FreeRetired();

  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = active_.find(message->easy_handle);
    if (it == active_.end()) continue;
    WebRequest* request = it->second;
    request->Finish(message->data.result);  // removes the handle from active_
  }
}

}  // namespace engine::detail
