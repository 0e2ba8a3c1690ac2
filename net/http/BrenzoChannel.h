#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <google/protobuf/message_lite.h>

#include "net/http/BrenzoRequest.h"
#include "net/http/BrenzoResponse.h"
#include "net/http/HttpChannel.h"
#include "platform/engine/Console.h"

namespace club {

// The channel of a Brenzo service: every request is a POST of the envelope to the base URL's path,
// and every reply goes to the handlers registered for its message id (typed first, then raw).
// Handlers run on the main thread; their failures are logged, never passed on.
class BrenzoChannel : public HttpChannel {
 public:
  using RawCallback = std::function<void(std::int32_t msgId, const Bytes& data)>;
  template <typename Message>
  using TypedCallback = std::function<void(std::int32_t msgId, const Message& message)>;

  BrenzoChannel();

  // Splits "scheme://host[:port]/path..." once, at the first '/' after the host.
  void SetBaseUrl(std::string url) override;
  std::optional<std::string> BaseUrl() const override { return base_; }
  const std::string& Path() const { return path_; }

  template <typename Message>
  void RegisterHandler(std::int32_t msgId, TypedCallback<Message> callback);
  void RegisterRawHandler(std::int32_t msgId, RawCallback callback);
  // The first handler of an id stays; a second one is refused with a warning.
  void AddTypedHandler(std::int32_t msgId, ResponseHandler handler);
  void AddRawHandler(std::int32_t msgId, ResponseHandler handler);

  using HttpChannel::Send;
  void Send(std::int32_t msgId, std::optional<Bytes> body, bool gzip = false, std::int32_t timeoutMs = 0,
            const HttpRequest::UserDataMap* userData = nullptr);
  void Send(std::int32_t msgId, const google::protobuf::MessageLite& message, bool gzip = false,
            std::int32_t timeoutMs = 0, const HttpRequest::UserDataMap* userData = nullptr);

  // The handler every Brenzo request carries.
  virtual void Dispatch(const std::shared_ptr<HttpRequest>& request,
                        const std::shared_ptr<HttpResponse>& response);

 private:
  static void LogCallbackError(std::int32_t msgId, const std::string& what);

  std::optional<std::string> base_;
  std::string path_;
  std::map<std::int32_t, ResponseHandler> typedHandlers_;
  std::map<std::int32_t, ResponseHandler> rawHandlers_;
};

template <typename Message>
void BrenzoChannel::RegisterHandler(std::int32_t msgId, TypedCallback<Message> callback) {
  if (!callback) {
    engine::Console::LogWarning("callback is null");
    return;
  }
  AddTypedHandler(msgId, [callback = std::move(callback)](const std::shared_ptr<HttpRequest>&,
                                                          const std::shared_ptr<HttpResponse>& response) {
    const auto* brenzo = dynamic_cast<const BrenzoResponse*>(response.get());
    const std::int32_t id = brenzo != nullptr ? brenzo->MsgId() : 0;
    try {
      Message message = response ? response->GetDataAs<Message>() : Message();
      // A failed transfer has no payload: its error is the one the response made up (code 3),
      // which an error handler must see rather than an empty record that reads as success.
      if constexpr (std::is_same_v<Message, ErrorResponse>) {
        if (brenzo != nullptr && brenzo->Error()) message = *brenzo->Error();
      }
      callback(id, message);
    } catch (const std::exception& error) {
      LogCallbackError(id, error.what());
    }
  });
}

}  // namespace club
