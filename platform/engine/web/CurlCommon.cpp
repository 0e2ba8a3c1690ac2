/*
 * Holds the curl setup, error text and header callback that transfers share. EnsureCurlGlobal has
 * to run before a handle is made; ApplyCommonOptions then prepares the handle, and callers
 * override single options afterwards.
 */
#include "platform/engine/web/CurlCommon.h"

#include <mutex>
#include <stdexcept>
#include <string_view>

#include "platform/engine/LaunchSettings.h"
#include "platform/engine/web/HttpHeaders.h"

namespace engine::detail {

void EnsureCurlGlobal() {
  static std::once_flag once;
  // If the initialisation throws, call_once does not count it as done, so the next caller tries
  // again.
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl cannot start");
  });
}

std::string CaFileSetting() {
  return LaunchSettings::Get<std::string>("CaFile", "");
}

void ApplyCommonOptions(CURL* easy, char* errorBuffer) {
  // Cleared first because curl fills the buffer only for some errors; CurlErrorText takes an empty
  // buffer as the sign to use the code's general text.
  errorBuffer[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 is the value that makes curl match the certificate against the host name.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const std::string caFile = CaFileSetting(); !caFile.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());  // curl copies the text
  }
}

std::string CurlErrorText(int code, const char* errorBuffer) {
  if (errorBuffer != nullptr && errorBuffer[0] != '\0') return errorBuffer;
  return curl_easy_strerror(static_cast<CURLcode>(code));
}

size_t CollectHeaderLine(char* data, size_t size, size_t count, void* collector) {
  const size_t bytes = size * count;
  try {
    static_cast<HeaderCollector*>(collector)->AddLine(std::string_view(data, bytes));
  } catch (...) {
    return 0;  // out of memory: ends the transfer with an error
  }
  return bytes;
}

}  // namespace engine::detail
