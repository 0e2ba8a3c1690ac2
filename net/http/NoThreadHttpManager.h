#pragma once

#include <deque>
#include <memory>
#include <string>

#include "net/http/HttpChannel.h"
#include "net/http/HttpTask.h"
#include "net/http/HttpManagerBase.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class WebRequest;
}

namespace club {

// The manager interface on the engine's web requests: one request at a time, sent by a step-wise
// task on the scene object "HttpManager_NoThread". Main thread only.
class NoThreadHttpManager : public HttpManagerBase {
 public:
  static constexpr const char* HostName = "HttpManager_NoThread";

  NoThreadHttpManager() = default;
  NoThreadHttpManager(const NoThreadHttpManager&) = delete;
  NoThreadHttpManager& operator=(const NoThreadHttpManager&) = delete;
  ~NoThreadHttpManager() override;

  void Send(const std::shared_ptr<HttpChannel>& channel,
            const std::shared_ptr<HttpRequest>& request) override;
  void Open() override;
  void Close() override;
  void CreateDefaultChannel() override;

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
};

}  // namespace club
