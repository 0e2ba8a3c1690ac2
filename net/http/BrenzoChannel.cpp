/*
 * Sends requests by message id and routes each reply by the id the reply itself carries, which
 * need not be the one sent. SetBaseUrl stores the path that Send posts to, so it has to run before
 * the first Send. Requests sent by id carry Dispatch as their handler; it looks the reply's id up
 * in the two maps filled by the registration methods, and one reply may reach both a typed and a
 * raw handler.
 */
#include "net/http/BrenzoChannel.h"

#include <cctype>

#include "net/socket/NetDebugLog.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

std::string Trim(std::string text) {
  // The cast matters for bytes outside ASCII: std::isspace is undefined for negative values other
  // than EOF.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && space(text[start])) ++start;
  return text.substr(start);
}

}  // namespace

// These factories make the request and response types that the dynamic casts below look for; with
// others, message ids would be lost.
BrenzoChannel::BrenzoChannel()
    : HttpChannel(std::make_shared<BrenzoRequestFactory>(), std::make_shared<BrenzoResponseFactory>()) {}

void BrenzoChannel::SetBaseUrl(std::string url) {
  const std::string scheme = url.substr(0, url.find(':'));
  std::string rest = url;
  if (const std::string prefix = scheme + "://"; rest.starts_with(prefix)) rest.erase(0, prefix.size());
  // One split at the first '/': the host text may recur in the path without being cut from it.
  const auto slash = rest.find('/');
  const std::string host = rest.substr(0, slash);
  std::string path;
  if (slash != std::string::npos) {
    const auto first = rest.find_first_not_of('/', slash);
    if (first != std::string::npos) path = rest.substr(first);
  }
  base_ = scheme + "://" + host;
  path_ = Trim(std::move(path));
}

void BrenzoChannel::RegisterRawHandler(std::int32_t msgId, RawCallback callback) {
  if (!callback) {
    engine::Console::LogWarning("callback is null");
    return;
  }
  AddRawHandler(msgId, [callback = std::move(callback)](const std::shared_ptr<HttpRequest>&,
                                                        const std::shared_ptr<HttpResponse>& response) {
    // A reply without data is dropped here without a log line, though Dispatch still counts it as
    // handled. An empty payload does reach the callback.
    if (!response || !response->Data()) return;
    const auto* brenzo = dynamic_cast<const BrenzoResponse*>(response.get());
    const std::int32_t id = brenzo != nullptr ? brenzo->MsgId() : 0;
    try {
      // A std::exception must stop here, or it would leave Dispatch through the handler call.
      callback(id, *response->Data());
    } catch (const std::exception& error) {
      LogCallbackError(id, error.what());
    }
  });
}

void BrenzoChannel::AddTypedHandler(std::int32_t msgId, ResponseHandler handler) {
  if (!typedHandlers_.emplace(msgId, std::move(handler)).second)
    engine::Console::LogWarning("duplicate msg handler:" + std::to_string(msgId));
}

void BrenzoChannel::AddRawHandler(std::int32_t msgId, ResponseHandler handler) {
  if (!rawHandlers_.emplace(msgId, std::move(handler)).second)
    engine::Console::LogWarning("duplicate msg handler:" + std::to_string(msgId));
}

void BrenzoChannel::Send(std::int32_t msgId, std::optional<Bytes> body, bool gzip, std::int32_t timeoutMs,
                         const HttpRequest::UserDataMap* userData) {
  // The handler refers back to this channel without owning it: the channel delivers its own
  // responses, so it is alive whenever the handler runs.
  auto request = CreateRequest(
      path_, "POST", nullptr, std::move(body), "application/x-protobuf",
      [this](const std::shared_ptr<HttpRequest>& req, const std::shared_ptr<HttpResponse>& res) {
        Dispatch(req, res);
      },
      gzip, timeoutMs, userData);
  // The id has to be in place before the request is sent, since BrenzoRequest writes it into the
  // envelope when the body is asked for.
  if (auto* brenzo = dynamic_cast<BrenzoRequest*>(request.get())) brenzo->SetMsgId(msgId);
  HttpChannel::Send(request);
}

void BrenzoChannel::Send(std::int32_t msgId, const google::protobuf::MessageLite& message, bool gzip,
                         std::int32_t timeoutMs, const HttpRequest::UserDataMap* userData) {
  // The message is serialised before the request is created, so the caller may change or destroy
  // it once this returns.
  Send(msgId, ProtoBufHelper::Serialize(&message), gzip, timeoutMs, userData);
}

void BrenzoChannel::Dispatch(const std::shared_ptr<HttpRequest>& request,
                             const std::shared_ptr<HttpResponse>& response) {
  const auto* brenzo = dynamic_cast<const BrenzoResponse*>(response.get());
  // A response of another type has no envelope: it can only be a failure.
  const std::int32_t id = brenzo != nullptr ? brenzo->MsgId() : BrenzoResponse::ErrorMsgId;
  const auto brenzoRequest =
      std::dynamic_pointer_cast<BrenzoRequest>(request);  // handlers get none for another request type
  const std::shared_ptr<HttpRequest> passed = brenzoRequest;
  bool handled = false;
  // Insertions leave std::map iterators valid, so a handler may register further handlers while it
  // runs. One added for the raw map under the same id is already found by the lookup that follows.
  if (const auto typed = typedHandlers_.find(id); typed != typedHandlers_.end()) {
    typed->second(passed, response);
    handled = true;
  }
  if (const auto raw = rawHandlers_.find(id); raw != rawHandlers_.end()) {
    raw->second(passed, response);
    handled = true;
  }
  // Failed transfers end here too when nothing is registered for ErrorMsgId, so a caller that must
  // notice them needs a handler for that id.
  if (!handled) engine::Console::LogWarning("not registered msg id:" + std::to_string(id));
}

void BrenzoChannel::LogCallbackError(std::int32_t msgId, const std::string& what) {
  NetDebugLog::Exception("msgId = " + std::to_string(msgId) + ", callback error = " + what);
}

}  // namespace club
