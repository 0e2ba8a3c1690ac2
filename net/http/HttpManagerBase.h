/*
 * Forwards the channel calls of a manager to one registry, which holds the default and the named
 * channels. A derived manager is left with opening, closing, sending and creating its default
 * channel.
 */
#pragma once

#include <memory>
#include <string>

#include "net/http/HttpChannel.h"
#include "net/http/HttpChannelRegistry.h"
#include "net/http/IHttpManager.h"

namespace club {

// What both HTTP managers share: the default and named channels, and delivering their finished
// responses on the main thread.
class HttpManagerBase : public IHttpManager {
 public:
  void DispatchAll() override { channels_.DispatchAll(); }

  void SetDefaultChannel(std::shared_ptr<HttpChannel> channel) {
    channels_.SetDefaultChannel(std::move(channel));
  }
  const std::shared_ptr<HttpChannel>& DefaultChannel() const { return channels_.DefaultChannel(); }
  // The typed lookups check the real type at run time: a channel that is not a Channel comes back
  // as null, so callers test the result.
  template <typename Channel>
  std::shared_ptr<Channel> DefaultChannel() const {
    return std::dynamic_pointer_cast<Channel>(channels_.DefaultChannel());
  }
  void AddChannel(const std::string& name, std::shared_ptr<HttpChannel> channel) {
    channels_.AddChannel(name, std::move(channel));
  }
  void RemoveChannel(const std::string& name) { channels_.RemoveChannel(name); }
  std::shared_ptr<HttpChannel> GetChannel(const std::string& name) const {
    return channels_.GetChannel(name);
  }
  template <typename Channel>
  std::shared_ptr<Channel> GetChannel(const std::string& name) const {
    return std::dynamic_pointer_cast<Channel>(channels_.GetChannel(name));
  }

 protected:
  HttpManagerBase() = default;

  // Gets this while the derived manager is not yet built, so the registry's constructor must not
  // call the manager's virtual methods.
  HttpChannelRegistry channels_{this};
};

}  // namespace club
