#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "net/socket/IPEndPoint.h"

namespace club {

// Name resolution for the socket clients: a blocking look-up run on a thread of its own, waited for
// with a time-out and a stop token. A look-up that has not returned by then keeps running until the
// system resolver gives up, held by the ThreadReaper; nobody waits for it.
class HostResolver {
 public:
  using Function = std::function<std::vector<IPAddress>(const std::string& host)>;

  enum class Status { Done, TimedOut, Stopped, Failed };
  struct Outcome {
    Status status = Status::Failed;
    std::vector<IPAddress> addresses;
    std::string error;
  };

  // The system look-up (getaddrinfo, IPv4 and IPv6). Names under the reserved ".invalid" domain
  // fail at once without a query, and so does a name holding a zero byte. Throws
  // SocketException(HostNotFound) when the name is unknown.
  static std::vector<IPAddress> Resolve(const std::string& host);

  // Runs function(host) on a new thread and waits at most timeout, or until stop is requested.
  static Outcome ResolveWithin(const Function& function, const std::string& host,
                               std::chrono::milliseconds timeout, std::stop_token stop);
};

}  // namespace club
