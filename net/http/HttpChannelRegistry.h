#pragma once

#include <map>
#include <memory>
#include <string>

#include "net/http/HttpChannel.h"

namespace club {

class IHttpManager;

// The default and the named channels of one manager (both managers keep theirs the same way).
// Main thread only.
class HttpChannelRegistry {
 public:
  explicit HttpChannelRegistry(IHttpManager* owner) : owner_(owner) {}

  // The old default channel is cleared and detached; the new one is adopted.
  void SetDefaultChannel(std::shared_ptr<HttpChannel> channel);
  const std::shared_ptr<HttpChannel>& DefaultChannel() const { return default_; }
  // Adopts the channel under a free name; a taken name leaves everything as it was.
  void AddChannel(const std::string& name, std::shared_ptr<HttpChannel> channel);
  void RemoveChannel(const std::string& name);
  std::shared_ptr<HttpChannel> GetChannel(const std::string& name) const;

  // The default channel first, then the named ones in name order.
  void DispatchAll();
  void ClearAll();
  // Clears and detaches every channel (the manager goes away).
  void DetachAll();

 private:
  IHttpManager* owner_;
  std::shared_ptr<HttpChannel> default_;
  std::map<std::string, std::shared_ptr<HttpChannel>> named_;
};

}  // namespace club
