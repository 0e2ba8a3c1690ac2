#include "services/account/YQNetwork.h"

#include <limits>

#include <openssl/evp.h>

#include "core/app/AppConfig.h"
#include "core/crypto/CryptoUtil.h"
#include "core/log/FailureNotice.h"
#include "net/http/YQJsonUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

namespace {

engine::Ref<YQNetwork> instance;

// Strict base64 (padding required); nothing for anything else.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool alphabet =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    const bool padding = c == '=' && i >= text.size() - 2 && (i == text.size() - 1 || text.back() == '=');
    if (!alphabet && !padding) return std::nullopt;
  }
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(n);
  if (text.back() == '=') --size;
  if (text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// An int32 from a JSON number without fraction, or from text holding a decimal integer.
std::optional<std::int32_t> IntegerOf(const nlohmann::ordered_json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto n = value.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
      return static_cast<std::int32_t>(n);
    }
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t end = text.size();
    while (end > at && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (at == end) return std::nullopt;
    std::int64_t n = 0;
    bool negative = false;
    if (text[at] == '-' || text[at] == '+') negative = text[at++] == '-';
    if (at == end) return std::nullopt;
    for (; at < end; ++at) {
      if (text[at] < '0' || text[at] > '9') return std::nullopt;
      n = n * 10 + (text[at] - '0');
      if (n > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) n = -n;
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  return std::nullopt;
}

std::string TextOf(const nlohmann::ordered_json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// The reply's text in full only under the debug switch: the server-address reply carries the whole
// enciphered configuration, which has no place in every start's log.
void LogResponse(std::string_view text) {
  constexpr std::size_t PrefixBytes = 64;
  if (club::AppConfig::IsDebug || text.size() <= PrefixBytes) {
    engine::Console::Log("[HTTP] response : " + std::string(text));
    return;
  }
  engine::Console::Log("[HTTP] response : " + std::string(text.substr(0, PrefixBytes)) + "... (" +
                       std::to_string(text.size()) + " bytes)");
}

// What went wrong with a request that did not succeed: the HTTP status, or the transport's (curl,
// TLS) own text.
std::string FailureReason(const engine::WebRequest& request) {
  if (request.GetResult() == engine::WebResult::HttpError) {
    return "HTTP status " + std::to_string(request.GetResponseCode()) +
           (request.GetError().empty() ? std::string() : " (" + request.GetError() + ")");
  }
  return request.GetError().empty() ? std::string("no answer") : request.GetError();
}

void LogStatus(const std::string& url, long status) {
  engine::Console::Log("\n响应链接 : " + url + "\n状态码 : " + std::to_string(status));
}

}  // namespace

YQNetwork* YQNetwork::Instance() {
  if (!instance) {
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    instance = object->AddComponent<YQNetwork>();
  }
  return instance.Get();
}

void YQNetwork::Awake() {
  engine::DontDestroyOnLoad(GetGameObject());
}

NetworkType YQNetwork::GetNetworkType() {
  switch (engine::Application::GetInternetReachability()) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
      return NetworkType::WWAN;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
      return NetworkType::Wifi;
    default:
      return NetworkType::None;
  }
}

YQHttpResult YQNetwork::ReadReply(std::string_view body) {
  YQHttpResult result(YQResult::NetError, "Net error");
  const auto reply = YQJsonUtil::FromJson(body);
  if (!reply || !reply->is_object()) return result;
  if (const auto code = reply->find("code"); code != reply->end()) {
    const auto number = IntegerOf(*code);
    if (!number) return YQHttpResult(YQResult::NetError, "Net error");
    result.Code = *number;
  }
  if (const auto msg = reply->find("msg"); msg != reply->end() && !msg->is_null())
    result.Message = TextOf(*msg);
  if (const auto data = reply->find("data"); data != reply->end() && data->is_string()) {
    if (const auto cipher = DecodeBase64(data->get_ref<const std::string&>())) {
      if (const auto plain = CryptoUtil::Decrypt(*cipher)) {
        auto object = YQJsonUtil::FromJson(
            std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
        if (object && object->is_object()) result.Data = std::move(*object);
      }
    }
  }
  return result;
}

void YQNetwork::PostJson(const std::string& url, const std::optional<nlohmann::ordered_json>& dictionary,
                         HttpCallback callback) {
  if (GetNetworkType() == NetworkType::None) {
    if (callback) callback(YQHttpResult(YQResult::NetError, "Net error"));
    return;
  }
  std::string body = dictionary ? YQJsonUtil::ToJson(*dictionary).value_or("") : std::string();
  StartCoroutine(PostTask(url, std::move(body), std::move(callback)));
}

engine::Task YQNetwork::PostTask(std::string url, std::string body, HttpCallback callback) {
  auto request = engine::WebRequest::Post(url, std::string_view(body), "application/json");
  request->SetTimeout(PostTimeoutSeconds);
  request->SetBodyLimit(MaxReplyBytes);
  request->SendWebRequest();
  co_await request;
  LogStatus(url, request->GetResponseCode());
  YQHttpResult result(YQResult::NetError, "Net error");
  if (request->GetResult() == engine::WebResult::Success) {
    const std::string text = request->GetText();
    LogResponse(text);
    result = ReadReply(text);
    if (const auto reply = YQJsonUtil::FromJson(text); !reply || !reply->is_object()) {
      if (const std::string overflow = YQJsonUtil::OverflowingNumber(text); !overflow.empty()) {
        club::FailureNotice::Report("the service at " + url + " answered with an unusable reply",
                                    "its " + overflow + ", beyond a 64-bit floating-point number");
      } else {
        club::FailureNotice::Report("the service at " + url + " answered with something that is not JSON",
                                    std::to_string(text.size()) + " bytes");
      }
    } else if (!reply->contains("code")) {
      club::FailureNotice::Report("the service at " + url + " answered with an unusable reply",
                                  "it has no \"code\"");
    } else if (const auto code = reply->find("code"); !IntegerOf(*code)) {
      club::FailureNotice::Report("the service at " + url + " answered with an unusable reply",
                                  "its \"code\" is not a whole number");
    }
  } else {
    club::FailureNotice::Report("the service at " + url + " cannot be reached", FailureReason(*request));
  }
  request->Dispose();
  if (callback) callback(result);
}

void YQNetwork::GetToFile(const std::string& url, const std::filesystem::path& path,
                          ResultCallback callback) {
  StartCoroutine(GetToFileTask(url, path, std::move(callback)));
}

engine::Task YQNetwork::GetToFileTask(std::string url, std::filesystem::path path, ResultCallback callback) {
  auto request = engine::WebRequest::Get(url);
  request->SetTimeout(DownloadTimeoutSeconds);
  request->SendWebRequest();
  co_await request;
  LogStatus(url, request->GetResponseCode());
  YQResult result(YQResult::NetError, "Net error");
  if (request->GetResult() == engine::WebResult::Success && request->GetResponseCode() == 200) {
    result = YQResult(YQResult::Success, "Success");
    const std::vector<std::uint8_t>& body = request->GetData();
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    LogResponse(text);
    bool write = true;
    if (body.empty()) {
      result = YQResult(YQResult::UnknownError, "Unknown error");
      write = false;
    } else if (text.starts_with('{') && text.ends_with('}')) {
      if (const auto reply = YQJsonUtil::FromJson(text); reply && reply->is_object()) {
        if (const auto code = reply->find("code"); code != reply->end()) {
          if (const auto number = IntegerOf(*code)) result.Code = *number;
        }
        if (const auto msg = reply->find("msg"); msg != reply->end() && !msg->is_null())
          result.Message = TextOf(*msg);
        // The service's own failure: the file stays as it was.
        write = result.Code == YQResult::Success;
      }
    }
    if (write) {
      // A new file beside the old one, flushed, then renamed over it: a failed write leaves the old
      // file and is reported.
      try {
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        engine::AtomicFileWriter::Write(path, std::span<const std::uint8_t>(body));
      } catch (const std::exception& error) {
        engine::Console::LogError(std::string("GetToFile: could not write the file: ") + error.what());
        result = YQResult(YQResult::UnknownError, "Unknown error");
      }
    }
  }
  request->Dispose();
  if (callback) callback(result);
}

void YQNetwork::WatchNetworkType(NetworkTypeCallback callback) {
  StartCoroutine(WatchTask(std::move(callback)));
}

engine::Task YQNetwork::WatchTask(NetworkTypeCallback callback) {
  for (;;) {
    co_await engine::WaitForSeconds{1.0f};
    if (callback) callback(GetNetworkType());
  }
}

}  // namespace club
