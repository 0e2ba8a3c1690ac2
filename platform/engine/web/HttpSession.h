#pragma once

#include <memory>

namespace engine {

// What blocking requests of one client share, from any number of threads at once: the cookie
// store (cookies that answers set go with later requests to the same site) and the connection
// cache (keep-alive across requests). Thread-safe.
class HttpSession {
 public:
  HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;
  ~HttpSession();

  // The curl share handle (for BlockingHttp).
  void* GetShareHandle() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
