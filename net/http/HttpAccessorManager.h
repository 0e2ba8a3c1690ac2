#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/pools/ComponentPool.h"
#include "net/http/HttpAccessor.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/web/WebForm.h"

namespace club::bindings {
struct TessorEngine_Http_HttpAccessorManagerWrap;
}

namespace TessorEngine::Http {

// The simple HTTP service of scripts and of the content update: a URL and a callback, run on a
// pooled HttpAccessor. One request per URL at a time (whatever its query). Lives on the scene
// object "HttpManager", which survives scene changes. Main thread only.
class HttpAccessorManager : public engine::MonoBehaviour {
 public:
  static constexpr const char* ObjectName = "HttpManager";

  // The single manager, made on first use (again when its object has been destroyed).
  static HttpAccessorManager* instance();

  // JSON POST of `json` ("application/json"); an empty `json` makes it a GET. False for an empty
  // URL or one already in flight.
  bool StartRequestJson(const std::string& url, HttpAccessor::ResponseCallback callback,
                        std::int32_t timeout = HttpAccessor::DefaultTimeoutMs, bool retry = false,
                        const std::string& json = {});
  // Form POST of `form`; without one a GET. False (logged) for a URL already in flight, false for an
  // empty URL.
  bool StartRequestGet(const std::string& url, HttpAccessor::ResponseCallback callback,
                       std::int32_t timeout = HttpAccessor::DefaultTimeoutMs, bool retry = false,
                       std::optional<engine::WebForm> form = std::nullopt);
  bool IsLoading(const std::string& url) const;

  // Accessors taken and not given back yet.
  std::size_t ActiveCount() const { return active_.size(); }

 protected:
  // Scripts run the two steps on demand under their engine names.
  friend struct club::bindings::TessorEngine_Http_HttpAccessorManagerWrap;

  void Awake() override { Init(); }
  // Gives back at most one finished accessor per frame.
  void Update() override;

 private:
  void Init();
  HttpAccessor* Take();

  std::unique_ptr<club::ComponentPool<HttpAccessor>> pool_;
  std::vector<engine::Ref<HttpAccessor>> active_;
  static inline engine::Ref<HttpAccessorManager> instance_;
};

}  // namespace TessorEngine::Http
