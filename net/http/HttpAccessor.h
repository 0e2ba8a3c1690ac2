#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bridge/Callback.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Task.h"
#include "platform/engine/web/WebForm.h"

namespace engine {
class WebRequest;
}

namespace TessorEngine::Http {

// One pooled request of the accessor manager: a GET, form POST or JSON POST on the engine's web
// requests with at most one retry, whose callback gets the body text or "[error] " and the
// engine's error text. Main thread only.
class HttpAccessor : public engine::MonoBehaviour {
 public:
  using ResponseCallback = std::function<void(const std::string& response)>;
  // The callback type scripts build from a Lua function; it stands for a ResponseCallback.
  struct ResponseDelegate : bridge::Callback<void(std::string response)> {
    using Callback::Callback;
  };

  static constexpr std::int32_t DefaultTimeoutMs = 3000;
  // Service replies are small JSON or XML documents: a longer body fails the request (a declared
  // length above it before the body is read), so no server can fill memory for the whole time-out.
  static constexpr std::uint64_t MaxReplyBytes = 1024 * 1024;

  // The pool makes its accessors from a template copy.
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

  // Busy with the same URL, compared without the query ("?..." from index 1 on); an empty URL
  // counts as loading.
  bool IsLoading(std::string_view url) const;
  bool RequestJson(const std::string& url, ResponseCallback callback, std::int32_t timeoutMs, bool retry,
                   const std::string& json);
  bool RequestForm(const std::string& url, ResponseCallback callback, std::int32_t timeoutMs, bool retry,
                   std::optional<engine::WebForm> form);
  void Retry();
  // Runs the callback once: it is removed before it is called.
  void InvokeCallback(const std::string& text);
  void Reset();

  const std::string& LastError() const { return lastError_; }
  bool IsIdle() const { return !busy_; }
  const std::string& Url() const { return url_; }
  std::int32_t TimeoutMs() const { return timeoutMs_; }

  // Whole seconds for the engine: timeoutMs / 1000 from 1000 ms on, else 1.
  static int TimeoutSeconds(std::int32_t timeoutMs);
  // The URL up to its first '?' at index 1 or later (a leading '?' does not cut).
  static std::string_view QueryFreePart(std::string_view url);
  // The URL as logged: without any query.
  static std::string LoggedUrl(std::string_view url);

 protected:
  void Update() override;

 private:
  enum class Kind { Json, Form };

  engine::Task SendJson(std::string url, std::string json, std::int32_t timeoutMs);
  engine::Task SendForm(std::string url, std::optional<engine::WebForm> form, std::int32_t timeoutMs);
  engine::Task Await(std::shared_ptr<engine::WebRequest> request, std::string url);
  void Launch();

  ResponseCallback callback_;
  std::int32_t timeoutMs_ = DefaultTimeoutMs;
  std::shared_ptr<engine::WebRequest> request_;
  std::string lastError_;
  bool busy_ = false;
  bool retry_ = false;
  std::string url_;
  std::optional<engine::WebForm> form_;
  std::string json_;
  Kind kind_ = Kind::Json;
};

}  // namespace TessorEngine::Http
