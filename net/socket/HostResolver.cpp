/*
 * Looks up host names and limits how long a caller waits for the answer. Resolve blocks in
 * getaddrinfo and reports failure by throwing, while ResolveWithin runs a given look-up on a
 * separate thread and turns its result or exception into an Outcome. The two threads share a
 * Pending record that each of them keeps alive, so an answer that comes after the caller has left
 * still has a place to go.
 */
#include "net/socket/HostResolver.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include <netdb.h>

#include "core/thread/WorkerThread.h"
#include "net/socket/SocketError.h"

namespace club {

namespace {

// RFC 6761: resolvers answer names under "invalid" negatively without asking anyone.
bool IsReservedInvalidName(std::string host) {
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!host.empty() && host.back() == '.') host.pop_back();
  const std::string suffix = ".invalid";
  // The suffix includes its dot: "Foo.Invalid." becomes "foo.invalid" and matches, "notinvalid"
  // does not.
  return host == "invalid" || (host.size() > suffix.size() && host.ends_with(suffix));
}

struct AddrInfoFree {
  void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// The mutex guards finished and outcome. The condition variable is the _any kind because only that
// one can wait with a stop token.
struct Pending {
  std::mutex mutex;
  std::condition_variable_any done;
  bool finished = false;
  HostResolver::Outcome outcome;
};

}  // namespace

std::vector<IPAddress> HostResolver::Resolve(const std::string& host) {
  if (host.empty() || IsReservedInvalidName(host)) {
    throw SocketException(SocketError::HostNotFound, "No such host is known: " + host);
  }
  // The system look-up reads the name up to its first zero byte ("127.0.0.1\0evil" would reach
  // 127.0.0.1): refused.
  if (host.find('\0') != std::string::npos) {
    throw SocketException(SocketError::HostNotFound, "No such host is known: the name holds a zero byte");
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  const std::unique_ptr<addrinfo, AddrInfoFree> list(found);
  if (status != 0) {
    throw SocketException(SocketError::HostNotFound, std::string(gai_strerror(status)) + ": " + host);
  }
  std::vector<IPAddress> addresses;
  // Entries that are neither IPv4 nor IPv6 are skipped, so the result can be empty even though the
  // look-up succeeded. The system's order is kept.
  for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
    if (auto address = IPAddress::FromSockaddr(entry->ai_addr)) addresses.push_back(*address);
  }
  return addresses;
}

HostResolver::Outcome HostResolver::ResolveWithin(const Function& function, const std::string& host,
                                                  std::chrono::milliseconds timeout, std::stop_token stop) {
  auto pending = std::make_shared<Pending>();
  // Everything is captured by value, since the thread may still run after this call has returned.
  WorkerThread lookUp("resolve " + host, [pending, function, host](std::stop_token) {
    Outcome outcome;
    try {
      outcome.addresses = function(host);
      outcome.status = Status::Done;
    } catch (const std::exception& error) {
      outcome.status = Status::Failed;
      outcome.error = error.what();
    }
    {
      const std::lock_guard lock(pending->mutex);
      pending->outcome = std::move(outcome);
      pending->finished = true;
    }
    pending->done.notify_all();
  });
  Outcome result;
  {
    std::unique_lock lock(pending->mutex);
    // The predicate catches an answer that came before the wait began and ignores spurious
    // wake-ups. It also decides the result on a stop or time-out, so an answer already there wins
    // over both.
    if (pending->done.wait_for(lock, stop, timeout, [&] { return pending->finished; })) {
      result = pending->outcome;
    } else {
      result.status = stop.stop_requested() ? Status::Stopped : Status::TimedOut;
    }
  }
  // A look-up that has answered ends at once and is joined; one that has not is left to the reaper.
  if (result.status == Status::Done || result.status == Status::Failed) {
    lookUp.WaitFinished(std::chrono::milliseconds(100));
  }
  lookUp.Release();
  return result;
}

}  // namespace club
