#pragma once

#include <memory>

namespace club {

class HttpChannel;
class HttpRequest;

// Performs the requests of the channels it owns and hands each response back to its channel.
// Users open it, call DispatchAll once per frame on the main thread and close it at the end.
class IHttpManager {
 public:
  virtual ~IHttpManager() = default;
  // Queues the request (called by a channel or by the last filter of its chain).
  virtual void Send(const std::shared_ptr<HttpChannel>& channel,
                    const std::shared_ptr<HttpRequest>& request) = 0;
  virtual void Open() = 0;
  // Main thread: delivers the finished responses of every channel.
  virtual void DispatchAll() = 0;
  virtual void Close() = 0;
  virtual void CreateDefaultChannel() = 0;
};

}  // namespace club
