#pragma once

#include <string>

#include <curl/curl.h>

namespace engine::detail {

// Once per process, before the first handle.
void EnsureCurlGlobal();

// What every transfer of ours gets: HTTP and HTTPS only (also after redirects), certificate and
// host name checks on, the `CaFile` setting as the trusted authorities when set, no signals (the
// blocking helper runs on worker threads), and the error text buffer.
void ApplyCommonOptions(CURL* easy, char* errorBuffer);

// The `CaFile` setting of `--config`, or empty for the system's authorities.
std::string CaFileSetting();

// curl's message for a failed transfer: the detailed buffer when it holds one, else the code's text.
std::string CurlErrorText(int code, const char* errorBuffer);

// curl callback bodies must not throw; this one collects header lines for a HeaderCollector.
size_t CollectHeaderLine(char* data, size_t size, size_t count, void* collector);

}  // namespace engine::detail
