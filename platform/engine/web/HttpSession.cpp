/*
 * Sets up one curl share object through which attached handles use the same cookies, DNS results,
 * TLS sessions and connections. Curl calls Lock and Unlock around its use of that data, and both
 * pick the mutex by the kind of data. State sits behind a pointer, so the mutex address given to
 * curl stays put.
 */
#include "platform/engine/web/HttpSession.h"

#include <mutex>
#include <stdexcept>

#include <curl/curl.h>

#include "platform/engine/web/CurlCommon.h"

namespace engine {

struct HttpSession::State {
  CURLSH* share = nullptr;
  // One lock per kind of shared data, as curl asks.
  std::mutex locks[CURL_LOCK_DATA_LAST];
};

namespace {

void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<std::mutex*>(user)[data].lock();
}

void Unlock(CURL*, curl_lock_data data, void* user) {
  static_cast<std::mutex*>(user)[data].unlock();
}

}  // namespace

HttpSession::HttpSession() : state_(std::make_unique<State>()) {
  detail::EnsureCurlGlobal();
  state_->share = curl_share_init();
  if (state_->share == nullptr) throw std::runtime_error("libcurl cannot make a shared session");
  curl_share_setopt(state_->share, CURLSHOPT_LOCKFUNC, &Lock);
  curl_share_setopt(state_->share, CURLSHOPT_UNLOCKFUNC, &Unlock);
  curl_share_setopt(state_->share, CURLSHOPT_USERDATA, state_->locks);
  curl_share_setopt(state_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(state_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(state_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_share_setopt(state_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

// Members are destroyed after this body, so the mutexes outlive the cleanup, which may still lock.
// Handles must let go of the share first, as curl refuses to free one in use.
HttpSession::~HttpSession() {
  curl_share_cleanup(state_->share);
}

void* HttpSession::GetShareHandle() const {
  return state_->share;
}

}  // namespace engine
