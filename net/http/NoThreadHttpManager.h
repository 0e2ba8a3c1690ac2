#pragma once

#include <deque>
#include <memory>
#include <string>

#include "net/http/HttpChannel.h"
#include "net/http/HttpChannelRegistry.h"
#include "net/http/HttpTask.h"
#include "net/http/IHttpManager.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class WebRequest;
}

namespace club {

// The manager interface on the engine's web requests: one request at a time, sent by a step-wise
// task on the scene object "HttpManager_NoThread". Main thread only.
class NoThreadHttpManager : public IHttpManager {
 public:
  static constexpr const char* HostName = "HttpManager_NoThread";

  NoThreadHttpManager() = default;
  NoThreadHttpManager(const NoThreadHttpManager&) = delete;
  NoThreadHttpManager& operator=(const NoThreadHttpManager&) = delete;
  ~NoThreadHttpManager() override;

  void Send(const std::shared_ptr<HttpChannel>& channel,
            const std::shared_ptr<HttpRequest>& request) override;
  void Open() override;
  void DispatchAll() override { channels_.DispatchAll(); }
  void Close() override;
  void CreateDefaultChannel() override;

  void SetDefaultChannel(std::shared_ptr<HttpChannel> channel) {
    channels_.SetDefaultChannel(std::move(channel));
  }
  const std::shared_ptr<HttpChannel>& DefaultChannel() const { return channels_.DefaultChannel(); }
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

  // The component that runs the send loop; null before Open and after Close.
  engine::MonoBehaviour* Host() const { return host_.Get(); }
  std::size_t QueuedRequestCount() const { return state_->queue.size(); }

 protected:
  // The engine request for a queued one: method, whole-second time-out (at least 1), every header,
  // and the body when the request has one.
  virtual std::shared_ptr<engine::WebRequest> CreateWebRequest(const HttpChannel& channel,
                                                               const HttpRequest& request);

 private:
  // The queue and the way back to the manager, shared with the send loop; the manager cuts the
  // link when it closes or goes away, and the loop then ends.
  struct State {
    std::deque<HttpTask> queue;
    NoThreadHttpManager* manager = nullptr;
  };

  static engine::Task SendLoop(std::shared_ptr<State> state);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  engine::Ref<engine::MonoBehaviour> host_;
  HttpChannelRegistry channels_{this};
};

}  // namespace club
